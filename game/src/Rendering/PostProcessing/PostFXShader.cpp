/*
 * Loads a fragment shader and redraws the window's own picture through it. DrawScreen does nothing
 * until Load has succeeded.
 */
#include "Rendering/PostProcessing/PostFXShader.h"

#include "Rendering/PostProcessing/ScreenCopy.h"

#include <SFML/Graphics/RenderWindow.hpp>
#include <SFML/Graphics/Sprite.hpp>

namespace pfx
{
bool PostFXShader::Load(const std::string& fileName, const char* frameUniform)
{
    // The object exists after a failed load too, so a file that did not load is not tried again.
    if (mShader)
        return mLoaded;
    mShader = std::make_unique<sf::Shader>();
    mLoaded = mShader->loadFromFile(fileName, sf::Shader::Fragment);
    // CurrentTexture stands for the texture of whatever is being drawn, so setting it once is
    // enough.
    if (mLoaded)
        mShader->setUniform(frameUniform, sf::Shader::CurrentTexture);
    return mLoaded;
}

void PostFXShader::DrawScreen(sf::RenderWindow& window)
{
    if (!mLoaded)
        return;
    const sf::Texture& frame = CaptureScreen(window);
    sf::Sprite sprite(frame);
    FitSpriteToScreen(sprite, window);
    sf::RenderStates states(sf::BlendNone);
    states.shader = mShader.get();
    window.draw(sprite, states);
}
} // namespace pfx
