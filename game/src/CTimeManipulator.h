#ifndef CTIMEMANIPULATOR_H
#define CTIMEMANIPULATOR_H

#include "Utils/CSingleton.h"

#include <cstdint>

// Scales the raw frame time: slower, faster, reverse, or drifting back to
// normal, always clamped to plus or minus mClamp.
class CTimeManipulator : public CSingleton<CTimeManipulator>
{
    friend class CSingleton<CTimeManipulator>;

public:
    enum Mode
    {
        Reverse = -1,
        Normal = 0,
        Slower = 1,
        Faster = 2
    };

    float ScaleFrameTime(float t);
    void SetMode(int32_t mode) { mMode = mode; }
    int32_t GetMode() const { return mMode; }
    void SetClamp(float clamp) { mClamp = clamp; }

    float mMinFactor = 0.25f;
    float mMaxFactor = 1.5f;
    float mRate = 0.1f;
    float mLastFrameTime = 0.0f;
    float mFactor = 1.0f;
    float mClamp = 0.1f;
    int32_t mMode = Normal;

private:
    CTimeManipulator();
};

#endif
