#ifndef TEMPFOLDER_H
#define TEMPFOLDER_H

#include <atomic>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <unistd.h>

// A fresh folder below the system's temporary directory, removed with
// everything in it when the object goes.
class TempFolder
{
public:
    TempFolder()
    {
        static std::atomic<int> counter{0};
        mPath = std::filesystem::temp_directory_path() /
                ("hv-test-" + std::to_string(getpid()) + "-" + std::to_string(counter++));
        std::filesystem::create_directories(mPath);
    }
    ~TempFolder()
    {
        std::error_code ec;
        std::filesystem::remove_all(mPath, ec);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::filesystem::path& Path() const { return mPath; }
    // The path of `relative` inside the folder, as a narrow string.
    std::string operator/(const std::string& relative) const { return (mPath / relative).string(); }

    // Writes `bytes` to `relative`, creating its folders; returns the path.
    std::string Write(const std::string& relative, const std::string& bytes) const
    {
        const std::filesystem::path path = mPath / relative;
        std::filesystem::create_directories(path.parent_path());
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        return path.string();
    }

    std::string Read(const std::string& relative) const
    {
        std::ifstream in(mPath / relative, std::ios::binary);
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }
    bool Exists(const std::string& relative) const { return std::filesystem::exists(mPath / relative); }

private:
    std::filesystem::path mPath;
};

inline std::string ReadWholeFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

#endif
