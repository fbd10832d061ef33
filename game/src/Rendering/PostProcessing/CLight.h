#ifndef CLIGHT_H
#define CLIGHT_H

#include "Rendering/PostProcessing/CPostFX.h"
#include "Rendering/PostProcessing/PostFXShader.h"
#include "resourcemanager/CImage.h"
#include "resourcemanager/ResourceRef.h"

#include <SFML/Graphics/Sprite.hpp>

namespace pfx
{
namespace effect
{
// Darkens the screen away from its middle: a shader, or the darkening image
// multiplied over the screen.
class CLight : public CPostFX
{
public:
    static constexpr const char* kShaderFile = "data/effects/postfx/darken.sfx";
    static constexpr const char* kImageFile = "data/effects/postfx/darken.png";

    void Init(int mode) override;
    void Draw(int mode, sf::RenderWindow& window) override;

private:
    PostFXShader mShader;
    bool mSpriteLoaded = false;
    sf::Sprite mSprite;
    System::Resource::ResourceRef<System::Resource::CImage> mImage;
};
} // namespace effect
} // namespace pfx

#endif
