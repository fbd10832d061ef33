#ifndef FOLDERWALK_H
#define FOLDERWALK_H

#include <functional>
#include <string>
#include <vector>

struct FolderEntry
{
    std::string name;
    bool folder = false;
};

// The folder's entries sorted by name. A folder that cannot be read gives
// false and one "warning: " line naming `operation`.
bool ListFolder(const std::string& path, std::vector<FolderEntry>& entries, const char* operation);

// Every file below the folder, depth first (a folder's own files before those
// of its subfolders), ".svn" folders skipped at every level; paths are the
// folder path, "/" and the names. Unreadable folders are reported and skipped.
void WalkFolderTree(const std::string& root, const std::function<void(const std::string&)>& onFile,
                    const char* operation);

#endif
