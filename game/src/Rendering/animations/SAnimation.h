#ifndef SANIMATION_H
#define SANIMATION_H

#include "Rendering/animations/AnimationFrame.h"

#include <string>
#include <vector>

// A named list of frames, each shown until its end time: the sum of the
// durations of the frames up to and including it.
struct SAnimation
{
    struct Entry
    {
        float endTime = 0.0f;
        AnimationFrame frame;
    };

    // The end time of the last frame; 0 without frames.
    float GetLength() const { return frames.empty() ? 0.0f : frames.back().endTime; }

    // What an animation without frames shows: the image "NULL_ANIMATION".
    static const AnimationFrame& NullFrame();

    std::vector<Entry> frames;
    std::string name;
};

#endif
