#ifndef FILESTAMP_H
#define FILESTAMP_H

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

#endif
