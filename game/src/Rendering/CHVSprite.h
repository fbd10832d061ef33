#ifndef CHVSPRITE_H
#define CHVSPRITE_H

#include "resourcemanager/CImage.h"
#include "resourcemanager/ResourceRef.h"

#include <SFML/Graphics/BlendMode.hpp>
#include <SFML/Graphics/Color.hpp>
#include <SFML/Graphics/Rect.hpp>
#include <SFML/Graphics/RenderStates.hpp>
#include <SFML/Graphics/Transform.hpp>
#include <SFML/System/Vector2.hpp>

#include <cstdint>
#include <memory>

class CSceneDigest;

namespace sf
{
class RenderTarget;
class Texture;
} // namespace sf

// The world sprite: one textured quad of its sub-rectangle, mirrored by its
// flip flags, with a size in pixels that scales the sub-rectangle. Without an
// image it shows a 1 by 1 rectangle that its size stretches. It holds the
// image it shows, so unloading the image's name cannot free the texture under
// it. Place, turn, scale and origin work as the library's sprite's do; the
// sprite keeps only those and builds its transform and its quad when asked,
// since a large map holds hundreds of thousands of them and draws a few.
// For the same reason it is no library drawable (whose table pointer each
// would carry) and keeps its rectangle in 16-bit numbers, more than any
// texture the driver takes.
class CHVSprite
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

    // Mirrored horizontally.
    void FlipX(bool flipped) { mFlipX = flipped; }

    void SetBlendMode(const sf::BlendMode& mode);
    const sf::BlendMode& GetBlendMode() const;

    // As the library's sprite.
    void setPosition(float x, float y) { mPosition = sf::Vector2f(x, y); }
    void setPosition(const sf::Vector2f& position) { mPosition = position; }
    const sf::Vector2f& getPosition() const { return mPosition; }
    // Degrees, kept within 0 to 360.
    void setRotation(float angle);
    void rotate(float angle) { setRotation(mRotation + angle); }
    float getRotation() const { return mRotation; }
    void setScale(float x, float y) { mScale = sf::Vector2f(x, y); }
    void setScale(const sf::Vector2f& scale) { mScale = scale; }
    const sf::Vector2f& getScale() const { return mScale; }
    void setOrigin(float x, float y) { mOrigin = sf::Vector2f(x, y); }
    void setOrigin(const sf::Vector2f& origin) { mOrigin = origin; }
    const sf::Vector2f& getOrigin() const { return mOrigin; }
    void setColor(const sf::Color& color) { mColor = color; }
    const sf::Color& getColor() const { return mColor; }
    // With resetRect (or a sprite that never had a texture nor a
    // rectangle), the rectangle becomes the whole texture.
    void setTexture(const sf::Texture& texture, bool resetRect = false);
    const sf::Texture* getTexture() const { return mTexture; }
    // Each number is clamped to what 16 bits hold.
    void setTextureRect(const sf::IntRect& rect);
    sf::IntRect getTextureRect() const
    {
        return sf::IntRect(mRect.left, mRect.top, mRect.width, mRect.height);
    }
    sf::Transform getTransform() const;

    void Draw(sf::RenderTarget& target, sf::RenderStates states = sf::RenderStates::Default) const;
    // Everything Draw reads.
    void AddToDigest(CSceneDigest& digest) const;

private:
    struct Rect16
    {
        int16_t left = 0;
        int16_t top = 0;
        int16_t width = 1;
        int16_t height = 1;
    };

    sf::Vector2f mPosition;
    sf::Vector2f mOrigin;
    sf::Vector2f mScale{1.0f, 1.0f};
    float mRotation = 0.0f;
    sf::Color mColor = sf::Color::White;
    Rect16 mRect;
    const sf::Texture* mTexture = nullptr;
    System::Resource::ResourceRef<System::Resource::CImage> mImage;
    // None for the usual alpha blending.
    std::unique_ptr<sf::BlendMode> mBlendMode;
    bool mFlipX = false;
};

#endif
