#ifndef FILEVERSION_H
#define FILEVERSION_H

#include <compare>
#include <cstdint>
#include <string>

struct stat;

// The file system's record of a file at one moment, taken with one status
// call: whatever changes the file (a write in place, another file renamed
// over it, a link led elsewhere) moves its size, its modification time to
// the nanosecond, its device and inode, or at least its status change time,
// which every write moves and no program can set back (a tool that puts the
// modification time back after a write of the same size hides it from the
// rest). A path that names no file has the absent version.
struct FileVersion
{
    bool exists = false;
    uint64_t device = 0;
    uint64_t inode = 0;
    uint64_t size = 0;
    int64_t modifiedNs = 0;
    int64_t changedNs = 0;

    auto operator<=>(const FileVersion&) const = default;

    // Links followed, as a reader of the path follows them.
    static FileVersion Of(const std::string& path);
    // The version a status call gave.
    static FileVersion FromStatus(const struct stat& status);

    // Whether the file as it is now (this version) is not the one a copy
    // was read from at `read`: changed, replaced, or put where there was
    // none. A file that is gone does not take away the copy read from it: a
    // checkout that replaces files by deleting and writing them leaves a
    // moment without the file, which must not blank what was read.
    bool Replaces(const FileVersion& read) const { return exists && *this != read; }
};

#endif
