/*
 * Lays out two percentage rows above the button row, then fits and centres the dialog.
 */
#include "CRandomBrushPropertiesDlg.h"

#include "DialogRows.h"

#include <wx/sizer.h>

CRandomBrushPropertiesDlg::CRandomBrushPropertiesDlg(wxWindow* parent, wxWindowID id, const wxString& title,
                                                     const wxPoint& position, const wxSize& size, long style)
    : wxDialog(parent, id, title, position, size, style, "dialog")
{
    SetSizeHints(wxDefaultSize, wxDefaultSize);
    wxBoxSizer* sizer = new wxBoxSizer(wxVERTICAL);
    // The frame's brush starts at 0.7 to 1.1.
    mMinScaleSpin = AddSpinRow(this, sizer, "Min scale(%):", 10, 120, 70, 2, 3);
    // Values are percentages, so a scale of 1.1 is shown as 110, within the same limits of 10 to
    // 120 as the minimum.
    mMaxScaleSpin = AddSpinRow(this, sizer, "Max scale(%):", 10, 120, 110, 2, 3);
    AddOkCancelRow(this, sizer);
    SetRowsAndFit(this, sizer);
    Centre(wxBOTH);
}
