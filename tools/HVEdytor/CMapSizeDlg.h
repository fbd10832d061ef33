#ifndef CMAPSIZEDLG_H
#define CMAPSIZEDLG_H

#include <wx/dialog.h>

class wxSpinCtrl;

// Asks for a map's width and height in tiles (1 to 999). Modal; it ends only
// through its OK and Cancel buttons and keeps the values last entered.
class CMapSizeDlg : public wxDialog
{
public:
    CMapSizeDlg(wxWindow* parent, wxWindowID id, const wxString& title,
                const wxPoint& position = wxDefaultPosition, const wxSize& size = wxDefaultSize,
                long style = wxCAPTION | wxSTAY_ON_TOP);

    wxSpinCtrl* mWidthSpin = nullptr;
    wxSpinCtrl* mHeightSpin = nullptr;
};

#endif
