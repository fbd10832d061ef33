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

// The file a write to `path` replaces: `path` itself, or the file its chain
// of symbolic links ends at, which need not exist yet. Replacing the link
// itself would cut it off from the file it stands for.
bool ResolveLinks(const std::string& path, std::string& target, std::string& cause)
{
    // As many links as the system follows in one name.
    const int kMostLinks = 40;
    std::filesystem::path current = path;
    for (int followed = 0; followed <= kMostLinks; ++followed)
    {
        struct stat link;
        if (::lstat(current.c_str(), &link) != 0 || !S_ISLNK(link.st_mode))
        {
            target = current.string();
            return true;
        }
        std::error_code ec;
        const std::filesystem::path next = std::filesystem::read_symlink(current, ec);
        if (ec)
        {
            cause = "cannot replace " + path + ": " + ec.message();
            return false;
        }
        current = next.is_absolute() ? next : current.parent_path() / next;
    }
    cause = "cannot replace " + path + ": " + Reason(ELOOP);
    return false;
}

// A file that says it is not to be written is not replaced. Renaming over it
// needs only a writable folder, and the superuser may write anything, so
// both its permission bits and the caller's access decide, not a failed
// write.
bool IsReadOnly(const std::string& file, const struct stat& status)
{
    const mode_t anyWrite = S_IWUSR | S_IWGRP | S_IWOTH;
    return (status.st_mode & anyWrite) == 0 || (::access(file.c_str(), W_OK) != 0 && errno != ENOENT);
}
// The version of the file this write put in place. The rename moves its
// status change time, so that is read after it; another program's write
// since (another inode there, or ours changed) is not taken for ours: the
// version before the rename, which no longer matches, is kept then.
FileVersion VersionWritten(const std::string& target, const FileVersion& before)
{
    FileVersion now = FileVersion::Of(target);
    const auto same = [](const FileVersion& a, const FileVersion& b)
    {
        return a.exists && a.device == b.device && a.inode == b.inode && a.size == b.size &&
               a.modifiedNs == b.modifiedNs;
    };
    return same(now, before) ? now : before;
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

bool AtomicWriteFile(const std::string& path, const AtomicContentWriter& write, std::string& cause,
                     FileVersion* written)
{
    if (path.empty())
    {
        cause = "no file name to write to";
        return false;
    }
    std::string target;
    if (!ResolveLinks(path, target, cause))
        return false;
    const std::string temporary = AtomicTemporaryPath(target);
    // A replaced file keeps its permissions; a new one gets the usual ones.
    mode_t mode = 0666;
    struct stat old;
    const bool replacing = ::stat(target.c_str(), &old) == 0 && S_ISREG(old.st_mode);
    if (replacing)
    {
        if (IsReadOnly(target, old))
        {
            cause = "cannot replace " + path + ": the file is read-only";
            return false;
        }
        mode = old.st_mode & 07777;
    }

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
    struct stat status;
    const FileVersion before = ::fstat(fd, &status) == 0 ? FileVersion::FromStatus(status) : FileVersion();
    if (::close(fd) != 0)
    {
        const int error = errno;
        ::unlink(temporary.c_str());
        cause = writeFailed(error);
        return false;
    }

    if (::rename(temporary.c_str(), target.c_str()) != 0)
    {
        cause = "cannot replace " + path + ": " + Reason(errno);
        ::unlink(temporary.c_str());
        return false;
    }
    SyncFolderOf(target);
    if (written)
        *written = VersionWritten(target, before);
    if (const WrittenFileListener& listener = Listener())
        listener(path);
    return true;
}

void SetWrittenFileListener(WrittenFileListener listener)
{
    Listener() = std::move(listener);
}

bool AtomicWriteFile(const std::string& path, std::string_view bytes, std::string& cause,
                     FileVersion* written)
{
    return AtomicWriteFile(
        path,
        [bytes](std::ostream& out, std::string&)
        {
            out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
            return true;
        },
        cause, written);
}
