#ifndef DISPLAYPOINTER_H
#define DISPLAYPOINTER_H

#include <SFML/System/Vector2.hpp>

namespace sf
{
class Window;
}

// The display's one pointer, held by this test process while the object
// lives. The pointer belongs to the display, not to a window, and the test
// command runs several test processes side by side on one display: a test
// that moves the pointer and reads it back holds it, and a test of another
// process waits for it before it moves the pointer in turn. Moves wait for
// the display to report the pointer where it was put.
class DisplayPointer
{
public:
    // Fails the test when another process holds the pointer all the while
    // (two minutes: as long as a test of its own may run).
    DisplayPointer();
    ~DisplayPointer();
    DisplayPointer(const DisplayPointer&) = delete;
    DisplayPointer& operator=(const DisplayPointer&) = delete;

    // Moves the pointer to that point of the window; fails the test and
    // returns false when the display does not report it there in time.
    bool MoveTo(const sf::Window& window, const sf::Vector2i& position);

    // Where the display reports the pointer in the window, once it reports
    // it at `expected`, or when the time is up.
    static sf::Vector2i PositionOnceAt(const sf::Window& window, const sf::Vector2i& expected);

private:
    int mLock = -1;
};

#endif
