#ifndef DISPLAYREPORT_H
#define DISPLAYREPORT_H

#include <chrono>
#include <functional>

// What a test sets on the display (the pointer, a window's place or size,
// the keyboard focus) holds only once the display server has carried it
// out, and a busy machine may get to that well after the call that asked for
// it. A test that reads such a thing back, or counts on it, first waits for
// the display to report it.

// How long the display is given to report it: a round trip takes well under
// a millisecond on a quiet machine, a few on one whose every core is busy.
inline constexpr std::chrono::milliseconds kDisplayPatience{10000};

// Checks the condition at that interval until it holds; false when it still
// fails once the time is up.
bool PollUntil(const std::function<bool()>& holds, std::chrono::milliseconds limit,
               std::chrono::milliseconds interval = std::chrono::milliseconds(5));

// Waits until the display reports what `reported` looks for; false when it
// has not within kDisplayPatience.
inline bool AwaitDisplay(const std::function<bool()>& reported)
{
    return PollUntil(reported, kDisplayPatience);
}

#endif
