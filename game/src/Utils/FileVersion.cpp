/*
 * Turns one stat result into a comparable FileVersion, with the default, absent version for an
 * empty path or a failed call.
 */
#include "Utils/FileVersion.h"

#include <sys/stat.h>

FileVersion FileVersion::Of(const std::string& path)
{
    struct stat status;
    if (path.empty() || ::stat(path.c_str(), &status) != 0)
        return FileVersion();
    return FromStatus(status);
}

FileVersion FileVersion::FromStatus(const struct stat& status)
{
    constexpr int64_t kNsPerSecond = 1000000000;
    // Seconds are widened to 64 bits before multiplying; 2 s and 5 ns become 2000000005.
    const auto ns = [](const struct timespec& time)
    { return static_cast<int64_t>(time.tv_sec) * kNsPerSecond + static_cast<int64_t>(time.tv_nsec); };
    return FileVersion{true,
                       static_cast<uint64_t>(status.st_dev),
                       static_cast<uint64_t>(status.st_ino),
                       static_cast<uint64_t>(status.st_size),
                       ns(status.st_mtim),
                       ns(status.st_ctim)};
}
