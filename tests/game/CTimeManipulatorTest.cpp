/*
 * Checks how the time manipulator turns a raw frame time into game time. ScaleFrameTime first
 * moves the factor according to the mode, then scales the frame by it and clamps the result to 0.1
 * either way. The factor lives in a singleton and carries over between calls.
 */
#include "CTimeManipulator.h"

#include <gtest/gtest.h>

TEST(CTimeManipulator, ScalesByModeAndClamps)
{
    struct Case
    {
        int mode;
        float factorBefore;
        float frame;
        float expectedResult;
        float expectedFactor;
    };
    // The factor moves by 0.1 * 0.05 = 0.005 in one frame, and the result already uses the new
    // factor.
    const Case cases[] = {
        {0, 1.005f, 0.05f, 0.05f, 1.0f},          // close to 1: snaps
        {0, 1.5f, 0.05f, 0.05f * 1.495f, 1.495f}, // drifts back by 0.1 per second
        {0, 0.5f, 0.05f, 0.05f * 0.505f, 0.505f},
        {1, 1.0f, 0.05f, 0.05f * 0.995f, 0.995f}, // slower
        {1, 0.25f, 0.05f, 0.05f * 0.25f, 0.25f},  // at the bound: stops
        {2, 1.0f, 0.05f, 0.05f * 1.005f, 1.005f}, // faster
        {-1, 1.2f, 0.05f, -0.05f, 1.2f},          // reverse leaves the factor
        {7, 1.2f, 0.05f, 0.05f, 1.2f},            // unknown mode: unscaled
        {0, 1.0f, 2.0f, 0.1f, 1.0f},              // clamped
        {-1, 1.0f, 2.0f, -0.1f, 1.0f},
    };
    CTimeManipulator* tm = CTimeManipulator::GetSingleton();
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "mode " << c.mode << " factor " << c.factorBefore);
        tm->SetMode(c.mode);
        // Overwrites what the previous case left behind.
        tm->mFactor = c.factorBefore;
        EXPECT_NEAR(tm->ScaleFrameTime(c.frame), c.expectedResult, 1e-6);
        EXPECT_NEAR(tm->mFactor, c.expectedFactor, 1e-6);
        // The raw frame is remembered, so 2.0 stays 2.0 though its result is clamped.
        EXPECT_EQ(tm->mLastFrameTime, c.frame);
    }
}

TEST(CTimeManipulator, SlowerModeLowersTheFactorUntilNoLongerAboveTheMinimum)
{
    CTimeManipulator* tm = CTimeManipulator::GetSingleton();
    tm->SetMode(CTimeManipulator::Slower);
    int frames = 0;
    // The frame limit ends the loop if the factor stops falling.
    while (tm->mFactor > tm->mMinFactor && frames < 1000)
    {
        tm->ScaleFrameTime(0.05f);
        ++frames;
    }
    // 0.005 per frame from 1.0; single-precision steps may need one more.
    EXPECT_GE(frames, 150);
    EXPECT_LE(frames, 151);
    EXPECT_LE(tm->mFactor, 0.25f);
    EXPECT_GT(tm->mFactor, 0.245f);
    const float settled = tm->mFactor;
    tm->ScaleFrameTime(0.05f);
    EXPECT_EQ(tm->mFactor, settled);
}
