#ifndef FILESTAMP_H
#define FILESTAMP_H

#include <cstddef>
#include <cstdint>
#include <string>

// What a file holds at one moment, by its content's length and hash, to tell
// later whether another program changed it. A file touched but not changed
// keeps its stamp; a file that cannot be read has the unreadable one.
struct FileStamp
{
    bool readable = false;
    uint64_t size = 0;
    uint64_t hash = 0;

    bool operator==(const FileStamp&) const = default;
};

FileStamp StampOf(const std::string& path);
// The stamp of a file holding exactly these bytes (ones already read).
FileStamp StampOfBytes(const char* bytes, size_t size);
// Whether the file holds other bytes now than it did when stamped: another
// program changed it. A file gone, or one never stamped, holds nothing that
// writing it would lose.
bool ChangedSince(const std::string& path, const FileStamp& stamp);

#endif
