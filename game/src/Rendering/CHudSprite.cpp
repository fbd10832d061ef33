#include "Rendering/CHudSprite.h"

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
