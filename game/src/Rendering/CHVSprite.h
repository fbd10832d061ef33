#ifndef CHVSPRITE_H
#define CHVSPRITE_H

#include "resourcemanager/CImage.h"
#include "resourcemanager/ResourceRef.h"

#include <SFML/Graphics/BlendMode.hpp>
#include <SFML/Graphics/Sprite.hpp>

// The world sprite: a library sprite drawn as one textured quad of its
// sub-rectangle, mirrored by its flip flags, with a size in pixels that scales
// the sub-rectangle. Without an image it shows a 1 by 1 rectangle that its
// size stretches. It holds the image it shows, so unloading the image's name
// cannot free the texture under it.
class CHVSprite : public sf::Sprite
{
public:
    CHVSprite();

    // Shows the image; the sub-rectangle becomes the whole image only when
    // the sprite had no image before. Null changes nothing.
    void SetImage(System::Resource::CImage* image);
    System::Resource::CImage* GetImage() const { return mImage.Get(); }
    // Back to no image (the plain rectangle); place, turn and colour stay.
    void ClearImage();

    // Scales the sub-rectangle to that size in pixels.
    void SetSize(float width, float height);
    sf::Vector2f GetSize() const;

    void FlipX(bool flipped) { mFlipX = flipped; }
    void FlipY(bool flipped) { mFlipY = flipped; }
    bool IsFlippedX() const { return mFlipX; }
    bool IsFlippedY() const { return mFlipY; }

    void SetBlendMode(const sf::BlendMode& mode) { mBlendMode = mode; }
    const sf::BlendMode& GetBlendMode() const { return mBlendMode; }

private:
    void draw(sf::RenderTarget& target, sf::RenderStates states) const override;

    System::Resource::ResourceRef<System::Resource::CImage> mImage;
    bool mFlipX = false;
    bool mFlipY = false;
    sf::BlendMode mBlendMode = sf::BlendAlpha;
};

#endif
