/*
 * Encodes an image into a temporary file, reads the bytes back and hands them to AtomicWriteFile
 * for the real path. The EncodedFile object owns the temporary file and removes it whichever way
 * the function returns.
 */
#include "Utils/AtomicSaveImage.h"

#include "Utils/AtomicWriteFile.h"
#include "Utils/FileUtils.h"

#include <SFML/Graphics/Image.hpp>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace
{
// The multimedia library encodes only into a file named with the format's
// extension: a private file of the system's temporary folder, removed again.
class EncodedFile
{
public:
    explicit EncodedFile(const std::string& extension)
    {
        std::error_code ec;
        std::string pattern = (fs::temp_directory_path(ec) / "hv-image-XXXXXX").string() + extension;
        // Replaces the XXXXXX in place with a unique name and creates the file; the suffix length
        // keeps the extension out of that.
        const int fd = mkstemps(pattern.data(), static_cast<int>(extension.size()));
        if (fd < 0)
        {
            mError = std::strerror(errno);
            return;
        }
        ::close(fd);
        // Set only once the file exists, so an empty path means failure and leaves the destructor
        // nothing to remove.
        mPath = pattern;
    }
    ~EncodedFile()
    {
        if (!mPath.empty())
            ::unlink(mPath.c_str());
    }
    // A copy would remove the file while the other object still used it.
    EncodedFile(const EncodedFile&) = delete;
    EncodedFile& operator=(const EncodedFile&) = delete;

    const std::string& Path() const { return mPath; }
    const std::string& Error() const { return mError; }

private:
    std::string mPath;
    std::string mError;
};
} // namespace

bool AtomicSaveImage(const sf::Image& image, const std::string& path, std::string& cause)
{
    const std::string extension = fs::path(path).extension().string();
    // Names such as "shot" and ".png" both count as having no extension.
    if (extension.empty())
    {
        cause = "no image format in the name " + path;
        return false;
    }
    EncodedFile encoded(extension);
    if (encoded.Path().empty())
    {
        cause = "cannot make a temporary file: " + encoded.Error();
        return false;
    }
    if (!image.saveToFile(encoded.Path()))
    {
        cause = "cannot encode the image as " + extension;
        return false;
    }
    std::vector<char> bytes;
    std::string error;
    if (!ReadFileToBuffer(encoded.Path(), bytes, error))
    {
        cause = error;
        return false;
    }
    // The buffer ends with a terminating zero of its own.
    return AtomicWriteFile(path, std::string_view(bytes.data(), bytes.size() - 1), cause);
}
