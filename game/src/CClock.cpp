#include "CClock.h"

CClock::CClock()
{
    mClock.restart();
}

void CClock::Tick()
{
    Tick(mClock.restart().asSeconds());
}

void CClock::Tick(float elapsed)
{
    ++mFrameCount;
    mTotalTime += elapsed;
    // A zero-length frame has no rate; keep the last one.
    if (elapsed > 0.0f)
        mCurrentFPS = 1.0f / elapsed;
}
