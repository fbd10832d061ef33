/*
 * Moves the alpha of one colour over time and draws that colour as a rectangle over the current
 * view. A start call sets the direction, Update advances the time and derives the alpha from it,
 * and Draw shows whatever alpha was reached. Modes 1 and 2 behave alike; in other modes these
 * steps do nothing.
 */
#include "Rendering/PostProcessing/CFader.h"

#include "Rendering/PostProcessing/ScreenCopy.h"

#include <SFML/Graphics/RectangleShape.hpp>
#include <SFML/Graphics/RenderWindow.hpp>

#include <cmath>

namespace pfx
{
namespace effect
{
namespace
{
float Limited(float v)
{
    if (v < 0.0f)
        return 0.0f;
    // Anything above 254 snaps to full cover, and the result always fits the cast to Uint8.
    if (v > 254.0f)
        return 255.0f;
    return v;
}
} // namespace

void CFader::Init(int mode)
{
    if (mode != 1 && mode != 2)
        return;
    mTime = 0.0f;
    mColor.a = 0;
    mDirection = Idle;
}

void CFader::Update(int mode, float secondsElapsed)
{
    if (mode != 1 && mode != 2)
        return;
    mTime += secondsElapsed;
    // Half a second into a 2 s fade, fading in gives 255 - 63.75 = 191.25, rounded up to 192;
    // fading out gives 63.75, rounded down to 63.
    if (mDirection == FadeIn)
    {
        if (mTime >= mDuration)
        {
            mColor.a = 0;
            mDirection = Idle;
        }
        else
            mColor.a = static_cast<sf::Uint8>(std::ceil(Limited(255.0f - mTime / mDuration * 255.0f)));
    }
    else if (mDirection == FadeOut)
    {
        // Tested before the division, so a duration of 0 ends the fade at once instead of dividing
        // by zero.
        if (mTime >= mDuration)
        {
            mColor.a = 255;
            mDirection = Idle;
        }
        else
            mColor.a = static_cast<sf::Uint8>(std::floor(Limited(mTime / mDuration * 255.0f)));
    }
}

void CFader::Draw(int mode, sf::RenderWindow& window)
{
    if ((mode != 1 && mode != 2) || mColor.a == 0)
        return;
    // A plain rectangle: a sprite without an image draws nothing.
    const sf::FloatRect screen = ScreenRect(window);
    sf::RectangleShape cover(sf::Vector2f(screen.width, screen.height));
    cover.setPosition(screen.left, screen.top);
    cover.setFillColor(mColor);
    window.draw(cover);
}

void CFader::StartFadeIn()
{
    if (mDirection == FadeIn)
        return;
    mDirection = FadeIn;
    mTime = 0.0f;
    mColor.a = 255;
}

void CFader::StartFadeOut()
{
    if (mDirection == FadeOut)
        return;
    // Interrupting a fade in restarts from alpha 0, whatever the cover was at that moment.
    mDirection = FadeOut;
    mTime = 0.0f;
    mColor.a = 0;
}
} // namespace effect
} // namespace pfx
