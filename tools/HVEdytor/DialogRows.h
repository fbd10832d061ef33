#ifndef DIALOGROWS_H
#define DIALOGROWS_H

#include <wx/string.h>

class wxBoxSizer;
class wxDialog;
class wxSpinCtrl;

// Rows shared by the editor's small modal dialogs.

// A row of a right-aligned label and a spin control with the range and
// value; the label and the control share the row's width as labelShare to
// spinShare. Returns the spin control.
wxSpinCtrl* AddSpinRow(wxDialog* dialog, wxBoxSizer* sizer, const wxString& label, int minimum, int maximum,
                       int value, int labelShare, int spinShare);

// The row of the OK (default) and Cancel buttons, of equal width; each ends
// the modal dialog with its id.
void AddOkCancelRow(wxDialog* dialog, wxBoxSizer* sizer);

// Gives the dialog its sizer and a size that fits every row: the size the
// dialog was created with when that is larger, never less than the rows
// need, so no control is squeezed below its own size.
void SetRowsAndFit(wxDialog* dialog, wxBoxSizer* sizer);

#endif
