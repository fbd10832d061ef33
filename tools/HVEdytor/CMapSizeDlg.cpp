/*
 * Stacks a prompt, two number rows and the button row in a vertical sizer, top to bottom in the
 * order they are added.
 */
#include "CMapSizeDlg.h"

#include "DialogRows.h"

#include <wx/sizer.h>
#include <wx/stattext.h>

CMapSizeDlg::CMapSizeDlg(wxWindow* parent, wxWindowID id, const wxString& title, const wxPoint& position,
                         const wxSize& size, long style)
    : wxDialog(parent, id, title, position, size, style, "dialog")
{
    SetSizeHints(wxDefaultSize, wxDefaultSize);
    wxBoxSizer* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(new wxStaticText(this, wxID_ANY, "Enter map size (in tiles):"), 0, wxALL, 5);
    // The lower limit of 1 rules out an empty map; both sizes start at 25.
    mWidthSpin = AddSpinRow(this, sizer, "x =", 1, 999, 25, 1, 1);
    mHeightSpin = AddSpinRow(this, sizer, "y =", 1, 999, 25, 1, 1);
    AddOkCancelRow(this, sizer);
    SetRowsAndFit(this, sizer);
    Centre(wxBOTH);
}
