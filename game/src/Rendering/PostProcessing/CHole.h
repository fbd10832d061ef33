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
    explicit CHole(float delay) : mDelay(delay) {}

    void Init(int mode) override {}
    void Update(int mode, float secondsElapsed) override { mElapsed += secondsElapsed; }
    void Draw(int mode, sf::RenderWindow& window) override;

    // Not registered with the drawable manager: only the effect draws it.
    CHudSprite mSprite;
    float mElapsed = 0.0f;
    float mDelay;
};
} // namespace effect
} // namespace pfx

#endif
