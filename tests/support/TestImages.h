#ifndef TESTIMAGES_H
#define TESTIMAGES_H

#include "support/TempFolder.h"

#include <SFML/Graphics/Image.hpp>
#include <SFML/Graphics/Rect.hpp>

#include <algorithm>
#include <cstdint>

#include <string>

namespace TestImages
{
// A PNG of `width` by `height` whose left half is `left` and right half
// `right`, written into the folder; returns its path.
inline std::string WriteHalves(const TempFolder& folder, const std::string& name, unsigned width,
                               unsigned height, const sf::Color& left, const sf::Color& right)
{
    sf::Image image;
    image.create(width, height, left);
    for (unsigned y = 0; y < height; ++y)
        for (unsigned x = width / 2; x < width; ++x)
            image.setPixel(x, y, right);
    const std::string path = folder / name;
    image.saveToFile(path);
    return path;
}

inline std::string WriteSolid(const TempFolder& folder, const std::string& name, unsigned width,
                              unsigned height, const sf::Color& color)
{
    return WriteHalves(folder, name, width, height, color, color);
}

// The smallest rectangle holding every pixel that is not `background`.
inline sf::IntRect PaintedBounds(const sf::Image& image, const sf::Color& background = sf::Color::Black)
{
    int left = INT32_MAX, top = INT32_MAX, right = -1, bottom = -1;
    for (unsigned y = 0; y < image.getSize().y; ++y)
        for (unsigned x = 0; x < image.getSize().x; ++x)
            if (image.getPixel(x, y) != background)
            {
                left = std::min(left, static_cast<int>(x));
                top = std::min(top, static_cast<int>(y));
                right = std::max(right, static_cast<int>(x));
                bottom = std::max(bottom, static_cast<int>(y));
            }
    if (right < 0)
        return sf::IntRect();
    return sf::IntRect(left, top, right - left + 1, bottom - top + 1);
}
} // namespace TestImages

#endif
