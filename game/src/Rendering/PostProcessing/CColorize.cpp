/*
 * Mode 1 redraws the captured screen through the shader, mode 2 draws a tinted copy of it; other
 * modes draw nothing.
 */
#include "Rendering/PostProcessing/CColorize.h"

#include "Rendering/PostProcessing/ScreenCopy.h"

#include <SFML/Graphics/RenderWindow.hpp>
#include <SFML/Graphics/Sprite.hpp>

namespace pfx
{
namespace effect
{
void CColorize::Init(int mode)
{
    if (mode == 1)
        mShader.Load(kShaderFile, "framebuffer");
}

void CColorize::Draw(int mode, sf::RenderWindow& window)
{
    if (mode == 1)
    {
        if (!mShader.IsLoaded())
            return;
        // Channels are scaled to 0 to 1, so 200 goes in as about 0.784. The alpha is not passed.
        mShader.Get().setUniform("color",
                                 sf::Glsl::Vec3(mColor.r / 255.0f, mColor.g / 255.0f, mColor.b / 255.0f));
        mShader.DrawScreen(window);
    }
    else if (mode == 2)
    {
        sf::Sprite sprite(CaptureScreen(window));
        FitSpriteToScreen(sprite, window);
        sprite.setColor(mColor);
        // Without blending the tinted copy replaces the frame instead of mixing with it.
        window.draw(sprite, sf::RenderStates(sf::BlendNone));
    }
}
} // namespace effect
} // namespace pfx
