#include "tools/support/CPromptSteps.h"

#include "tools/support/DisplayKeys.h"
#include "tools/support/ShownWindow.h"

#include <gtest/gtest.h>

namespace
{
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
} // namespace

CPromptSteps::CPromptSteps(std::vector<Step> steps) : mSteps(std::move(steps))
{
    mTimer.Bind(wxEVT_TIMER,
                [this](wxTimerEvent&)
                {
                    while (mDone < mSteps.size() && mSteps[mDone]())
                        ++mDone;
                });
    mTimer.Start(5);
    mGuard.Bind(wxEVT_TIMER,
                [this](wxTimerEvent&)
                {
                    const std::vector<GtkDialog*> shown = ShownDialogs();
                    if (AllDone() && shown.empty())
                        return;
                    ADD_FAILURE() << "a prompt was left up, or steps were left undone (" << mDone << " of "
                                  << mSteps.size() << " done)";
                    for (GtkDialog* dialog : shown)
                        gtk_dialog_response(dialog, GTK_RESPONSE_CANCEL);
                });
    mGuard.StartOnce(30000);
}

CPromptSteps::~CPromptSteps()
{
    mTimer.Stop();
    mGuard.Stop();
}

std::vector<CPromptSteps::Step> CPromptSteps::TypeOn(const std::string& title,
                                                     std::vector<unsigned long> keys,
                                                     std::function<void(GtkWindow*)> shown)
{
    return {[title, shown]
            {
                GtkWindow* prompt = ShownWindow(title);
                if (!prompt)
                    return false;
                if (shown)
                    shown(prompt);
                FocusOnDisplay(prompt);
                return true;
            },
            [title, keys]
            {
                GtkWindow* prompt = ShownWindow(title);
                if (!prompt || !gtk_window_has_toplevel_focus(prompt))
                    return false;
                PressOnDisplay(prompt, keys);
                return true;
            }};
}
