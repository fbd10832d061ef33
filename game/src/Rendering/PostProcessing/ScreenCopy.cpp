/*
 * Copies the window into a texture and stretches sprites over the area the current view shows, so
 * an effect can lay the frame back over itself at any view position or zoom.
 */
#include "Rendering/PostProcessing/ScreenCopy.h"

#include <SFML/Graphics/RenderWindow.hpp>
#include <SFML/Graphics/Sprite.hpp>
#include <SFML/Graphics/Texture.hpp>

namespace pfx
{
sf::FloatRect ScreenRect(const sf::RenderTarget& target)
{
    const sf::View& view = target.getView();
    // A view of 800 x 600 centred on (500, 400) starts at (100, 100).
    return sf::FloatRect(view.getCenter() - view.getSize() / 2.0f, view.getSize());
}

void FitSpriteToScreen(sf::Sprite& sprite, const sf::RenderTarget& target)
{
    const sf::FloatRect screen = ScreenRect(target);
    const sf::IntRect rect = sprite.getTextureRect();
    sprite.setOrigin(0.0f, 0.0f);
    sprite.setRotation(0.0f);
    sprite.setPosition(screen.left, screen.top);
    // An empty texture rectangle would divide by zero; the sprite then keeps its old scale.
    if (rect.width != 0 && rect.height != 0)
        sprite.setScale(screen.width / static_cast<float>(rect.width),
                        screen.height / static_cast<float>(rect.height));
}

// Callers share the texture: the next call overwrites what an earlier reference shows.
const sf::Texture& CaptureScreen(sf::RenderWindow& window)
{
    // Lives as long as the process, like the window it copies.
    static sf::Texture* screen = new sf::Texture();
    const sf::Vector2u size = window.getSize();
    // The copy has to fit the texture, so it is created anew, but only when the window's size
    // changed.
    if (screen->getSize() != size)
        screen->create(size.x, size.y);
    screen->setSmooth(false);
    screen->update(window);
    return *screen;
}
} // namespace pfx
