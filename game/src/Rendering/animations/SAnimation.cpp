/*
 * Keeps one static placeholder frame, so references to it stay valid.
 */
#include "Rendering/animations/SAnimation.h"

const AnimationFrame& SAnimation::NullFrame()
{
    static const AnimationFrame nullFrame{"NULL_ANIMATION"};
    return nullFrame;
}
