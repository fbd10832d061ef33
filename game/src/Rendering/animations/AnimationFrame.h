#ifndef ANIMATIONFRAME_H
#define ANIMATIONFRAME_H

#include <cstdint>
#include <string>

// One picture of an animation: a rectangle of an image (all 0 for the whole
// image), its centre in pixels from the rectangle's top-left corner ((0, 0)
// for the middle), an optional scale in 64ths and a horizontal flip.
struct AnimationFrame
{
    std::string imageName;
    int32_t left = 0;
    int32_t top = 0;
    int32_t right = 0;
    int32_t bottom = 0;
    float centerX = 0.0f;
    float centerY = 0.0f;
    int32_t scaleWidth = 0;
    int32_t scaleHeight = 0;
    bool flip = false;
};

#endif
