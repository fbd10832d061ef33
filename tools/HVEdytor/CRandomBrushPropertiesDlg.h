#ifndef CRANDOMBRUSHPROPERTIESDLG_H
#define CRANDOMBRUSHPROPERTIESDLG_H

#include <wx/dialog.h>

class wxSpinCtrl;

// Asks for the random brush's scale range in percent (10 to 120), at first
// 70 to 110. Modal; it ends only through its OK and Cancel buttons and keeps
// the values last entered.
class CRandomBrushPropertiesDlg : public wxDialog
{
public:
    CRandomBrushPropertiesDlg(wxWindow* parent, wxWindowID id, const wxString& title,
                              const wxPoint& position = wxDefaultPosition, const wxSize& size = wxDefaultSize,
                              long style = wxCAPTION | wxSTAY_ON_TOP);

    wxSpinCtrl* mMinScaleSpin = nullptr;
    wxSpinCtrl* mMaxScaleSpin = nullptr;
};

#endif
