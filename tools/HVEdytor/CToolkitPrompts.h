#ifndef CTOOLKITPROMPTS_H
#define CTOOLKITPROMPTS_H

#include "IUserPrompts.h"

#include <vector>

// The toolkit's own modal message boxes, file dialogs and modal loops.
class CToolkitPrompts : public IUserPrompts
{
public:
    int ShowMessage(wxWindow* parent, const wxString& text, const wxString& caption, long style) override;
    bool ChooseFile(wxWindow* parent, const wxString& message, const wxString& wildcard, long style,
                    wxString& path) override;
    int ShowModal(wxDialog* dialog) override;
    void EndShown() override;

private:
    // Shows the dialog modally while it is listed as shown.
    int Show(wxDialog& dialog);

    // The dialogs up, the innermost last.
    std::vector<wxDialog*> mShown;
};

#endif
