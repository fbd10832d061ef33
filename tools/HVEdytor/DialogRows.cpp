/*
 * Builds the rows of small dialogs and sizes the dialog around them. Callers add rows to one
 * vertical sizer first and pass it to SetRowsAndFit last, since the fit counts only the rows
 * already there.
 */
#include "DialogRows.h"

#include <wx/button.h>
#include <wx/dialog.h>
#include <wx/sizer.h>
#include <wx/spinctrl.h>
#include <wx/stattext.h>

wxSpinCtrl* AddSpinRow(wxDialog* dialog, wxBoxSizer* sizer, const wxString& label, int minimum, int maximum,
                       int value, int labelShare, int spinShare)
{
    wxBoxSizer* row = new wxBoxSizer(wxHORIZONTAL);
    wxStaticText* text =
        new wxStaticText(dialog, wxID_ANY, label, wxDefaultPosition, wxDefaultSize, wxALIGN_RIGHT);
    row->Add(text, labelShare, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    wxSpinCtrl* spin = new wxSpinCtrl(dialog, wxID_ANY, wxString::Format("%d", value), wxDefaultPosition,
                                      wxDefaultSize, wxSP_ARROW_KEYS, minimum, maximum, value, "wxSpinCtrl");
    row->Add(spin, spinShare, wxALL, 5);
    // Rows of both kinds are added with proportion 1, so they share spare height equally.
    sizer->Add(row, 1, wxEXPAND, 5);
    return spin;
}

void AddOkCancelRow(wxDialog* dialog, wxBoxSizer* sizer)
{
    wxBoxSizer* row = new wxBoxSizer(wxHORIZONTAL);
    wxButton* ok = new wxButton(dialog, wxID_OK, "OK");
    ok->SetDefault();
    row->Add(ok, 1, wxALL, 5);
    row->Add(new wxButton(dialog, wxID_CANCEL, "Cancel"), 1, wxALL, 5);
    sizer->Add(row, 1, wxEXPAND, 5);
}

void SetRowsAndFit(wxDialog* dialog, wxBoxSizer* sizer)
{
    // Read before SetSizeHints below, which resizes the dialog to its rows' minimum.
    const wxSize wished = dialog->GetSize();
    dialog->SetSizer(sizer);
    // A size chosen by the caller may be too small for the rows under this
    // toolkit's theme and fonts; the rows' minimum wins.
    sizer->SetSizeHints(dialog);
    wxSize size = dialog->GetSize();
    // Takes the larger value on each axis: 300x100 wished and 250x180 needed give 300x180.
    size.IncTo(wished);
    dialog->SetSize(size);
    dialog->Layout();
}
