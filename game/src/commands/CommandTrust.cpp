#include "commands/CommandTrust.h"

#include "Utils/FileUtils.h"

#include <algorithm>
#include <filesystem>
#include <iterator>

namespace
{
// A zero byte ends a path for the file system, whatever follows it.
const std::string kDriveOrEnd(":\0", 2);
const std::string kFolderDriveOrEnd("/\\:\0", 4);
// The folders of the working directory the program reads its data from.
const char* const kDataFolders[] = {"data", "editor"};
} // namespace

ECommandTrust LessTrusted(ECommandTrust a, ECommandTrust b)
{
    return static_cast<int>(a) > static_cast<int>(b) ? a : b;
}

bool IsContainedPath(const std::string& path)
{
    if (path.empty() || path[0] == '/' || path[0] == '\\' ||
        path.find_first_of(kDriveOrEnd) != std::string::npos)
        return false;
    size_t start = 0;
    while (start <= path.size())
    {
        size_t end = path.find_first_of("/\\", start);
        if (end == std::string::npos)
            end = path.size();
        if (path.compare(start, end - start, "..") == 0)
            return false;
        start = end + 1;
    }
    // The text stays inside; a symbolic link on the way may not.
    namespace fs = std::filesystem;
    std::error_code ec;
    const fs::path root = fs::weakly_canonical(fs::current_path(ec), ec);
    if (ec)
        return false;
    const fs::path resolved = fs::weakly_canonical(root / path, ec);
    if (ec)
        return false;
    if (IsPathWithin(root, resolved))
        return true;
    // A data folder of the working directory that is itself a link (the
    // data installed elsewhere) is part of the tree as it was set up; a link
    // further down that leads out of it is not, nor is any other link.
    const fs::path first = *fs::path(path).begin();
    if (std::find(std::begin(kDataFolders), std::end(kDataFolders), first.string()) == std::end(kDataFolders))
        return false;
    const fs::path top = root / first;
    if (!fs::is_symlink(top, ec))
        return false;
    const fs::path installed = fs::weakly_canonical(top, ec);
    return !ec && IsPathWithin(installed, resolved);
}

bool IsBareName(const std::string& name)
{
    return !name.empty() && name != "." && name != ".." &&
           name.find_first_of(kFolderDriveOrEnd) == std::string::npos;
}

bool IsPlainToken(const std::wstring& text)
{
    return text.find_first_of(L"\"\n\r") == std::wstring::npos;
}
