#ifndef FILEVERSION_H
#define FILEVERSION_H

#include <cstdint>
#include <string>

namespace System
{
namespace Resource
{
// The file system's record of a file at one moment, taken with one status
// call: whatever changes the file (a write in place, another file renamed
// over it, a link led elsewhere) moves its size, its modification time to
// the nanosecond, or its device and inode. A path that names no file has
// the absent version.
struct FileVersion
{
    bool exists = false;
    uint64_t device = 0;
    uint64_t inode = 0;
    uint64_t size = 0;
    int64_t modifiedNs = 0;

    bool operator==(const FileVersion&) const = default;

    // Links followed, as a reader of the path follows them.
    static FileVersion Of(const std::string& path);
};
} // namespace Resource
} // namespace System

#endif
