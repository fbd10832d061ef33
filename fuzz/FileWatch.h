#ifndef FILEWATCH_H
#define FILEWATCH_H

#include <sys/inotify.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

// Tells what was created, written, moved or removed in the working tree
// (its top folder and every folder below the given ones) since it last
// looked. The fuzzer's own folders lie elsewhere or below folders it does not
// watch.
class FileWatch
{
public:
    FileWatch(const std::filesystem::path& top, const std::vector<std::filesystem::path>& trees)
        : mFd(inotify_init1(IN_NONBLOCK | IN_CLOEXEC))
    {
        Watch(top);
        for (const std::filesystem::path& tree : trees)
        {
            std::error_code ec;
            Watch(tree);
            for (auto it = std::filesystem::recursive_directory_iterator(tree, ec);
                 !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec))
                if (it->is_directory(ec))
                    Watch(it->path());
        }
    }
    ~FileWatch() { close(mFd); }
    FileWatch(const FileWatch&) = delete;
    FileWatch& operator=(const FileWatch&) = delete;

    // The first path changed since the last call, or "" when nothing was.
    std::string Changed()
    {
        alignas(inotify_event) char buffer[4096];
        std::string first;
        for (;;)
        {
            const ssize_t length = read(mFd, buffer, sizeof buffer);
            if (length <= 0)
                return first;
            for (ssize_t at = 0; at < length;)
            {
                const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
                if (first.empty())
                    first = (mFolders[event->wd] / (event->len ? event->name : "")).string();
                at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
            }
        }
    }

private:
    void Watch(const std::filesystem::path& folder)
    {
        const int wd = inotify_add_watch(
            mFd, folder.c_str(), IN_CREATE | IN_CLOSE_WRITE | IN_MOVED_TO | IN_MOVED_FROM | IN_DELETE);
        if (wd >= 0)
            mFolders[wd] = folder;
    }

    int mFd;
    std::map<int, std::filesystem::path> mFolders;
};

#endif
