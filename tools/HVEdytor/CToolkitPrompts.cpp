/*
 * Runs modal dialogs and turns their answers into plain results. Message boxes, file dialogs and
 * dialogs built by the caller all go through Show, which keeps each one in mShown while its modal
 * loop runs. EndShown cancels whatever is listed; each loop then ends and Show takes its dialog
 * off the list.
 */
#include "CToolkitPrompts.h"

#include <wx/dialog.h>
#include <wx/filedlg.h>
#include <wx/filename.h>
#include <wx/msgdlg.h>

#include <gtk/gtk.h>

#include <algorithm>

int CToolkitPrompts::ShowMessage(wxWindow* parent, const wxString& text, const wxString& caption, long style)
{
    // The icon the toolkit's message box would choose.
    if (!(style & wxICON_NONE) && !(style & wxICON_MASK))
        style |= (style & wxYES) ? wxICON_QUESTION : wxICON_INFORMATION;
    wxMessageDialog dialog(parent, text, caption, style);
    // ShowModal answers with a window id, while callers compare with style flags such as wxYES, so
    // the ids are translated here.
    switch (Show(dialog))
    {
    case wxID_OK:
        return wxOK;
    case wxID_YES:
        return wxYES;
    case wxID_NO:
        return wxNO;
    default:
        return wxCANCEL;
    }
}

bool CToolkitPrompts::ChooseFile(wxWindow* parent, const wxString& message, const wxString& wildcard,
                                 long style, wxString& path)
{
    const wxFileName start(path);
    wxFileDialog dialog(parent, message, path.empty() ? wxString() : start.GetPath(),
                        path.empty() ? wxString() : start.GetFullName(), wildcard, style, wxDefaultPosition,
                        wxDefaultSize, "filedlg");
    if (Show(dialog) != wxID_OK)
        return false;
    // Written only on OK, so a cancelled dialog leaves the caller's path as it was.
    path = dialog.GetPath();
    return true;
}

int CToolkitPrompts::ShowModal(wxDialog* dialog)
{
    return Show(*dialog);
}

int CToolkitPrompts::Show(wxDialog& dialog)
{
    mShown.push_back(&dialog);
    const int answer = dialog.ShowModal();
    // The list holds bare pointers, some to dialogs on the callers' stacks, so the entry must go
    // before the caller destroys the dialog.
    mShown.erase(std::find(mShown.begin(), mShown.end(), &dialog));
    return answer;
}

void CToolkitPrompts::EndShown()
{
    for (wxDialog* dialog : mShown)
    {
        if (dialog->IsModal())
        {
            dialog->EndModal(wxID_CANCEL);
            continue;
        }
        // The message box runs GTK's own modal loop, which only a response
        // of the dialog's ends.
        GtkWidget* widget = static_cast<GtkWidget*>(dialog->GetHandle());
        if (widget && GTK_IS_DIALOG(widget))
            gtk_dialog_response(GTK_DIALOG(widget), GTK_RESPONSE_CANCEL);
    }
}
