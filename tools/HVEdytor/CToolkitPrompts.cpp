#include "CToolkitPrompts.h"

#include <wx/dialog.h>
#include <wx/filedlg.h>
#include <wx/filename.h>
#include <wx/msgdlg.h>

int CToolkitPrompts::ShowMessage(wxWindow* parent, const wxString& text, const wxString& caption, long style)
{
    return wxMessageBox(text, caption, style, parent);
}

bool CToolkitPrompts::ChooseFile(wxWindow* parent, const wxString& message, const wxString& wildcard,
                                 long style, wxString& path)
{
    const wxFileName start(path);
    wxFileDialog dialog(parent, message, path.empty() ? wxString() : start.GetPath(),
                        path.empty() ? wxString() : start.GetFullName(), wildcard, style, wxDefaultPosition,
                        wxDefaultSize, "filedlg");
    if (dialog.ShowModal() != wxID_OK)
        return false;
    path = dialog.GetPath();
    return true;
}

int CToolkitPrompts::ShowModal(wxDialog* dialog)
{
    return dialog->ShowModal();
}
