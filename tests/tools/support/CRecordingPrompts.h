#ifndef CRECORDINGPROMPTS_H
#define CRECORDINGPROMPTS_H

#include "IUserPrompts.h"

#include <deque>
#include <vector>

// Prompts for tests: nothing is shown; every prompt is recorded and answered
// from the queued answers. Without a queued answer a message box gets wxOK
// when it offers OK and wxCANCEL otherwise (wxNO without a Cancel button), and
// a file dialog is cancelled.
class CRecordingPrompts : public IUserPrompts
{
public:
    struct Prompt
    {
        enum Kind
        {
            MessageBox,
            FileDialog
        };
        Kind kind = MessageBox;
        wxString caption; // message box caption; the file dialog's message
        wxString text;    // message box text; the file dialog's wildcard
        long style = 0;
    };

    int ShowMessage(wxWindow* parent, const wxString& text, const wxString& caption, long style) override;
    bool ChooseFile(wxWindow* parent, const wxString& message, const wxString& wildcard, long style,
                    wxString& path) override;

    // Answers for the next message boxes (wxOK, wxYES, wxNO, wxCANCEL).
    std::deque<int> mMessageAnswers;
    // Paths for the next file dialogs; an empty path cancels.
    std::deque<wxString> mFileAnswers;
    std::vector<Prompt> mPrompts;
};

#endif
