#include "Rendering/PostProcessing/CHole.h"

#include "Rendering/CCamera.h"
#include "Rendering/ScreenSpaceScope.h"
#include "resourcemanager/CResourceManager.h"

#include <SFML/Graphics/RenderWindow.hpp>

namespace pfx
{
namespace effect
{
void CHole::Draw(int mode, sf::RenderWindow& window)
{
    if ((mode != 1 && mode != 2) || mElapsed <= mDelay)
        return;
    const sf::IntRect rect = mSprite.mSprite.getTextureRect();
    if (mCoversScreen && rect.width > 0 && rect.height > 0)
    {
        // The sprite is drawn in screen space, whose size is the view's at
        // zoom 1 (the video mode), not the window's.
        ScreenSpaceScope screen;
        const sf::Vector2f size = CCamera::GetSingleton()->GetView().getSize();
        mSprite.mSprite.setPosition(0.0f, 0.0f);
        mSprite.mSprite.setScale(size.x / static_cast<float>(rect.width),
                                 size.y / static_cast<float>(rect.height));
    }
    mSprite.Draw(&window);
}

bool CHole::TakeStandardImage()
{
    if (mSprite.GetImage())
        return true;
    System::Resource::CImage* image =
        System::Resource::CResourceManager::GetSingleton()->GetImage(kImageFile);
    if (!image)
        return false;
    mSprite.SetImage(image);
    mCoversScreen = true;
    return true;
}
} // namespace effect
} // namespace pfx
