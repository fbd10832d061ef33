#ifndef CNORMALMAPPING_H
#define CNORMALMAPPING_H

#include "Rendering/PostProcessing/CPostFX.h"
#include "Rendering/PostProcessing/PostFXShader.h"

#include <SFML/Graphics/Color.hpp>

namespace pfx
{
namespace effect
{
// A light circling over the screen, lighting the scene as if its brightness
// were a height map. Shaders only.
class CNormalMapping : public CPostFX
{
public:
    static constexpr const char* kShaderFile = "data/effects/postfx/normalmapping.sfx";

    explicit CNormalMapping(const sf::Color& lightColor) : mLightColor(lightColor) {}

    void Init(int mode) override;
    void Update(int mode, float secondsElapsed) override;
    void Draw(int mode, sf::RenderWindow& window) override;

    // The angle of the light, shared by every normal-mapping effect.
    static float GetLightAngle();

    sf::Color mLightColor;
    float mLightX = 0.0f;
    float mLightY = 0.0f;

private:
    PostFXShader mShader;
};
} // namespace effect
} // namespace pfx

#endif
