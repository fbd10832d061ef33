/*
 * Mode 1 passes the captured screen through the shader, mode 2 multiplies an image over the frame.
 * Init must have run for a mode before Draw shows anything in it.
 */
#include "Rendering/PostProcessing/CLight.h"

#include "Rendering/PostProcessing/ScreenCopy.h"
#include "resourcemanager/CResourceManager.h"

#include <SFML/Graphics/RenderWindow.hpp>

namespace pfx
{
namespace effect
{
void CLight::Init(int mode)
{
    if (mode == 1)
        mShader.Load(kShaderFile, "framebuffer");
    else if (mode == 2 && !mSpriteLoaded)
    {
        // Set before the lookup, so an image that was not found is not asked for again at the next
        // Init.
        mSpriteLoaded = true;
        mImage.Reset(System::Resource::CResourceManager::GetSingleton()->GetImage(kImageFile));
        if (mImage)
            mSprite.setTexture(mImage->GetTexture(), true);
    }
}

void CLight::Draw(int mode, sf::RenderWindow& window)
{
    if (mode == 1)
        mShader.DrawScreen(window);
    else if (mode == 2 && mImage)
    {
        FitSpriteToScreen(mSprite, window);
        // Multiplying leaves the frame as it is under white pixels and blackens it under black
        // ones.
        window.draw(mSprite, sf::RenderStates(sf::BlendMultiply));
    }
}
} // namespace effect
} // namespace pfx
