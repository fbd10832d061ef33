#include "Rendering/CHVSprite.h"

#include "Rendering/CheckGLError.h"

#include <SFML/Graphics/RenderTarget.hpp>
#include <SFML/Graphics/Vertex.hpp>

#include <cmath>
#include <utility>

CHVSprite::CHVSprite()
{
    setTextureRect(sf::IntRect(0, 0, 1, 1));
}

void CHVSprite::SetImage(System::Resource::CImage* image)
{
    if (!image)
        return;
    const bool hadImage = getTexture() != nullptr;
    mImage.Reset(image);
    setTexture(image->GetTexture(), !hadImage);
}

void CHVSprite::SetSize(float width, float height)
{
    const sf::IntRect rect = getTextureRect();
    if (width > 0.0f && height > 0.0f && rect.width != 0 && rect.height != 0)
        setScale(width / static_cast<float>(std::abs(rect.width)),
                 height / static_cast<float>(std::abs(rect.height)));
}

void CHVSprite::ClearImage()
{
    const sf::Vector2f position = getPosition();
    const float rotation = getRotation();
    const sf::Color color = getColor();
    // The library's sprite cannot let go of its texture otherwise.
    static_cast<sf::Sprite&>(*this) = sf::Sprite();
    setTextureRect(sf::IntRect(0, 0, 1, 1));
    setPosition(position);
    setRotation(rotation);
    setColor(color);
    mImage.Reset();
}

sf::Vector2f CHVSprite::GetSize() const
{
    const sf::IntRect rect = getTextureRect();
    return sf::Vector2f(static_cast<float>(std::abs(rect.width)) * std::abs(getScale().x),
                        static_cast<float>(std::abs(rect.height)) * std::abs(getScale().y));
}

void CHVSprite::draw(sf::RenderTarget& target, sf::RenderStates states) const
{
    const sf::IntRect rect = getTextureRect();
    const float width = static_cast<float>(std::abs(rect.width));
    const float height = static_cast<float>(std::abs(rect.height));
    const sf::Texture* texture = getTexture();

    float left = 0.0f, top = 0.0f, right = 0.0f, bottom = 0.0f;
    if (texture)
    {
        left = static_cast<float>(rect.left);
        top = static_cast<float>(rect.top);
        right = left + static_cast<float>(rect.width);
        bottom = top + static_cast<float>(rect.height);
        // A smoothed texture would blend in its neighbours at the edges.
        if (texture->isSmooth())
        {
            left += 0.5f;
            top += 0.5f;
            right -= 0.5f;
            bottom -= 0.5f;
        }
        if (mFlipX)
            std::swap(left, right);
        if (mFlipY)
            std::swap(top, bottom);
    }
    else
        CheckGLError(__FILE__, __LINE__);

    const sf::Color color = getColor();
    const sf::Vertex quad[4] = {
        sf::Vertex(sf::Vector2f(0.0f, 0.0f), color, sf::Vector2f(left, top)),
        sf::Vertex(sf::Vector2f(0.0f, height), color, sf::Vector2f(left, bottom)),
        sf::Vertex(sf::Vector2f(width, height), color, sf::Vector2f(right, bottom)),
        sf::Vertex(sf::Vector2f(width, 0.0f), color, sf::Vector2f(right, top)),
    };
    states.transform *= getTransform();
    states.texture = texture;
    states.blendMode = mBlendMode;
    target.draw(quad, 4, sf::Quads, states);
}
