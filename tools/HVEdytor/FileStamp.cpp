#include "FileStamp.h"

#include "Utils/FileUtils.h"
#include "Utils/Hash.h"

#include <vector>

FileStamp StampOf(const std::string& path)
{
    std::vector<char> bytes;
    std::string error;
    if (!ReadFileToBuffer(path, bytes, error))
        return FileStamp();
    // The buffer ends with a terminating zero of its own.
    const size_t size = bytes.size() - 1;
    return FileStamp{true, size, SuperFastHash64(bytes.data(), size)};
}
