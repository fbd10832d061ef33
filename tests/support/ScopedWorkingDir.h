#ifndef SCOPEDWORKINGDIR_H
#define SCOPEDWORKINGDIR_H

#include <filesystem>

// Makes a folder the working directory for the scope, so code that reads
// "data/..." and "user/..." sees that folder's contents.
class ScopedWorkingDir
{
public:
    explicit ScopedWorkingDir(const std::filesystem::path& path) : mPrevious(std::filesystem::current_path())
    {
        std::filesystem::current_path(path);
    }
    ~ScopedWorkingDir()
    {
        std::error_code ec;
        std::filesystem::current_path(mPrevious, ec);
    }
    ScopedWorkingDir(const ScopedWorkingDir&) = delete;
    ScopedWorkingDir& operator=(const ScopedWorkingDir&) = delete;

private:
    std::filesystem::path mPrevious;
};

#endif
