#ifndef ILINEAREFFECT_H
#define ILINEAREFFECT_H

#include "Rendering/IDrawable.h"

// A drawable along a segment between two world points (pixels), which fades
// out over its duration; its owner deletes it.
class ILinearEffect : public IDrawable
{
public:
    struct Segment
    {
        float x1 = 0.0f;
        float y1 = 0.0f;
        float x2 = 0.0f;
        float y2 = 0.0f;
    };

    virtual void Update(float secondsElapsed) = 0;

    float mFromX = 0.0f;
    float mFromY = 0.0f;
    float mToX = 0.0f;
    float mToY = 0.0f;
};

#endif
