#include "Rendering/animations/AnimationState.h"

#include <cmath>

void AnimationState::Update(float seconds)
{
    time += speed * seconds;
    const float length = animation->GetLength();
    if (looping)
    {
        if (length <= 0.0f)
            time = 0.0f;
        else if (time > length)
        {
            // One wrap for any number of lengths: a huge step or speed must not
            // turn into a loop of subtractions. A whole multiple stays at the
            // length, as repeated subtraction would leave it.
            time = std::fmod(time, length);
            if (time == 0.0f)
                time = length;
        }
    }
    else if (time > length)
        time = length;
}

const AnimationFrame& AnimationState::GetCurrentFrame() const
{
    const std::vector<SAnimation::Entry>& frames = animation->frames;
    if (frames.empty())
        return SAnimation::NullFrame();
    for (size_t i = frames.size() - 1; i >= 1; --i)
        if (time > frames[i - 1].endTime)
            return frames[i].frame;
    return frames[0].frame;
}

void AnimationState::SetProgress(float fraction)
{
    if (!(fraction > 0.0f))
        fraction = 0.0f;
    else if (fraction > 1.0f)
        fraction = 1.0f;
    time = fraction * animation->GetLength();
}
