#ifndef CPROMPTSTEPS_H
#define CPROMPTSTEPS_H

#include <wx/timer.h>

#include <gtest/gtest.h>

#include <gtk/gtk.h>

#include <functional>
#include <string>
#include <vector>

// What a user does with the prompts the program shows on screen (the
// toolkit's message boxes and file dialogs, the editor's own dialogs) as
// they come up: steps done one after another, each as soon as it can be.
// The steps run from the event loop of whichever prompt is up, so each
// prompt runs its own modal loop as in the program. Kept for the rest of
// the test, it never leaves the test waiting: when a step still waits once
// the time has passed, or a prompt is still up once every step is done, the
// test fails with a line naming what the step waited for (or the prompts
// up), and every prompt up is ended as cancelled, as is any that comes up
// after.
class CPromptSteps
{
public:
    struct Step
    {
        // What the step waits for, as a failure names it ("the question
        // \"Question\"").
        std::string awaited;
        // Returns true once the step is done; false lets it try again later.
        std::function<bool()> act;
    };

    explicit CPromptSteps(std::vector<Step> steps);
    ~CPromptSteps();
    CPromptSteps(const CPromptSteps&) = delete;
    CPromptSteps& operator=(const CPromptSteps&) = delete;

    // Whether every step is done; when one is not, the failure names what
    // it waits for.
    testing::AssertionResult AllDone() const;

    // Two steps: once the display reports the toolkit's prompt of that title
    // on screen, it gets the display's keyboard focus (and goes to `shown`,
    // if given); once the toolkit has heard from the display that it has the
    // focus, the keys (X key symbols) are typed on the display's keyboard
    // (DisplayKeys.h).
    static std::vector<Step> TypeOn(const std::string& title, std::vector<unsigned long> keys,
                                    std::function<void(GtkWindow*)> shown = {});

private:
    // The time is up: the test fails unless every step is done and no
    // prompt is up, and the prompts up end; from then on, so does every
    // prompt that comes up.
    void GiveUp();

    std::vector<Step> mSteps;
    size_t mDone = 0;
    bool mGivenUp = false;
    wxTimer mTimer;
    wxTimer mGuard;
};

#endif
