#ifndef IUSERPROMPTS_H
#define IUSERPROMPTS_H

#include <wx/defs.h>
#include <wx/string.h>

#include <functional>

class wxDialog;
class wxWindow;

// The editor's modal questions to the user: message boxes, file dialogs and
// the editor's own modal dialogs.
// Every such prompt goes through the installed instance, so the program shows
// the toolkit's boxes while a test can answer them and see what was asked.
class IUserPrompts
{
public:
    virtual ~IUserPrompts() = default;

    // A message box; style takes the toolkit's flags (wxOK, wxYES_NO,
    // wxCANCEL, wxCENTRE, wxICON_...). Returns wxOK, wxYES, wxNO or wxCANCEL.
    virtual int ShowMessage(wxWindow* parent, const wxString& text, const wxString& caption, long style) = 0;
    // The style of a question whose Yes writes over or drops work the user
    // or another program made: No is its default, so Return cannot answer
    // Yes, and neither can Escape, which closes it unanswered; Yes takes a
    // click or its mnemonic. A question whose Yes keeps work (the save
    // question) keeps Yes as its default.
    static constexpr long kWritesOverQuestion = wxYES_NO | wxNO_DEFAULT | wxCENTRE;

    // A file dialog (style wxFD_OPEN or wxFD_SAVE with its modifiers). On
    // entry `path` is the file the dialog starts at, in its folder with its
    // name filled in; a path ending in a separator names only the folder,
    // with the name left empty; empty for neither. True with the chosen
    // path; false when the user cancelled.
    virtual bool ChooseFile(wxWindow* parent, const wxString& message, const wxString& wildcard, long style,
                            wxString& path) = 0;

    // Shows one of the editor's own dialogs modally; returns the id it ended
    // with (wxID_OK, wxID_CANCEL). The dialog keeps the values entered.
    virtual int ShowModal(wxDialog* dialog) = 0;
    // Ends every prompt it shows now as its Cancel would: the message box
    // answers wxCANCEL, the file dialog false, the dialog wxID_CANCEL.
    virtual void EndShown() = 0;

    // The prompts in use: the toolkit's unless another instance is installed.
    // Whichever they are, the canvas has the keyboard back as each closes
    // (CCanvasFocusGuard), and the display's events pass through
    // CPromptEvents while each is up (the main frame's close box, the time of
    // the answer).
    static IUserPrompts& Get();
    // Installs prompts (not owned); null goes back to the toolkit's. Nothing
    // of a CancelAllThen waiting stays.
    static void Install(IUserPrompts* prompts);
    // Whether a prompt is up: the command that asked waits in its modal loop.
    static bool IsShowing();
    // Ends the prompts up as cancelled and answers every prompt asked from
    // then on as cancelled, without showing it. Once none is up, `then` runs
    // from the event loop, where the commands that asked have returned, and
    // prompts show again. A later call's `then` takes the place of one still
    // waiting.
    static void CancelAllThen(std::function<void()> then);
};

#endif
