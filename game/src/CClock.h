#ifndef CCLOCK_H
#define CCLOCK_H

#include "Utils/CSingleton.h"

#include <SFML/System/Clock.hpp>

#include <cstdint>

// The engine's frame clock: total time, current and average frame rate.
class CClock : public CSingleton<CClock>
{
    friend class CSingleton<CClock>;

public:
    // Reads and restarts the clock; counts the frame.
    void Tick();
    void Tick(float elapsed);

    float GetTotalTime() const { return mTotalTime; }
    float GetCurrentFPS() const { return mCurrentFPS; }
    uint32_t GetFrameCount() const { return mFrameCount; }

    float mTotalTime = 0.0f;
    float mCurrentFPS = 0.0f;
    uint32_t mFrameCount = 0;
    sf::Clock mClock;

private:
    CClock();
};

#endif
