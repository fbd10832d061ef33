#ifndef CHOLE_H
#define CHOLE_H

#include "Rendering/CHudSprite.h"
#include "Rendering/PostProcessing/CPostFX.h"

namespace pfx
{
namespace effect
{
// A screen-space sprite shown over the frame once a delay has passed.
class CHole : public CPostFX
{
public:
    // Black over the screen but for an opening in the middle.
    static constexpr const char* kImageFile = "data/effects/postfx/hole.png";

    explicit CHole(float delay) : mDelay(delay) {}

    void Init(int mode) override {}
    void Update(int mode, float secondsElapsed) override { mElapsed += secondsElapsed; }
    void Draw(int mode, sf::RenderWindow& window) override;

    // A hole without an image would be drawn as nothing: it gets the standard
    // image, stretched over the whole screen. False when it still has none.
    bool TakeStandardImage();

    // Not registered with the drawable manager: only the effect draws it.
    CHudSprite mSprite;
    float mElapsed = 0.0f;
    float mDelay;
    // The sprite is stretched over the window whatever its size.
    bool mCoversScreen = false;
};
} // namespace effect
} // namespace pfx

#endif
