/*
 * Fingerprints a file by its length and content hash, with a default stamp standing for a failed
 * read.
 */
#include "Utils/FileStamp.h"

#include "Utils/FileUtils.h"
#include "Utils/Hash.h"

#include <vector>

FileStamp StampOf(const std::string& path)
{
    std::vector<char> bytes;
    std::string error;
    // Success leaves at least the terminator in the buffer, so the subtraction below cannot wrap;
    // an empty file gets size 0.
    if (!ReadFileToBuffer(path, bytes, error))
        return FileStamp();
    // The buffer ends with a terminating zero of its own.
    return StampOfBytes(bytes.data(), bytes.size() - 1);
}

bool ChangedSince(const std::string& path, const FileStamp& stamp)
{
    if (!stamp.readable)
        return false;
    const FileStamp now = StampOf(path);
    return now.readable && now != stamp;
}

FileStamp StampOfBytes(const char* bytes, size_t size)
{
    return FileStamp{true, size, SuperFastHash64(bytes, size)};
}
