#include "CStrayPressFilter.h"

#include "CPromptEvents.h"

#include <wx/event.h>
#include <wx/settings.h>

#include <cstdint>

bool CStrayPressFilter::Drops(const wxEvent& event)
{
    if (!event.IsKindOf(wxCLASSINFO(wxMouseEvent)))
        return false;
    const wxMouseEvent& mouse = static_cast<const wxMouseEvent&>(event);
    const int button = mouse.GetButton();
    if (button <= 0 || static_cast<size_t>(button) >= mDropped.size())
        return false;
    if (mouse.ButtonUp())
    {
        const bool dropped = mDropped.test(static_cast<size_t>(button));
        mDropped.reset(static_cast<size_t>(button));
        return dropped;
    }
    if (!mouse.ButtonDown() && !mouse.ButtonDClick())
        return false;
    // A press without the display's time comes from the program, not the
    // display; with no answer's time there is nothing it could follow.
    const uint32_t answered = CPromptEvents::AnswerTime();
    const auto pressed = static_cast<uint32_t>(mouse.GetTimestamp());
    if (answered == 0 || pressed == 0)
    {
        mDropped.reset(static_cast<size_t>(button));
        return false;
    }
    // The display's clock wraps around.
    const auto since = static_cast<int32_t>(pressed - answered);
    const bool stray = since >= 0 && since <= DoubleClickTime();
    mDropped.set(static_cast<size_t>(button), stray);
    return stray;
}

int CStrayPressFilter::DoubleClickTime()
{
    // GTK's own default when the desktop says nothing.
    constexpr int kDefault = 400;
    const int time = wxSystemSettings::GetMetric(wxSYS_DCLICK_MSEC);
    return time > 0 ? time : kDefault;
}
