#ifndef BOLTPICTURE_H
#define BOLTPICTURE_H

#include <SFML/Graphics/Image.hpp>
#include <SFML/Graphics/Rect.hpp>
#include <SFML/System/Vector2.hpp>

#include <algorithm>
#include <cmath>

// The sample bolt's picture as the window shows it: a pale head, a brown
// shaft and red fletching.
namespace BoltPicture
{
inline bool IsHead(const sf::Color& c)
{
    return c.r >= 150 && c.g >= 150 && c.b >= 170 && c.b >= c.r;
}

inline bool IsFletching(const sf::Color& c)
{
    return c.r >= 150 && c.g <= 90 && c.b <= 90;
}

// Where the bolt drawn in the square of the image points: from the middle
// of its fletching to the middle of its head, in window pixels (y down);
// (0, 0) when the square shows no head or no fletching.
inline sf::Vector2f Heading(const sf::Image& image, const sf::IntRect& square)
{
    sf::Vector2f head, tail;
    int heads = 0, tails = 0;
    const int right = std::min(square.left + square.width, static_cast<int>(image.getSize().x));
    const int bottom = std::min(square.top + square.height, static_cast<int>(image.getSize().y));
    for (int y = std::max(square.top, 0); y < bottom; ++y)
        for (int x = std::max(square.left, 0); x < right; ++x)
        {
            const sf::Color c = image.getPixel(static_cast<unsigned>(x), static_cast<unsigned>(y));
            const sf::Vector2f at(static_cast<float>(x), static_cast<float>(y));
            if (IsHead(c))
            {
                head += at;
                ++heads;
            }
            else if (IsFletching(c))
            {
                tail += at;
                ++tails;
            }
        }
    if (heads == 0 || tails == 0)
        return sf::Vector2f();
    return head / static_cast<float>(heads) - tail / static_cast<float>(tails);
}

// Degrees between two directions; 180 when either is (0, 0).
inline float AngleBetween(const sf::Vector2f& a, const sf::Vector2f& b)
{
    const float lengths = std::hypot(a.x, a.y) * std::hypot(b.x, b.y);
    if (lengths <= 0.0f)
        return 180.0f;
    const float cosine = std::clamp((a.x * b.x + a.y * b.y) / lengths, -1.0f, 1.0f);
    return std::acos(cosine) * 180.0f / 3.14159265f;
}
} // namespace BoltPicture

#endif
