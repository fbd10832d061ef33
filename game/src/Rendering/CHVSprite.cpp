/*
 * Turns a few stored numbers into one textured quad at the moment of drawing. The setters store
 * place, turn, scale, colour and sub-rectangle; Draw builds the quad from the rectangle, and
 * getTransform puts it on the target. The size is not stored: SetSize turns it into a scale of the
 * current rectangle, so a later change of the rectangle changes the size too. AddToDigest feeds
 * the same state to the digest, so a new field that Draw reads must be added there as well.
 */
#include "Rendering/CHVSprite.h"

#include "Rendering/CSceneDigest.h"
#include "Rendering/CheckGLError.h"

#include <SFML/Graphics/RenderTarget.hpp>
#include <SFML/Graphics/Texture.hpp>
#include <SFML/Graphics/Vertex.hpp>

#include <algorithm>
#include <climits>
#include <cmath>
#include <utility>

namespace
{
// Stops at the limits instead of wrapping: 40000 becomes 32767, where a plain cast would give
// -25536.
int16_t ClampTo16(int value)
{
    return static_cast<int16_t>(std::clamp<int>(value, INT16_MIN, INT16_MAX));
}
} // namespace

CHVSprite::CHVSprite() = default;

void CHVSprite::setTextureRect(const sf::IntRect& rect)
{
    mRect = Rect16{ClampTo16(rect.left), ClampTo16(rect.top), ClampTo16(rect.width), ClampTo16(rect.height)};
}

void CHVSprite::SetImage(System::Resource::CImage* image)
{
    if (!image)
        return;
    // Read before setTexture overwrites mTexture. A later image keeps the sub-rectangle chosen for
    // the one before.
    const bool hadImage = mTexture != nullptr;
    mImage.Reset(image);
    setTexture(image->GetTexture(), !hadImage);
}

void CHVSprite::SetSize(float width, float height)
{
    // A zero in the rectangle would divide by zero, and a size of zero or less leaves the scale as
    // it was. A 64 by 32 rectangle set to 128 by 16 gets the scale 2 and 0.5.
    if (width > 0.0f && height > 0.0f && mRect.width != 0 && mRect.height != 0)
        setScale(width / static_cast<float>(std::abs(mRect.width)),
                 height / static_cast<float>(std::abs(mRect.height)));
}

void CHVSprite::ClearImage()
{
    // Everything but the place, the turn and the colour starts afresh.
    mOrigin = sf::Vector2f();
    mScale = sf::Vector2f(1.0f, 1.0f);
    mTexture = nullptr;
    mRect = Rect16{};
    mImage.Reset();
}

sf::Vector2f CHVSprite::GetSize() const
{
    return sf::Vector2f(static_cast<float>(std::abs(mRect.width)) * std::abs(mScale.x),
                        static_cast<float>(std::abs(mRect.height)) * std::abs(mScale.y));
}

void CHVSprite::SetBlendMode(const sf::BlendMode& mode)
{
    if (mode == sf::BlendAlpha)
        mBlendMode.reset();
    else
        mBlendMode = std::make_unique<sf::BlendMode>(mode);
}

const sf::BlendMode& CHVSprite::GetBlendMode() const
{
    return mBlendMode ? *mBlendMode : sf::BlendAlpha;
}

void CHVSprite::setRotation(float angle)
{
    // fmod keeps the sign, so a negative rest is lifted by a full turn: -450 gives -90, then 270.
    mRotation = static_cast<float>(std::fmod(angle, 360.0f));
    if (mRotation < 0.0f)
        mRotation += 360.0f;
}

void CHVSprite::setTexture(const sf::Texture& texture, bool resetRect)
{
    if (resetRect || (!mTexture && getTextureRect() == sf::IntRect()))
        setTextureRect(
            sf::IntRect(0, 0, static_cast<int>(texture.getSize().x), static_cast<int>(texture.getSize().y)));
    mTexture = &texture;
}

