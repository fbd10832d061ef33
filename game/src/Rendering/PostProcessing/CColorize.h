#ifndef CCOLORIZE_H
#define CCOLORIZE_H

#include "Rendering/PostProcessing/CPostFX.h"
#include "Rendering/PostProcessing/PostFXShader.h"

#include <SFML/Graphics/Color.hpp>

namespace pfx
{
namespace effect
{
// Tints the whole screen by a colour: through a shader, or as a tinted copy
// of the screen over it.
class CColorize : public CPostFX
{
public:
    static constexpr const char* kShaderFile = "data/effects/postfx/colorize.sfx";

    explicit CColorize(const sf::Color& color) : mColor(color) {}

    void Init(int mode) override;
    void Draw(int mode, sf::RenderWindow& window) override;

    bool IsShaderLoaded() const { return mShader.IsLoaded(); }

    sf::Color mColor;

private:
    PostFXShader mShader;
};
} // namespace effect
} // namespace pfx

#endif
