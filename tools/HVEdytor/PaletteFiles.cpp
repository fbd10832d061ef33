/*
 * Gathers the files below a list of folders, then groups them for the palette by the folder names
 * and extensions in their paths. SortPaletteFiles keeps the order of the list it is given within
 * each group.
 */
#include "PaletteFiles.h"

#include "Utils/FolderWalk.h"

namespace
{
bool Contains(const std::string& text, const char* part)
{
    return text.find(part) != std::string::npos;
}
} // namespace

void CollectDataFiles(std::vector<std::string>& folders, std::vector<std::string>& files)
{
    while (!folders.empty())
    {
        // Copied, because pop_back destroys the element that back refers to.
        const std::string folder = folders.back();
        folders.pop_back();
        WalkFolderTree(
            folder, [&files](const std::string& path) { files.push_back(path); }, "CollectDataFiles",
            FolderWalkOrder::SubfoldersFirst);
    }
}

PaletteFiles SortPaletteFiles(const std::string& folder, const std::vector<std::string>& files)
{
    PaletteFiles sorted;
    const std::string prefix = folder + "/";
    for (const std::string& path : files)
    {
        if (path.compare(0, prefix.size(), prefix) != 0)
            continue;
        const std::string relative = path.substr(prefix.size());
        if (Contains(path, "/old/"))
            continue;
        if (Contains(path, ".xml"))
        {
            // Tested before the template folders: with the folder "data", data/maps/items/a.xml is
            // left out, while data/items/a.xml is kept as items/a.xml.
            if (Contains(path, "/maps/"))
                continue;
            if (Contains(path, "/physicals/") || Contains(path, "/items/"))
                sorted.physicals.push_back(relative);
        }
        else if (Contains(path, ".png"))
        {
            if (Contains(path, "/doodahs/"))
                sorted.doodahs.push_back(relative);
            else if (Contains(path, "/themes/"))
                sorted.tiles.push_back(relative);
        }
    }
    return sorted;
}
