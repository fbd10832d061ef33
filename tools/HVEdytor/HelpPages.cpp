/*
 * Finds help pages on disk and turns links between them into page names. ListHelpPages and
 * ResolveHelpLink both measure paths from FolderBase and strip the extension the same way, so a
 * resolved link can be compared with a listed name. File system errors are taken through error
 * codes and shorten the result instead of throwing.
 */
#include "HelpPages.h"

#include <algorithm>
#include <set>

namespace fs = std::filesystem;

const char* const kHelpFolder = "editor/help/";

namespace
{
const std::string kPageExtension = ".html";

// The name must be longer than the extension, so a file called just ".html" is no page.
bool EndsWithPageExtension(const std::string& name)
{
    return name.size() > kPageExtension.size() &&
           name.compare(name.size() - kPageExtension.size(), kPageExtension.size(), kPageExtension) == 0;
}

std::string WithoutPageExtension(const std::string& name)
{
    return EndsWithPageExtension(name) ? name.substr(0, name.size() - kPageExtension.size()) : name;
}

// The folder as an absolute path without a trailing separator, so paths
// below it relate to it element by element.
fs::path FolderBase(const fs::path& folder)
{
    std::error_code ec;
    fs::path base = fs::absolute(folder, ec).lexically_normal();
    // A normalized "/a/help/" ends in an empty filename; its parent path is "/a/help".
    if (!base.has_filename() && base.has_parent_path())
        base = base.parent_path();
    return base;
}

std::vector<fs::directory_entry> SortedEntries(const fs::path& folder)
{
    std::vector<fs::directory_entry> entries;
    std::error_code ec;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
        entries.push_back(*it);
    // Directory iteration has no set order, so sorting keeps the page list the same from run to
    // run.
    std::sort(entries.begin(), entries.end(),
              [](const fs::directory_entry& a, const fs::directory_entry& b)
              { return a.path().filename() < b.path().filename(); });
    return entries;
}
} // namespace

std::vector<std::string> ListHelpPages(const fs::path& folder)
{
    std::vector<std::string> pages;
    const fs::path base = FolderBase(folder);
    std::vector<fs::path> folders{base};
    // A linked folder that leads back up is walked once.
    std::set<fs::path> walked;
    while (!folders.empty())
    {
        const fs::path current = folders.back();
        folders.pop_back();
        std::error_code ec;
        // The canonical path resolves links, so two routes to one folder give the same key and the
        // second is skipped.
        if (!walked.insert(fs::canonical(current, ec)).second)
            continue;
        for (const fs::directory_entry& entry : SortedEntries(current))
        {
            const std::string name = entry.path().filename().string();
            if (name == ".svn")
                continue;
            if (entry.is_directory(ec))
                folders.push_back(entry.path());
            else if (EndsWithPageExtension(name))
                pages.push_back(WithoutPageExtension(entry.path().lexically_relative(base).generic_string()));
        }
    }
    return pages;
}

std::string ResolveHelpLink(const fs::path& folder, const fs::path& pageFile, const std::string& href)
{
    const fs::path base = FolderBase(folder);
    std::error_code ec;
    const fs::path page = fs::absolute(pageFile, ec).lexically_normal();
    // Joining with an absolute href discards the page's folder, so such a target is judged by its
    // own path.
    const fs::path target = (page.parent_path() / href).lexically_normal();
    const fs::path relative = target.lexically_relative(base);
    // The first element is compared whole. From basics/tiles.html, "../../x.html" becomes
    // "../x.html" and is refused, while a name such as "..x.html" inside the folder passes.
    if (relative.empty() || *relative.begin() == "..")
        return std::string();
    return WithoutPageExtension(relative.generic_string());
}
