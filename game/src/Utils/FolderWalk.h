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

// The folder's entries sorted by name. Links to folders are left out: no
// walk follows them, so a link to a parent folder cannot make a walk go round
// for ever. A folder that cannot be read gives false and one "warning: " line
// naming `operation`.
bool ListFolder(const std::string& path, std::vector<FolderEntry>& entries, const char* operation);

enum class FolderWalkOrder
{
    // A folder's own files as they are listed, its subfolders later (last
    // listed first).
    FilesFirst,
    // Each subfolder's files (in name order, depth first) before the
    // folder's own files.
    SubfoldersFirst
};

// Every file below the folder, ".svn" folders skipped at every level, links
// to folders not followed, so every folder is visited once; paths are the
// folder path, "/" and the names. Unreadable folders are reported and
// skipped.
void WalkFolderTree(const std::string& root, const std::function<void(const std::string&)>& onFile,
                    const char* operation, FolderWalkOrder order = FolderWalkOrder::FilesFirst);

#endif
