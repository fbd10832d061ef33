#include "IUserPrompts.h"

#include "CCanvasFocusGuard.h"
#include "CToolkitPrompts.h"

namespace
{
IUserPrompts* gInstalledPrompts = nullptr;

IUserPrompts& InstalledPrompts()
{
    static CToolkitPrompts toolkitPrompts;
    return gInstalledPrompts ? *gInstalledPrompts : toolkitPrompts;
}

// The installed prompts, each followed by the keyboard's return to the
// canvas as its dialog closes.
class CCanvasKeepingPrompts : public IUserPrompts
{
public:
    int ShowMessage(wxWindow* parent, const wxString& text, const wxString& caption, long style) override
    {
        CCanvasFocusGuard guard;
        return InstalledPrompts().ShowMessage(parent, text, caption, style);
    }
    bool ChooseFile(wxWindow* parent, const wxString& message, const wxString& wildcard, long style,
                    wxString& path) override
    {
        CCanvasFocusGuard guard;
        return InstalledPrompts().ChooseFile(parent, message, wildcard, style, path);
    }
    int ShowModal(wxDialog* dialog) override
    {
        CCanvasFocusGuard guard;
        return InstalledPrompts().ShowModal(dialog);
    }
};
} // namespace

IUserPrompts& IUserPrompts::Get()
{
    static CCanvasKeepingPrompts prompts;
    return prompts;
}

void IUserPrompts::Install(IUserPrompts* prompts)
{
    gInstalledPrompts = prompts;
}
