/*
 * Writes bytes to a file that did not exist before, by trying numbered names until the system
 * creates one exclusively. The process id keeps editors running at once apart, and the counter
 * keeps apart the files of one process.
 */
#include "UniqueFile.h"

#include "Utils/AtomicWriteFile.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace
{
std::string Cause(const std::string& path, int error)
{
    return path + ": " + std::strerror(error);
}
} // namespace

bool WriteUniqueFile(const std::filesystem::path& folder, const std::string& name, const std::string& bytes,
                     std::string& path, std::string& error)
{
    // Lives across calls, so each call starts after the last number tried; process 1234 writing
    // "map" twice tries map.1234-0, then map.1234-1.
    static unsigned counter = 0;
    const std::string prefix = (folder / name).string() + "." + std::to_string(::getpid()) + "-";
    for (int attempt = 0; attempt < 100; ++attempt)
    {
        const std::string candidate = prefix + std::to_string(counter++);
        // Exclusive creation: a name some other file already has is skipped.
        const int fd = ::open(candidate.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0)
        {
            if (errno == EEXIST)
                continue;
            error = Cause(candidate, errno);
            return false;
        }
        const bool written = WriteFully(fd, bytes);
        // Saved at once, because close may overwrite errno before the cause of a failed write is
        // reported.
        const int writeError = errno;
        const bool closed = ::close(fd) == 0;
        if (!written || !closed)
        {
            // When the write succeeded, the failure is that of close, and errno still holds its
            // cause.
            error = Cause(candidate, written ? errno : writeError);
            ::unlink(candidate.c_str());
            return false;
        }
        path = candidate;
        return true;
    }
    error = prefix + "*: no free file name";
    return false;
}
