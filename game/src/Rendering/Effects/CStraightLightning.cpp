/*
 * Builds one textured quad between two points and lowers its alpha with time. The constructor
 * registers the object for drawing, Update changes nothing but mAlpha, and Draw reads it. The quad
 * is worked out again from the endpoints on each Draw, so no geometry is kept between frames.
 */
#include "Rendering/Effects/CStraightLightning.h"

#include "Rendering/CDrawableManager.h"
#include "Rendering/Effects/LightningStrip.h"
#include "Utils/MathsFunc.h"

CStraightLightning::CStraightLightning(float width, float duration, float red, float green, float blue,
                                       float fromX, float fromY, float toX, float toY)
    : mWidth(width), mDuration(duration), mRed(red), mGreen(green), mBlue(blue)
{
    mFromX = fromX;
    mFromY = fromY;
    mToX = toX;
    mToY = toY;
    CDrawableManager::GetSingleton()->AddDrawable(this, kLayer);
    mTexture.Reset(LightningStrip::LoadSmoothImage(kImage));
}

void CStraightLightning::Update(float secondsElapsed)
{
    mAlpha = LightningStrip::Fade(mAlpha, secondsElapsed, mDuration);
}

void CStraightLightning::Draw(sf::RenderTarget* target)
{
    if (!target)
        return;
    const sf::Vector2f from(mFromX, mFromY);
    const sf::Vector2f to(mToX, mToY);
    const sf::Vector2f n = NormalizeVector(to - from);
    // Half the width, at right angles to the segment: from (0, 0) to (10, 0) with width 4, h is
    // (0, 2) and the corners run (10, 2), (0, 2), (0, -2), (10, -2).
    const sf::Vector2f h = sf::Vector2f(-n.y, n.x) * (mWidth * 0.5f);
    const sf::Vector2f corners[4] = {to + h, from + h, from - h, to - h};
    static const sf::Vector2f uv[4] = {{1.0f, 0.0f}, {0.0f, 0.0f}, {0.0f, 1.0f}, {1.0f, 1.0f}};
    sf::VertexArray quads(sf::Quads);
    const System::Resource::CImage* image = mTexture.Get();
    LightningStrip::AppendQuad(quads, corners, uv, LightningStrip::ToColor(mRed, mGreen, mBlue, mAlpha),
                               image);
    LightningStrip::DrawQuads(*target, quads, image);
}
