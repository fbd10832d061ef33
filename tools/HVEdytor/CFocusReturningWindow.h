#ifndef CFOCUSRETURNINGWINDOW_H
#define CFOCUSRETURNINGWINDOW_H

#include "CCanvasFocusGuard.h"

#include <optional>

// A secondary window over the canvas (a dialog, the help) that gives the
// keyboard back to the canvas once it is hidden again, however it is hidden:
// its buttons, its close box, the frame.
template <typename Window>
class CFocusReturningWindow : public Window
{
public:
    using Window::Window;

    bool Show(bool show = true) override
    {
        if (show && !this->IsShown())
            mFocusGuard.emplace();
        const bool changed = Window::Show(show);
        if (!show)
            mFocusGuard.reset();
        return changed;
    }

private:
    // From the window's show to its hide.
    std::optional<CCanvasFocusGuard> mFocusGuard;
};

#endif
