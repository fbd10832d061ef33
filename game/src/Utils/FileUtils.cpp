/*
 * Reads whole files into memory and compares paths, reporting failure through return values and
 * error texts. IsSameFile resolves both names through ResolvedFile before comparing them.
 * IsPathWithin compares the elements exactly as given and does not consult the disk.
 */
#include "Utils/FileUtils.h"

#include "Utils/StringUtils.h"

#include <cstdint>
#include <filesystem>
#include <fstream>

namespace
{
// Upper bound of a file read in one piece; anything larger is not a data file
// of this engine, and its size would be an allocation nobody can satisfy.
constexpr std::uintmax_t kMaxFileSize = 512u * 1024u * 1024u;
} // namespace

bool IsRegularFile(const std::string& path)
{
    std::error_code ec;
    return !path.empty() && std::filesystem::is_regular_file(path, ec) && !ec;
}

bool ReadFileToBuffer(const std::string& path, std::vector<char>& buffer, std::string& error)
{
    namespace fs = std::filesystem;
    buffer.clear();
    std::error_code ec;
    const fs::file_status status =
        path.empty() ? fs::file_status(fs::file_type::not_found) : fs::status(path, ec);
    if (ec || !fs::exists(status))
    {
        error = "cannot open file " + path;
        return false;
    }
    // Checked before the open, because opening a FIFO can block until a writer appears.
    if (!fs::is_regular_file(status))
    {
        error = "not a regular file: " + path;
        return false;
    }
    const std::uintmax_t size = fs::file_size(path, ec);
    if (ec || size > kMaxFileSize)
    {
        error = "cannot read the size of file " + path;
        return false;
    }
    std::ifstream file(path, std::ios::in | std::ios::binary);
    if (!file.is_open())
    {
        error = "cannot open file " + path;
        return false;
    }
    // The size limit keeps this allocation bounded; a 3-byte file gets 4 bytes, an empty one just
    // the zero.
    buffer.assign(static_cast<size_t>(size) + 1, '\0');
    // A file that shrank since its size was taken sets the fail state here, so a partial read is
    // never returned as content.
    if (size > 0 && !file.read(buffer.data(), static_cast<std::streamsize>(size)))
    {
        error = "cannot read file " + path;
        buffer.clear();
        return false;
    }
    return true;
}

bool IsPathWithin(const std::filesystem::path& base, const std::filesystem::path& target)
{
    auto b = base.begin();
    auto t = target.begin();
    for (; b != base.end(); ++b, ++t)
    {
        // A base of "/a/b/" ends in an empty element, which would otherwise be compared with "c"
        // in "/a/b/c" and fail. Whole elements are compared, so "/a/b" does not contain "/a/bc".
        if (b->empty() && std::next(b) == base.end())
            break; // a trailing separator of the base
        if (t == target.end() || *b != *t)
            return false;
    }
    return true;
}

std::string ResolvedFile(const std::string& path)
{
    if (path.empty())
        return std::string();
    std::error_code ec;
    const std::filesystem::path file =
        std::filesystem::weakly_canonical(std::filesystem::absolute(path, ec), ec);
    return ec ? std::string() : file.string();
}

bool IsSameFile(const std::string& first, const std::string& second)
{
    if (first.empty() || second.empty())
        return false;
    const std::string a = ResolvedFile(first);
    const std::string b = ResolvedFile(second);
    // Without a resolved form for both, only identical spelling counts as the same file.
    if (a.empty() || b.empty())
        return first == second;
    return a == b;
}
