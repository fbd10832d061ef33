#include "Utils/AtomicWriteFile.h"

#include <array>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <streambuf>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace
{
// A buffered, seekable output stream over a descriptor that remembers the
// first error, so the cause of a failed write is the system's own.
class DescriptorBuffer : public std::streambuf
{
public:
    explicit DescriptorBuffer(int fd) : mFd(fd) { setp(mBuffer.data(), mBuffer.data() + mBuffer.size()); }

    // The first error met, 0 when none.
    int Error() const { return mError; }

protected:
    int_type overflow(int_type ch) override
    {
        if (!Drain())
            return traits_type::eof();
        if (!traits_type::eq_int_type(ch, traits_type::eof()))
        {
            *pptr() = traits_type::to_char_type(ch);
            pbump(1);
        }
        return traits_type::not_eof(ch);
    }

    int sync() override { return Drain() ? 0 : -1; }

    pos_type seekoff(off_type offset, std::ios_base::seekdir dir, std::ios_base::openmode which) override
    {
        if (!(which & std::ios_base::out) || !Drain())
            return pos_type(off_type(-1));
        const int whence = dir == std::ios_base::beg   ? SEEK_SET
                           : dir == std::ios_base::cur ? SEEK_CUR
                                                       : SEEK_END;
        const off_t at = ::lseek(mFd, static_cast<off_t>(offset), whence);
        if (at < 0)
        {
            Fail(errno);
            return pos_type(off_type(-1));
        }
        return pos_type(static_cast<off_type>(at));
    }

    pos_type seekpos(pos_type position, std::ios_base::openmode which) override
    {
        return seekoff(off_type(position), std::ios_base::beg, which);
    }

private:
    bool Drain()
    {
        if (mError)
            return false;
        const std::string_view pending(pbase(), static_cast<size_t>(pptr() - pbase()));
        setp(mBuffer.data(), mBuffer.data() + mBuffer.size());
        if (!WriteFully(mFd, pending))
        {
            Fail(errno);
            return false;
        }
        return true;
    }

    void Fail(int error)
    {
        if (!mError)
            mError = error ? error : EIO;
    }

    int mFd;
    int mError = 0;
    std::array<char, 64 * 1024> mBuffer;
};

WrittenFileListener& Listener()
{
    static WrittenFileListener listener;
    return listener;
}

std::string Reason(int error)
{
    return std::strerror(error ? error : EIO);
}

// Makes the rename itself durable; a folder that cannot be synced changes
// nothing about the file being in place, so failures are not reported.
void SyncFolderOf(const std::string& path)
{
    std::filesystem::path folder = std::filesystem::path(path).parent_path();
    if (folder.empty())
        folder = ".";
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return;
    ::fsync(fd);
    ::close(fd);
}
} // namespace

bool WriteFully(int fd, std::string_view bytes)
{
    const char* data = bytes.data();
    size_t left = bytes.size();
    while (left > 0)
    {
        const ssize_t written = ::write(fd, data, left);
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
        {
            if (written == 0)
                errno = ENOSPC;
            return false;
        }
        data += written;
        left -= static_cast<size_t>(written);
    }
    return true;
}

std::string AtomicTemporaryPath(const std::string& path)
{
    return path + ".tmp";
}

bool AtomicWriteFile(const std::string& path, const AtomicContentWriter& write, std::string& cause)
{
    if (path.empty())
    {
        cause = "no file name to write to";
        return false;
    }
    const std::string temporary = AtomicTemporaryPath(path);
    // A replaced file keeps its permissions; a new one gets the usual ones.
    mode_t mode = 0666;
    struct stat old;
    const bool replacing = ::stat(path.c_str(), &old) == 0 && S_ISREG(old.st_mode);
    if (replacing)
        mode = old.st_mode & 07777;

    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, mode);
    if (fd < 0)
    {
        // Whatever stands in the way (a folder, a file of someone else's) is
        // not ours to remove.
        cause = "cannot open " + temporary + " for writing: " + Reason(errno);
        return false;
    }
    if (replacing)
        ::fchmod(fd, mode);

    auto abandon = [&](const std::string& why)
    {
        ::close(fd);
        ::unlink(temporary.c_str());
        cause = why;
        return false;
    };
    const auto writeFailed = [&](int error) { return "writing " + temporary + " failed: " + Reason(error); };

    DescriptorBuffer buffer(fd);
    std::ostream out(&buffer);
    std::string writerCause;
    const bool produced = write(out, writerCause);
    out.flush();
    if (buffer.Error())
        return abandon(writeFailed(buffer.Error()));
    if (!produced)
        return abandon(writerCause.empty() ? writeFailed(EIO) : writerCause);
    if (!out)
        return abandon(writeFailed(EIO));
    // Devices that cannot sync (a terminal, /dev/null) hold nothing to lose.
    if (::fsync(fd) != 0 && errno != EINVAL && errno != EROFS)
        return abandon(writeFailed(errno));
    if (::close(fd) != 0)
    {
        const int error = errno;
        ::unlink(temporary.c_str());
        cause = writeFailed(error);
        return false;
    }

    if (::rename(temporary.c_str(), path.c_str()) != 0)
    {
        cause = "cannot replace " + path + ": " + Reason(errno);
        ::unlink(temporary.c_str());
        return false;
    }
    SyncFolderOf(path);
    if (const WrittenFileListener& listener = Listener())
        listener(path);
    return true;
}

void SetWrittenFileListener(WrittenFileListener listener)
{
    Listener() = std::move(listener);
}

bool AtomicWriteFile(const std::string& path, std::string_view bytes, std::string& cause)
{
    return AtomicWriteFile(
        path,
        [bytes](std::ostream& out, std::string&)
        {
            out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
            return true;
        },
        cause);
}
