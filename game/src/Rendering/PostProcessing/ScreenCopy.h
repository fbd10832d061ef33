#ifndef SCREENCOPY_H
#define SCREENCOPY_H

#include <SFML/Graphics/Rect.hpp>

namespace sf
{
class RenderTarget;
class RenderWindow;
class Sprite;
class Texture;
} // namespace sf

namespace pfx
{
// The world rectangle the target's current view shows: the whole window.
sf::FloatRect ScreenRect(const sf::RenderTarget& target);
// Stretches the sprite over the whole window in the target's current view.
// A copy of the window is upright already, so nothing is flipped.
void FitSpriteToScreen(sf::Sprite& sprite, const sf::RenderTarget& target);
// The window's current frame, copied into one process-wide texture (not
// smoothed).
const sf::Texture& CaptureScreen(sf::RenderWindow& window);
} // namespace pfx

#endif
