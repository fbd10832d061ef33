/*
 * Turns a raw frame time into a scaled one by multiplying it with mFactor, which persists between
 * calls and moves by mRate per unit of raw time, so a change of mode takes effect gradually.
 */
#include "CTimeManipulator.h"

#include "Utils/Diagnostics.h"

CTimeManipulator::CTimeManipulator()
{
    Diagnostics::Line("CTimeManipulator::CTimeManipulator()");
}

float CTimeManipulator::ScaleFrameTime(float t)
{
    mLastFrameTime = t;
    float result = t;
    switch (mMode)
    {
    case Normal:
        if (mFactor - 1.0f > 0.01f)
            mFactor -= mRate * t;
        else if (mFactor - 1.0f < -0.01f)
            mFactor += mRate * t;
        else
            mFactor = 1.0f;
        result = t * mFactor;
        break;
    // At the default rate of 0.1, going from 1.0 down to 0.25 takes 7.5 units of raw time.
    case Slower:
        if (mMinFactor < mFactor)
            mFactor -= mRate * t;
        result = t * mFactor;
        break;
    case Faster:
        if (mFactor < mMaxFactor)
            mFactor += mRate * t;
        result = t * mFactor;
        break;
    // mFactor stays as it is, so the mode that follows continues from the earlier speed.
    case Reverse:
        result = -t;
        break;
    default:
        break;
    }
    if (result > mClamp)
        result = mClamp;
    if (result < -mClamp)
        result = -mClamp;
    return result;
}
