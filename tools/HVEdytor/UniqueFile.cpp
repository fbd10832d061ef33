#include "UniqueFile.h"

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

bool WriteAll(int fd, const std::string& bytes)
{
    const char* data = bytes.data();
    std::string::size_type left = bytes.size();
    while (left > 0)
    {
        const ssize_t written = ::write(fd, data, left);
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return false;
        data += written;
        left -= static_cast<std::string::size_type>(written);
    }
    return true;
}
} // namespace

bool WriteUniqueFile(const std::filesystem::path& folder, const std::string& name, const std::string& bytes,
                     std::string& path, std::string& error)
{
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
        const bool written = WriteAll(fd, bytes);
        const int writeError = errno;
        const bool closed = ::close(fd) == 0;
        if (!written || !closed)
        {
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
