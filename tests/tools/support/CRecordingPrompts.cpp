#include "tools/support/CRecordingPrompts.h"

#include <wx/dialog.h>

int CRecordingPrompts::ShowMessage(wxWindow* parent, const wxString& text, const wxString& caption,
                                   long style)
{
    mPrompts.push_back({Prompt::MessageBox, caption, text, style, wxString()});
    if (mWhileShown)
        mWhileShown();
    if (mAnswer)
        if (const std::optional<int> answer = mAnswer(mPrompts.back()))
            return *answer;
    if (!mMessageAnswers.empty())
    {
        const int answer = mMessageAnswers.front();
        mMessageAnswers.pop_front();
        return answer;
    }
    if (style & wxOK)
        return wxOK;
    return (style & wxCANCEL) ? wxCANCEL : wxNO;
}

bool CRecordingPrompts::ChooseFile(wxWindow* parent, const wxString& message, const wxString& wildcard,
                                   long style, wxString& path)
{
    mPrompts.push_back({Prompt::FileDialog, message, wildcard, style, path});
    if (mWhileShown)
        mWhileShown();
    if (mFileAnswers.empty())
        return false;
    const wxString answer = mFileAnswers.front();
    mFileAnswers.pop_front();
    if (answer.empty())
        return false;
    path = answer;
    return true;
}

int CRecordingPrompts::ShowModal(wxDialog* dialog)
{
    mPrompts.push_back(
        {Prompt::ModalDialog, dialog->GetTitle(), wxString(), dialog->GetWindowStyle(), wxString()});
    if (mWhileShown)
        mWhileShown();
    if (mDialogAnswers.empty())
        return wxID_CANCEL;
    const std::function<int(wxDialog&)> answer = mDialogAnswers.front();
    mDialogAnswers.pop_front();
    return answer(*dialog);
}
