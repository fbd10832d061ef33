#ifndef ATOMICSAVEIMAGE_H
#define ATOMICSAVEIMAGE_H

#include <string>

namespace sf
{
class Image;
}

// Saves the image to `path` in the format its extension names (".png",
// ".jpg", ".bmp", ".tga") as every file writer does, through AtomicWriteFile:
// the file appears whole or not at all, and an old file of that name stays
// when anything fails. False with the cause when the image cannot be encoded
// or written.
bool AtomicSaveImage(const sf::Image& image, const std::string& path, std::string& cause);

#endif
