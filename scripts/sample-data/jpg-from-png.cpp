// Re-encodes a PNG as JPEG through the multimedia library: the sample data's
// pictures are drawn as PNG, but a few screens name JPEG files.
#include <SFML/Graphics/Image.hpp>

#include <cstdio>

int main(int argc, char** argv)
{
    if (argc != 3)
    {
        std::fprintf(stderr, "usage: jpg-from-png in.png out.jpg\n");
        return 2;
    }
    sf::Image image;
    if (!image.loadFromFile(argv[1]) || !image.saveToFile(argv[2]))
        return 1;
    return 0;
}
