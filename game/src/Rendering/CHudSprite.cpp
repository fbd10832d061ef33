/*
 * Draws a library sprite in screen space, cut by an optional plane and an optional scissor
 * rectangle. Draw sets up the clipping before the sprite and ends it afterwards, and AddToDigest
 * reports the state Draw uses.
 */
#include "Rendering/CHudSprite.h"

#include "Rendering/CSceneDigest.h"
#include "Rendering/ScreenSpaceScope.h"

#include <SFML/Graphics/RenderTarget.hpp>

void CHudSprite::Draw(sf::RenderTarget* target)
{
    if (!target)
        return;
    ScreenSpaceScope screen;
    if (mClipPlaneEnabled)
        EnableClipPlane(*target, mClipPlane);
    if (mScissorEnabled)
        EnableScissor(*target, mScissorRect);
    target->draw(mSprite);
    // Runs whether or not clipping was on, so that none carries over to what is drawn next.
    DisableClipping(*target);
}

void CHudSprite::SetImage(System::Resource::CImage* image)
{
    if (!image)
        return;
    mImage.Reset(image);
    mSprite.setTexture(image->GetTexture(), true);
}

void CHudSprite::SetClipRect(float left, float top, float right, float bottom)
{
    mScissorEnabled = true;
    mScissorRect = ClipRectToScissor(left, top, right, bottom);
}

namespace
{
void AddTransform(CSceneDigest& digest, const sf::Transform& transform)
{
    const float* matrix = transform.getMatrix();
    digest.AddBytes(matrix, 16 * sizeof(float));
}
} // namespace

bool CHudSprite::AddToDigest(CSceneDigest& digest) const
{
    digest.Add(static_cast<const void*>(mSprite.getTexture()));
    const sf::IntRect rect = mSprite.getTextureRect();
    for (const int value : {rect.left, rect.top, rect.width, rect.height})
        digest.Add(static_cast<int64_t>(value));
    digest.Add(static_cast<int64_t>(mSprite.getColor().toInteger()));
    AddTransform(digest, mSprite.getTransform());
    // Both flags in one number: the plane alone gives 1, the scissor alone 2, both 3. The plane
    // and rectangle below count even while switched off.
    digest.Add(static_cast<int64_t>(mClipPlaneEnabled) | static_cast<int64_t>(mScissorEnabled) << 1);
    digest.AddBytes(mClipPlane, sizeof mClipPlane);
    for (const int32_t value : {mScissorRect.x, mScissorRect.y, mScissorRect.width, mScissorRect.height})
        digest.Add(static_cast<int64_t>(value));
    return true;
}
