#ifndef PALETTEFILES_H
#define PALETTEFILES_H

#include <string>
#include <vector>

// The data files that the palette trees show, each as a path relative to the
// data folder (for example maps/themes/forest/grass.png), in listing order.
struct PaletteFiles
{
    std::vector<std::string> tiles;
    std::vector<std::string> doodahs;
    std::vector<std::string> physicals;
};

// Lists the files below the folders (a last-in first-out list, drained): the
// files of a subfolder come before those of its parent; ".svn" folders are
// skipped and links to folders are not followed, so every folder is visited
// once. Each folder's entries are taken in name order, so the result is
// the same on every machine. A folder that cannot be read lists nothing.
void CollectDataFiles(std::vector<std::string>& folders, std::vector<std::string>& files);

// Sorts the files found below the folder into tile images, doodah images and
// physical template files; everything else (maps, files below "old" folders,
// other data) is left out.
PaletteFiles SortPaletteFiles(const std::string& folder, const std::vector<std::string>& files);

#endif
