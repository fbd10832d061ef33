#include "support/DisplayPointer.h"

#include "support/DisplayReport.h"

#include <SFML/Window/Mouse.hpp>
#include <SFML/Window/Window.hpp>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
// A test's whole run: the longest another process may hold the pointer.
constexpr std::chrono::minutes kHolderPatience{2};

// The lock of the display's pointer that every test process on the display
// shares, whichever user runs it: a file named after the display. The lock
// goes with the process that held it, however that process ends.
std::filesystem::path LockPath()
{
    std::string display = std::getenv("DISPLAY") ? std::getenv("DISPLAY") : "";
    for (char& c : display)
        if (c == '/')
            c = '_';
    return std::filesystem::temp_directory_path() / ("hv-tests-pointer-" + display + ".lock");
}

// The lock file opened for reading, all that a lock on it needs, so that a
// file another user made opens too (for writing, or with O_CREAT in the
// temporary folder, it does not). The file made here is readable by every
// user, whatever the process's umask.
int OpenLock(const std::filesystem::path& path)
{
    const int lock = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (lock >= 0 || errno != ENOENT)
        return lock;
    const int made = open(path.c_str(), O_RDONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (made >= 0)
    {
        fchmod(made, 0644);
        return made;
    }
    // Another process made it meanwhile.
    return errno == EEXIST ? open(path.c_str(), O_RDONLY | O_CLOEXEC) : -1;
}
} // namespace

DisplayPointer::DisplayPointer()
{
    const std::filesystem::path path = LockPath();
    const int lock = OpenLock(path);
    if (lock < 0)
    {
        const int cause = errno;
        ADD_FAILURE() << "cannot open the display's pointer lock " << path << ": " << std::strerror(cause);
        return;
    }
    if (!PollUntil([lock] { return flock(lock, LOCK_EX | LOCK_NB) == 0; }, kHolderPatience,
                   std::chrono::milliseconds(20)))
    {
        ADD_FAILURE() << "another test process held the display's pointer for two minutes (" << path << ")";
        close(lock);
        return;
    }
    mLock = lock;
}

DisplayPointer::~DisplayPointer()
{
    // Closing the file lets the lock go.
    if (mLock >= 0)
        close(mLock);
}

bool DisplayPointer::MoveTo(const sf::Window& window, const sf::Vector2i& position)
{
    sf::Mouse::setPosition(position, window);
    const sf::Vector2i reported = PositionOnceAt(window, position);
    if (reported == position)
        return true;
    ADD_FAILURE() << "the pointer was put at (" << position.x << ", " << position.y
                  << ") of the window; the display reports it at (" << reported.x << ", " << reported.y
                  << ")";
    return false;
}

sf::Vector2i DisplayPointer::PositionOnceAt(const sf::Window& window, const sf::Vector2i& expected)
{
    sf::Vector2i reported;
    AwaitDisplay(
        [&]
        {
            reported = sf::Mouse::getPosition(window);
            return reported == expected;
        });
    return reported;
}
