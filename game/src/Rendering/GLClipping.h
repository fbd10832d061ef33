#ifndef GLCLIPPING_H
#define GLCLIPPING_H

#include <cstdint>

namespace sf
{
class RenderTarget;
}

// A scissor box in video-mode pixels, measured from the bottom edge as
// OpenGL measures it.
struct ScissorRect
{
    int32_t x = 0;
    int32_t y = 0;
    int32_t width = 0;
    int32_t height = 0;

    bool operator==(const ScissorRect& other) const = default;
};

// The box of a clip rectangle given in video-mode pixels from the top (each
// coordinate truncated toward zero), for the configured video height.
ScissorRect ClipRectToScissor(float left, float top, float right, float bottom);

// Clipping around one drawable. The box is scaled from the video mode to the
// target's real size: the editor's canvas is rarely the size of the video mode.
// The clip plane is given in view coordinates (world or screen pixels).
void EnableScissor(sf::RenderTarget& target, const ScissorRect& rect);
void EnableClipPlane(sf::RenderTarget& target, const double plane[4]);
// Switches clip plane 0 and the scissor test off, whether they were on or not.
void DisableClipping(sf::RenderTarget& target);

#endif
