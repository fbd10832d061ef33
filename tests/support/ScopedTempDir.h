#ifndef SCOPEDTEMPDIR_H
#define SCOPEDTEMPDIR_H

#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>

// A fresh folder under the system's temp folder, removed with its contents at
// the end of the scope. Files are written and read by paths relative to it.
class ScopedTempDir
{
public:
    explicit ScopedTempDir(const std::string& tag = "hv-test")
    {
        static std::atomic<unsigned> counter{0};
        std::random_device random;
        mPath = std::filesystem::temp_directory_path() /
                (tag + "-" + std::to_string(::getpid()) + "-" + std::to_string(counter++) + "-" +
                 std::to_string(random()));
        std::filesystem::create_directories(mPath);
    }
    ~ScopedTempDir()
    {
        std::error_code ec;
        std::filesystem::remove_all(mPath, ec);
    }
    ScopedTempDir(const ScopedTempDir&) = delete;
    ScopedTempDir& operator=(const ScopedTempDir&) = delete;

    const std::filesystem::path& Path() const { return mPath; }
    std::string operator/(const std::string& relative) const { return (mPath / relative).string(); }

    // Creates the file and its folders.
    void Write(const std::string& relative, const std::string& text) const
    {
        const std::filesystem::path path = mPath / relative;
        std::filesystem::create_directories(path.parent_path());
        std::ofstream file(path, std::ios::binary | std::ios::trunc);
        file << text;
    }
    std::string Read(const std::string& relative) const
    {
        std::ifstream file(mPath / relative, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    }
    bool Exists(const std::string& relative) const { return std::filesystem::exists(mPath / relative); }

private:
    std::filesystem::path mPath;
};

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
