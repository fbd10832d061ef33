/*
 * Polls a condition on the calling thread, sleeping between checks, until it holds or a
 * steady-clock deadline passes.
 */
#include "support/DisplayReport.h"

#include <thread>

bool PollUntil(const std::function<bool()>& holds, std::chrono::milliseconds limit,
               std::chrono::milliseconds interval)
{
    const auto end = std::chrono::steady_clock::now() + limit;
    while (!holds())
    {
        // Looked at only after a failed check, so even a zero limit tries the condition once.
        if (std::chrono::steady_clock::now() >= end)
            return false;
        std::this_thread::sleep_for(interval);
    }
    return true;
}
