#ifndef CRECORDINGPROMPTS_H
#define CRECORDINGPROMPTS_H

#include "IUserPrompts.h"

#include <deque>
#include <functional>
#include <optional>
#include <vector>

class wxDialog;

// Prompts for tests: nothing is shown; every prompt is recorded and answered
// by what it asks (mAnswer) or from the queued answers. Without a queued answer a message box gets wxOK
// when it offers OK and wxCANCEL otherwise (wxNO without a Cancel button), a
// file dialog is cancelled, and a modal dialog ends with wxID_CANCEL. A prompt
// the program ends while it is up (EndShown, from mWhileShown or from a
// dialog's answer) is cancelled instead, and its queued answer waits for the
// next prompt.
class CRecordingPrompts : public IUserPrompts
{
public:
    struct Prompt
    {
        enum Kind
        {
            MessageBox,
            FileDialog,
            ModalDialog
        };
        Kind kind = MessageBox;
        wxString caption; // message box caption; the file dialog's message; the dialog's title
        wxString text;    // message box text; the file dialog's wildcard
        long style = 0;
        wxString start;     // the file the file dialog starts at
        bool ended = false; // ended by the program as cancelled, unanswered
    };

    int ShowMessage(wxWindow* parent, const wxString& text, const wxString& caption, long style) override;
    bool ChooseFile(wxWindow* parent, const wxString& message, const wxString& wildcard, long style,
                    wxString& path) override;
    int ShowModal(wxDialog* dialog) override;
    // Ends the prompts being answered; a dialog an answer shows modally ends
    // with wxID_CANCEL.
    void EndShown() override;

    // Answers message boxes by what they ask, before the queued answers:
    // none leaves the box to them.
    std::function<std::optional<int>(const Prompt&)> mAnswer;
    // Answers for the next message boxes (wxOK, wxYES, wxNO, wxCANCEL).
    std::deque<int> mMessageAnswers;
    // Paths for the next file dialogs; an empty path cancels.
    std::deque<wxString> mFileAnswers;
    // Answers for the next modal dialogs: each gets the dialog (to fill in
    // its controls as a user would) and returns the id the dialog ends with.
    std::deque<std::function<int(wxDialog&)>> mDialogAnswers;
    // Run as every prompt comes up, before it is answered: what the display
    // does while a dialog is up (the mouse leaving the canvas under it).
    std::function<void()> mWhileShown;
    std::vector<Prompt> mPrompts;

private:
    // Records the prompt as being answered and runs mWhileShown; its index
    // in mPrompts.
    size_t Begin(const Prompt& prompt);
    // The prompt is answered; true when the program ended it.
    bool End(size_t index);

    // The prompts being answered, the innermost last.
    std::vector<size_t> mAnswering;
    // The dialogs the answers show modally.
    std::vector<wxDialog*> mShownDialogs;
};

#endif
