#ifndef HELPPAGES_H
#define HELPPAGES_H

#include <filesystem>
#include <string>
#include <vector>

// The folder of the editor's help pages.
extern const char* const kHelpFolder;

// The names of the ".html" pages below the folder: each page's path relative
// to the folder, "/"-separated, without ".html" ("intro", "basics/tiles").
// Folders are walked last in, first out, each folder's entries in name order
// and ".svn" left out, so a folder's own pages come before those of its
// subfolders. A missing folder gives no pages.
std::vector<std::string> ListHelpPages(const std::filesystem::path& folder);

// Where a link in a help page leads: the link's target taken from the page's
// folder, its ".." resolved, as a path relative to the help folder, without
// ".html" ("../intro.html" from basics/tiles leads to "intro"). Empty when
// the target lies outside the help folder.
std::string ResolveHelpLink(const std::filesystem::path& folder, const std::filesystem::path& pageFile,
                            const std::string& href);

#endif
