#include "tools/support/CPromptSteps.h"

#include "tools/support/DisplayKeys.h"
#include "tools/support/ShownWindow.h"

#include <wx/dialog.h>

#include <gtest/gtest.h>

#include <sstream>

namespace
{
// How long the steps are given: far more than a busy machine takes.
constexpr int kPatienceMs = 30000;
// Between two looks for prompts that come up once the time is up.
constexpr int kAfterTimeMs = 200;

// The toolkit's dialogs on screen.
std::vector<GtkDialog*> ShownDialogs()
{
    std::vector<GtkDialog*> shown;
    GList* windows = gtk_window_list_toplevels();
    for (GList* item = windows; item; item = item->next)
        if (GTK_IS_DIALOG(item->data) && gtk_widget_get_mapped(GTK_WIDGET(item->data)))
            shown.push_back(GTK_DIALOG(item->data));
    g_list_free(windows);
    return shown;
}

// The editor's dialogs shown modally.
std::vector<wxDialog*> ModalDialogs()
{
    std::vector<wxDialog*> modal;
    for (wxWindow* window : wxTopLevelWindows)
        if (wxDialog* dialog = wxDynamicCast(window, wxDialog); dialog && dialog->IsModal())
            modal.push_back(dialog);
    return modal;
}

// What the dialog shows: its title and, for a message box, its text.
std::string Described(GtkDialog* dialog)
{
    const char* title = gtk_window_get_title(GTK_WINDOW(dialog));
    std::string described = "\"" + std::string(title ? title : "") + "\"";
    if (GTK_IS_MESSAGE_DIALOG(dialog))
    {
        gchar* text = nullptr;
        g_object_get(dialog, "text", &text, nullptr);
        if (text)
            described += " (" + std::string(text) + ")";
        g_free(text);
    }
    return described;
}

std::string Listed(const std::vector<std::string>& prompts)
{
    std::ostringstream out;
    for (size_t i = 0; i < prompts.size(); ++i)
        out << (i ? ", " : "") << prompts[i];
    return out.str();
}

// Ends every prompt on screen as its Cancel does; what each showed.
std::vector<std::string> EndPromptsUp()
{
    std::vector<std::string> ended;
    // The toolkit's own (message boxes, file dialogs): a response ends
    // GTK's modal loop, and the toolkit's wrapper of a file dialog ends its
    // own with it.
    for (GtkDialog* dialog : ShownDialogs())
    {
        ended.push_back(Described(dialog));
        gtk_dialog_response(dialog, GTK_RESPONSE_CANCEL);
    }
    // The editor's, whose modal loops are the toolkit's wrapper's.
    for (wxDialog* dialog : ModalDialogs())
    {
        ended.push_back("\"" + dialog->GetTitle().utf8_string() + "\"");
        dialog->EndModal(wxID_CANCEL);
    }
    return ended;
}
} // namespace

CPromptSteps::CPromptSteps(std::vector<Step> steps) : mSteps(std::move(steps))
{
    mTimer.Bind(wxEVT_TIMER,
                [this](wxTimerEvent&)
                {
                    while (mDone < mSteps.size() && mSteps[mDone].act())
                        ++mDone;
                });
    mTimer.Start(5);
    mGuard.Bind(wxEVT_TIMER, [this](wxTimerEvent&) { GiveUp(); });
    mGuard.StartOnce(kPatienceMs);
}

CPromptSteps::~CPromptSteps()
{
    mTimer.Stop();
    mGuard.Stop();
}

testing::AssertionResult CPromptSteps::AllDone() const
{
    if (mDone == mSteps.size())
        return testing::AssertionSuccess();
    return testing::AssertionFailure() << "the prompt steps waited in vain for " << mSteps[mDone].awaited
                                       << " (step " << mDone + 1 << " of " << mSteps.size() << ")";
}

void CPromptSteps::GiveUp()
{
    if (mGivenUp)
    {
        if (const std::vector<std::string> ended = EndPromptsUp(); !ended.empty())
            ADD_FAILURE() << "a prompt came up once the prompt steps had given up, and was cancelled: "
                          << Listed(ended);
        return;
    }
    const bool done = mDone == mSteps.size();
    if (done && ShownDialogs().empty() && ModalDialogs().empty())
        return;
    mGivenUp = true;
    mTimer.Stop();
    const std::vector<std::string> ended = EndPromptsUp();
    if (!done)
        ADD_FAILURE() << "the prompt steps waited " << kPatienceMs / 1000 << " s for "
                      << mSteps[mDone].awaited << " (step " << mDone + 1 << " of " << mSteps.size() << ")"
                      << (ended.empty() ? std::string(", with no prompt up")
                                        : ", and cancelled the prompts up: " + Listed(ended));
    else if (!ended.empty())
        ADD_FAILURE() << "a prompt was left up once every step was done, and was cancelled: "
                      << Listed(ended);
    mGuard.Start(kAfterTimeMs);
}

std::vector<CPromptSteps::Step> CPromptSteps::TypeOn(const std::string& title,
                                                     std::vector<unsigned long> keys,
                                                     std::function<void(GtkWindow*)> shown)
{
    return {{"the prompt \"" + title + "\" on screen",
             [title, shown]
             {
                 // Once the display has reported the window shown: a
                 // focus asked before is refused.
                 GtkWindow* prompt = ShownWindow(title);
                 GdkWindow* window = prompt ? gtk_widget_get_window(GTK_WIDGET(prompt)) : nullptr;
                 if (!window || (gdk_window_get_state(window) & GDK_WINDOW_STATE_WITHDRAWN))
                     return false;
                 if (shown)
                     shown(prompt);
                 FocusOnDisplay(prompt);
                 return true;
             }},
            {"the display's keyboard focus in the prompt \"" + title + "\"", [title, keys]
             {
                 GtkWindow* prompt = ShownWindow(title);
                 if (!prompt || !gtk_window_has_toplevel_focus(prompt))
                     return false;
                 PressOnDisplay(prompt, keys);
                 return true;
             }}};
}
