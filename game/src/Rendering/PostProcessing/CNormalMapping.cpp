/*
 * Redraws the screen through a shader whose light position follows one angle kept for the whole
 * process. Update advances the angle and Draw turns it into a point on a circle of radius 1;
 * outside mode 1 nothing is drawn.
 */
#include "Rendering/PostProcessing/CNormalMapping.h"

#include <SFML/Graphics/RenderWindow.hpp>

#include <cmath>

namespace pfx
{
namespace effect
{
namespace
{
float gLightAngle = 0.0f; // radians
}

float CNormalMapping::GetLightAngle()
{
    return gLightAngle;
}

void CNormalMapping::Init(int mode)
{
    if (mode != 1 || mShader.WasCreated())
        return;
    // The colour is sent only after this first load, so a later change of mLightColor does not
    // reach the shader.
    if (!mShader.Load(kShaderFile, "image"))
        return;
    sf::Shader& shader = mShader.Get();
    shader.setUniform("lcolor", sf::Glsl::Vec4(mLightColor.r / 255.0f, mLightColor.g / 255.0f,
                                               mLightColor.b / 255.0f, 1.0f));
    shader.setUniform("lpos", sf::Glsl::Vec3(mLightX, mLightY, 5.1f));
}

void CNormalMapping::Update(int mode, float secondsElapsed)
{
    // One radian per second: a full turn takes about 6.28 s.
    gLightAngle += secondsElapsed;
}

void CNormalMapping::Draw(int mode, sf::RenderWindow& window)
{
    if (mode != 1 || !mShader.IsLoaded())
        return;
    sf::Shader& shader = mShader.Get();
    shader.setUniform("lpos", sf::Glsl::Vec3(std::sin(gLightAngle), std::cos(gLightAngle), 5.1f));
    shader.setUniform("tSize", sf::Glsl::Vec2(sf::Vector2f(window.getSize())));
    mShader.DrawScreen(window);
}
} // namespace effect
} // namespace pfx
