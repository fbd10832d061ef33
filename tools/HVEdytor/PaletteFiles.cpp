#include "PaletteFiles.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

namespace
{
struct FolderEntry
{
    std::string name;
    bool isFolder = false;
};

std::vector<FolderEntry> ListFolder(const std::string& folder)
{
    namespace fs = std::filesystem;
    std::vector<FolderEntry> entries;
    std::error_code error;
    fs::directory_iterator it(fs::path(folder), error);
    const fs::directory_iterator end;
    while (!error && it != end)
    {
        std::string name = it->path().filename().string();
        if (name != ".svn")
        {
            std::error_code typeError;
            const bool isFolder = fs::is_directory(fs::path(folder + "/" + name), typeError);
            entries.push_back({std::move(name), isFolder});
        }
        it.increment(error);
    }
    std::sort(entries.begin(), entries.end(),
              [](const FolderEntry& a, const FolderEntry& b) { return a.name < b.name; });
    return entries;
}

bool Contains(const std::string& text, const char* part)
{
    return text.find(part) != std::string::npos;
}
} // namespace

void CollectDataFiles(std::vector<std::string>& folders, std::vector<std::string>& files)
{
    while (!folders.empty())
    {
        const std::string folder = folders.back();
        folders.pop_back();
        const std::vector<FolderEntry> entries = ListFolder(folder);
        for (const FolderEntry& entry : entries)
        {
            if (!entry.isFolder)
                continue;
            folders.push_back(folder + "/" + entry.name);
            CollectDataFiles(folders, files);
        }
        for (const FolderEntry& entry : entries)
        {
            if (!entry.isFolder)
                files.push_back(folder + "/" + entry.name);
        }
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
