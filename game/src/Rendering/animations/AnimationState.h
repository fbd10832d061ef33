#ifndef ANIMATIONSTATE_H
#define ANIMATIONSTATE_H

#include "Rendering/animations/SAnimation.h"

// One playing instance of an animation, made and freed by the animation
// manager, which advances every live state once per frame step. Holders may
// change speed, looping and stopped directly.
struct AnimationState
{
    explicit AnimationState(const SAnimation* played) : animation(played) {}

    // Advances the time by speed x seconds: a looping state wraps into
    // (0, length], a non-looping one stops at the length.
    void Update(float seconds);
    // The frame for the current time: frame i while end(i - 1) < time <= end(i).
    const AnimationFrame& GetCurrentFrame() const;
    // Moves the time to that fraction (clamped to 0..1) of the length.
    void SetProgress(float fraction);

    float time = 0.0f;
    float speed = 1.0f;
    bool looping = true;
    bool stopped = false;
    const SAnimation* animation;
};

#endif
