#include "IUserPrompts.h"

#include "CCanvasFocusGuard.h"
#include "CPromptEvents.h"
#include "CToolkitPrompts.h"

#include <wx/app.h>
#include <wx/defs.h>

namespace
{
IUserPrompts* gInstalledPrompts = nullptr;
// How many prompts are up, one inside another's modal loop.
int gShowing = 0;
// Set by CancelAllThen until its `then` runs.
bool gCancelling = false;
std::function<void()> gThen;

IUserPrompts& InstalledPrompts()
{
    static CToolkitPrompts toolkitPrompts;
    return gInstalledPrompts ? *gInstalledPrompts : toolkitPrompts;
}

// Once no prompt is up, the `then` waiting runs after the command that
// asked the last one: the event loop takes it up only when that command has
// returned, as it asks nothing more that shows.
void RunThenOnceNothingShown()
{
    if (gShowing > 0 || !gThen || !wxTheApp)
        return;
    wxTheApp->CallAfter(
        []
        {
            std::function<void()> then = std::move(gThen);
            gThen = nullptr;
            gCancelling = false;
            if (then)
                then();
        });
}

// One prompt: unshown and cancelled while CancelAllThen waits; otherwise
// counted while it is up, and followed by the keyboard's return to the
// canvas as its dialog closes.
template <typename Answer, typename Ask>
Answer Prompt(Answer cancelled, Ask ask)
{
    if (gCancelling)
        return cancelled;
    Answer answer;
    {
        CCanvasFocusGuard guard;
        CPromptEvents::PromptOpening();
        ++gShowing;
        answer = ask(InstalledPrompts());
        --gShowing;
        CPromptEvents::PromptClosed();
    }
    RunThenOnceNothingShown();
    return answer;
}

// The installed prompts, with the rules above.
class CCountingPrompts : public IUserPrompts
{
public:
    int ShowMessage(wxWindow* parent, const wxString& text, const wxString& caption, long style) override
    {
        return Prompt(static_cast<int>(wxCANCEL), [&](IUserPrompts& prompts)
                      { return prompts.ShowMessage(parent, text, caption, style); });
    }
    bool ChooseFile(wxWindow* parent, const wxString& message, const wxString& wildcard, long style,
                    wxString& path) override
    {
        return Prompt(false, [&](IUserPrompts& prompts)
                      { return prompts.ChooseFile(parent, message, wildcard, style, path); });
    }
    int ShowModal(wxDialog* dialog) override
    {
        return Prompt(static_cast<int>(wxID_CANCEL),
                      [&](IUserPrompts& prompts) { return prompts.ShowModal(dialog); });
    }
    void EndShown() override { InstalledPrompts().EndShown(); }
};
} // namespace

IUserPrompts& IUserPrompts::Get()
{
    static CCountingPrompts prompts;
    return prompts;
}

void IUserPrompts::Install(IUserPrompts* prompts)
{
    gInstalledPrompts = prompts;
    gCancelling = false;
    gThen = nullptr;
}

bool IUserPrompts::IsShowing()
{
    return gShowing > 0;
}

void IUserPrompts::CancelAllThen(std::function<void()> then)
{
    gThen = std::move(then);
    gCancelling = true;
    if (gShowing > 0)
        InstalledPrompts().EndShown();
    RunThenOnceNothingShown();
}
