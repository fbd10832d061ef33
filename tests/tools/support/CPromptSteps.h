#ifndef CPROMPTSTEPS_H
#define CPROMPTSTEPS_H

#include <wx/timer.h>

#include <gtk/gtk.h>

#include <functional>
#include <string>
#include <vector>

// What a user does with the toolkit's own prompts (message boxes, file
// dialogs) as they come up: steps done one after another, each as soon as it
// can be. The steps run from the event loop of whichever prompt is up, so
// each prompt runs its own modal loop as in the program. Kept for the rest of
// the test, it never leaves the test waiting: a toolkit prompt still up once
// the time has passed (or steps not all done by then) fails the test, and
// the prompts up are cancelled.
class CPromptSteps
{
public:
    // A step returns true once it is done; false lets it try again later.
    using Step = std::function<bool()>;

    explicit CPromptSteps(std::vector<Step> steps);
    ~CPromptSteps();
    CPromptSteps(const CPromptSteps&) = delete;
    CPromptSteps& operator=(const CPromptSteps&) = delete;

    bool AllDone() const { return mDone == mSteps.size(); }

    // Two steps: once the toolkit's prompt of that title is on screen, it gets
    // the display's keyboard focus (and goes to `shown`, if given); once the
    // toolkit has heard from the display that it has the focus, the keys (X
    // key symbols) are typed on the display's keyboard (DisplayKeys.h).
    static std::vector<Step> TypeOn(const std::string& title, std::vector<unsigned long> keys,
                                    std::function<void(GtkWindow*)> shown = {});

private:
    std::vector<Step> mSteps;
    size_t mDone = 0;
    wxTimer mTimer;
    wxTimer mGuard;
};

#endif
