#ifndef CXMLSOURCEDLG_H
#define CXMLSOURCEDLG_H

#include <wx/dialog.h>

class wxStyledTextCtrl;
class wxToolBar;

// The XML source dialog's layout: a toolbar with Apply and Cancel over a
// styled text editor set up for XML with folding and line numbers. Its
// handlers only let the toolkit's handling go on; CXmlSourceDialog gives them
// their behaviour.
class CXmlSourceDlg : public wxDialog
{
public:
    enum ToolId
    {
        APPLY_TOOL = 1000,
        CANCEL_TOOL = 1001
    };

    CXmlSourceDlg(wxWindow* parent, wxWindowID id, const wxString& title,
                  const wxPoint& position = wxDefaultPosition, const wxSize& size = wxDefaultSize,
                  long style = wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER | wxMINIMIZE_BOX | wxMAXIMIZE_BOX);
    ~CXmlSourceDlg() override;

    wxToolBar* mToolBar = nullptr;
    wxStyledTextCtrl* mTextCtrl = nullptr;

protected:
    virtual void OnApply(wxCommandEvent& event) { event.Skip(); }
    virtual void OnCancel(wxCommandEvent& event) { event.Skip(); }

private:
    void SetUpTextCtrl();
};

#endif