// The offsets tx and ty are chosen so that the origin lands on the position. With origin (8, 8),
// scale 2, a turn of 90 and position (100, 50), they are 116 and 34, and the point (8, 8) goes to
// (116 - 16, 34 + 16), which is (100, 50).
sf::Transform CHVSprite::getTransform() const
{
    // The library's order: scale and turn about the origin, then move.
    const float angle = -mRotation * 3.141592654f / 180.0f;
    const float cosine = std::cos(angle);
    const float sine = std::sin(angle);
    const float sxc = mScale.x * cosine;
    const float syc = mScale.y * cosine;
    const float sxs = mScale.x * sine;
    const float sys = mScale.y * sine;
    const float tx = -mOrigin.x * sxc - mOrigin.y * sys + mPosition.x;
    const float ty = mOrigin.x * sxs - mOrigin.y * syc + mPosition.y;
    return sf::Transform(sxc, sys, tx, -sxs, syc, ty, 0.0f, 0.0f, 1.0f);
}

void CHVSprite::Draw(sf::RenderTarget& target, sf::RenderStates states) const
{
    // The quad's size ignores the rectangle's signs while the texture coordinates below keep them,
    // so a negative width mirrors: left 32 with width -32 reads from 32 back to 0.
    const float width = static_cast<float>(std::abs(mRect.width));
    const float height = static_cast<float>(std::abs(mRect.height));

    float left = 0.0f, top = 0.0f, right = 0.0f, bottom = 0.0f;
    if (mTexture)
    {
        left = static_cast<float>(mRect.left);
        top = static_cast<float>(mRect.top);
        right = left + static_cast<float>(mRect.width);
        bottom = top + static_cast<float>(mRect.height);
        // A smoothed texture would blend in its neighbours at the edges.
        if (mTexture->isSmooth())
        {
            left += 0.5f;
            top += 0.5f;
            right -= 0.5f;
            bottom -= 0.5f;
        }
        // Swapping only the texture coordinates mirrors the picture and leaves the quad where it
        // is.
        if (mFlipX)
            std::swap(left, right);
    }
    else
        CheckGLError(__FILE__, __LINE__);

    const sf::Vertex quad[4] = {
        sf::Vertex(sf::Vector2f(0.0f, 0.0f), mColor, sf::Vector2f(left, top)),
        sf::Vertex(sf::Vector2f(0.0f, height), mColor, sf::Vector2f(left, bottom)),
        sf::Vertex(sf::Vector2f(width, height), mColor, sf::Vector2f(right, bottom)),
        sf::Vertex(sf::Vector2f(width, 0.0f), mColor, sf::Vector2f(right, top)),
    };
    // The sprite's own transform applies first, then the caller's. The texture and the blend mode
    // replace those the caller passed.
    states.transform *= getTransform();
    states.texture = mTexture;
    states.blendMode = GetBlendMode();
    target.draw(quad, 4, sf::Quads, states);
}

void CHVSprite::AddToDigest(CSceneDigest& digest) const
{
    for (const float value : {mPosition.x, mPosition.y, mOrigin.x, mOrigin.y, mScale.x, mScale.y, mRotation})
        digest.Add(value);
    digest.Add(static_cast<int64_t>(mColor.toInteger()));
    // Four 16-bit numbers packed into one. The masks keep a negative number's sign bits out of the
    // fields above it: a top of -1 adds 0xFFFF in its own field only. The left lies uppermost and
    // needs no mask.
    digest.Add(static_cast<int64_t>(mRect.left) << 48 | static_cast<int64_t>(mRect.top & 0xFFFF) << 32 |
               static_cast<int64_t>(mRect.width & 0xFFFF) << 16 |
               static_cast<int64_t>(mRect.height & 0xFFFF));
    digest.Add(static_cast<const void*>(mTexture));
    digest.Add(static_cast<const void*>(mImage.Get()));
    digest.Add(static_cast<int64_t>(mFlipX));
    if (mBlendMode)
        for (const int64_t factor : {static_cast<int64_t>(mBlendMode->colorSrcFactor),
                                     static_cast<int64_t>(mBlendMode->colorDstFactor),
                                     static_cast<int64_t>(mBlendMode->colorEquation),
                                     static_cast<int64_t>(mBlendMode->alphaSrcFactor),
                                     static_cast<int64_t>(mBlendMode->alphaDstFactor),
                                     static_cast<int64_t>(mBlendMode->alphaEquation)})
            digest.Add(factor);
}
