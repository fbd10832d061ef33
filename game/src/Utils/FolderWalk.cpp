/*
 * Lists one folder through std::filesystem and walks a whole tree by repeating that listing. Both
 * walk orders go through ListFolder, so the sorting, the handling of links and the warning on
 * failure are the same in each. FilesFirst runs on a stack of pending paths, while SubfoldersFirst
 * recurses.
 */
#include "Utils/FolderWalk.h"

#include "Utils/Diagnostics.h"

#include <algorithm>
#include <filesystem>

namespace fs = std::filesystem;

bool ListFolder(const std::string& path, std::vector<FolderEntry>& entries, const char* operation)
{
    entries.clear();
    std::error_code ec;
    fs::directory_iterator it(path, ec);
    for (; !ec && it != fs::directory_iterator(); it.increment(ec))
    {
        std::error_code typeError;
        const bool folder = it->is_directory(typeError);
        // is_directory follows links, so a linked folder needs this second test; a link to a file
        // is kept as a file.
        if (folder && it->is_symlink(typeError))
            continue;
        entries.push_back({it->path().filename().string(), folder});
    }
    // The error may come midway, so the partial list is dropped: a false result comes with an
    // empty vector.
    if (ec)
    {
        Diagnostics::Printf("warning: %s: cannot read folder %s: %s\n", operation, path.c_str(),
                            ec.message().c_str());
        entries.clear();
        return false;
    }
    std::sort(entries.begin(), entries.end(),
              [](const FolderEntry& a, const FolderEntry& b) { return a.name < b.name; });
    return true;
}

namespace
{
void WalkSubfoldersFirst(const std::string& folder, const std::function<void(const std::string&)>& onFile,
                         const char* operation)
{
    // Local to each level, as the recursion runs while this list is still being iterated.
    std::vector<FolderEntry> entries;
    if (!ListFolder(folder, entries, operation))
        return;
    for (const FolderEntry& entry : entries)
        if (entry.folder && entry.name != ".svn")
            WalkSubfoldersFirst(folder + "/" + entry.name, onFile, operation);
    for (const FolderEntry& entry : entries)
        if (!entry.folder)
            onFile(folder + "/" + entry.name);
}
} // namespace

void WalkFolderTree(const std::string& root, const std::function<void(const std::string&)>& onFile,
                    const char* operation, FolderWalkOrder order)
{
    if (order == FolderWalkOrder::SubfoldersFirst)
    {
        WalkSubfoldersFirst(root, onFile, operation);
        return;
    }
    std::vector<std::string> folders{root};
    std::vector<FolderEntry> entries;
    while (!folders.empty())
    {
        // Copied, since pop_back destroys the string and the path is still needed below.
        const std::string folder = folders.back();
        folders.pop_back();
        if (!ListFolder(folder, entries, operation))
            continue;
        for (const FolderEntry& entry : entries)
        {
            if (entry.name == ".svn")
                continue;
            const std::string path = folder + "/" + entry.name;
            if (entry.folder)
                folders.push_back(path);
            else
                onFile(path);
        }
    }
}
