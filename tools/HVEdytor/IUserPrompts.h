#ifndef IUSERPROMPTS_H
#define IUSERPROMPTS_H

#include <wx/string.h>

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

    // The prompts in use: the toolkit's unless another instance is installed.
    // Whichever they are, the canvas has the keyboard back as each closes
    // (CCanvasFocusGuard).
    static IUserPrompts& Get();
    // Installs prompts (not owned); null goes back to the toolkit's.
    static void Install(IUserPrompts* prompts);
};

#endif
