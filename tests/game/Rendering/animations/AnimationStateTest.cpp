/*
 * Checks how a playback state moves its time along an animation and which frame it shows there.
 * Most tests build the same three-frame animation, place or advance a state's time, then read back
 * the time or the frame. The edges get the most attention: exact frame ends, times outside the
 * animation, an animation without frames, and speeds or progress values that are not finite.
 */
#include "Rendering/animations/AnimationState.h"

#include <gtest/gtest.h>

#include <limits>

namespace
{
// Frames of 0.1, 0.1 and 0.2 seconds: end times 0.1, 0.2, 0.4.
SAnimation ThreeFrames()
{
    SAnimation animation;
    float end = 0.0f;
    const char* images[] = {"first", "second", "third"};
    const float durations[] = {0.1f, 0.1f, 0.2f};
    for (int i = 0; i < 3; ++i)
    {
        // A frame stores the time it ends, not how long it lasts, so the durations are summed up
        // as the frames are added.
        end += durations[i];
        animation.frames.push_back({end, AnimationFrame{images[i]}});
    }
    return animation;
}
} // namespace

TEST(AnimationState, TheFrameAtATime)
{
    const SAnimation animation = ThreeFrames();
    AnimationState state(&animation);
    // A frame still shows at its own end time, hence "first" at exactly 0.1. Times past the length
    // show the last frame and negative ones the first.
    const struct
    {
        float time;
        const char* image;
    } cases[] = {{0.0f, "first"},   {0.05f, "first"}, {animation.frames[0].endTime, "first"},
                 {0.15f, "second"}, {0.2f, "second"}, {0.3f, "third"},
                 {0.5f, "third"},   {-1.0f, "first"}};
    for (const auto& c : cases)
    {
        state.time = c.time;
        EXPECT_EQ(state.GetCurrentFrame().imageName, c.image) << "at " << c.time;
    }
}

TEST(AnimationState, LoopingWrapsAndPlayingOnceStopsAtTheEnd)
{
    const SAnimation animation = ThreeFrames();
    AnimationState looping(&animation);
    looping.time = 0.35f;
    looping.Update(0.1f);
    // 0.35 + 0.1 = 0.45 is past the length 0.4, so 0.05 is left after the wrap.
    EXPECT_NEAR(looping.time, 0.05f, 1e-6f);

    AnimationState once(&animation);
    once.looping = false;
    once.time = 0.35f;
    once.Update(0.1f);
    EXPECT_FLOAT_EQ(once.time, animation.GetLength());
    EXPECT_EQ(once.GetCurrentFrame().imageName, "third");

    // A time exactly at the length stays there.
    looping.time = 0.0f;
    looping.speed = 1.0f;
    looping.Update(animation.GetLength());
    EXPECT_FLOAT_EQ(looping.time, animation.GetLength());

    // Many lengths in one step wrap at once; an endless speed does not hang.
    looping.time = 0.0f;
    looping.speed = 1000.0f;
    looping.Update(1.0f);
    EXPECT_GE(looping.time, 0.0f);
    EXPECT_LE(looping.time, animation.GetLength());
    looping.speed = std::numeric_limits<float>::infinity();
    // Nothing is checked after this call: the test passes if it returns at all.
    looping.Update(0.025f);

    // A negative speed runs backwards without a floor.
    AnimationState backwards(&animation);
    backwards.speed = -1.0f;
    backwards.Update(0.1f);
    EXPECT_FLOAT_EQ(backwards.time, -0.1f);
}

TEST(AnimationState, AnAnimationWithoutFramesShowsTheNullFrame)
{
    const SAnimation empty;
    AnimationState state(&empty);
    // The length is 0 here, so there is nothing to wrap into and the time has to stay at 0.
    state.Update(0.3f);
    EXPECT_EQ(state.time, 0.0f);
    EXPECT_EQ(state.GetCurrentFrame().imageName, "NULL_ANIMATION");
    EXPECT_EQ(&state.GetCurrentFrame(), &SAnimation::NullFrame());
    EXPECT_EQ(empty.GetLength(), 0.0f);
}

TEST(AnimationState, ProgressIsClampedToTheLength)
{
    const SAnimation animation = ThreeFrames();
    AnimationState state(&animation);
    state.SetProgress(1.5f);
    EXPECT_FLOAT_EQ(state.time, animation.GetLength());
    state.SetProgress(-1.0f);
    EXPECT_EQ(state.time, 0.0f);
    state.SetProgress(0.5f);
    EXPECT_FLOAT_EQ(state.time, 0.2f);
    // NaN compares false with every bound, so a clamp has to handle it on purpose to end at 0.
    state.SetProgress(std::numeric_limits<float>::quiet_NaN());
    EXPECT_EQ(state.time, 0.0f);
}
