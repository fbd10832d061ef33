/*
 * Each show method records its prompt through Begin, takes an answer from the test's callback or
 * queues, and closes the prompt through End, which reports whether the program cancelled it
 * meanwhile. Prompts are tracked by index because a callback may bring up another prompt, and the
 * growing vector may then move its elements.
 */
#include "tools/support/CRecordingPrompts.h"

#include <wx/dialog.h>

#include <algorithm>

size_t CRecordingPrompts::Begin(const Prompt& prompt)
{
    mPrompts.push_back(prompt);
    const size_t index = mPrompts.size() - 1;
    mAnswering.push_back(index);
    if (mWhileShown)
        mWhileShown();
    return index;
}

bool CRecordingPrompts::End(size_t index)
{
    // Erased by value, so a prompt leaves the list wherever it stands in it.
    mAnswering.erase(std::find(mAnswering.begin(), mAnswering.end(), index));
    return index < mPrompts.size() && mPrompts[index].ended;
}

int CRecordingPrompts::ShowMessage(wxWindow* parent, const wxString& text, const wxString& caption,
                                   long style)
{
    const size_t index = Begin({Prompt::MessageBox, caption, text, style, wxString()});
    // Checked before any answer is taken, so a cancelled box leaves the queue untouched.
    if (End(index))
        return wxCANCEL;
    if (mAnswer)
        if (const std::optional<int> answer = mAnswer(mPrompts[index]))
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
    const size_t index = Begin({Prompt::FileDialog, message, wildcard, style, path});
    // End comes first in the condition so that it runs even when no answer is queued.
    if (End(index) || mFileAnswers.empty())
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
    const size_t index =
        Begin({Prompt::ModalDialog, dialog->GetTitle(), wxString(), dialog->GetWindowStyle(), wxString()});
    // The flag is read without End here: the prompt has to stay in mAnswering while its answer
    // runs, or EndShown called from that answer would miss it.
    if (mDialogAnswers.empty() || (index < mPrompts.size() && mPrompts[index].ended))
    {
        End(index);
        return wxID_CANCEL;
    }
    const std::function<int(wxDialog&)> answer = mDialogAnswers.front();
    mDialogAnswers.pop_front();
    mShownDialogs.push_back(dialog);
    const int id = answer(*dialog);
    mShownDialogs.erase(std::find(mShownDialogs.begin(), mShownDialogs.end(), dialog));
    return End(index) ? wxID_CANCEL : id;
}

void CRecordingPrompts::EndShown()
{
    for (const size_t index : mAnswering)
        if (index < mPrompts.size())
            mPrompts[index].ended = true;
    // EndModal is only valid for a dialog in a modal loop, which an answer may not have started.
    for (wxDialog* dialog : mShownDialogs)
        if (dialog->IsModal())
            dialog->EndModal(wxID_CANCEL);
}
