#ifndef PHYSICALPALETTEENTRY_H
#define PHYSICALPALETTEENTRY_H

#include <string>

// What the palette needs of a physical template file: its kind and where its
// thumbnail comes from.
struct PhysicalPaletteEntry
{
    enum Picture
    {
        NoPicture,
        AnimationPicture, // first frame of the animation named `picture`
        ImagePicture      // the image file `picture` (path from the working directory)
    };

    std::string type; // the root's "type"
    Picture pictureKind = NoPicture;
    std::string picture;
};

// True for the template kinds the palette offers: items, enemies, lairs,
// doors, hooks, obstacles and walls.
bool IsPaletteTemplateType(const std::string& type);

// Reads the template file (root element "root"). A file that cannot be read
// gives an empty type.
PhysicalPaletteEntry ReadPhysicalPaletteEntry(const std::string& file);

#endif
