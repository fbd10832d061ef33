#ifndef SCREENPICTURES_H
#define SCREENPICTURES_H

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace GUI
{
// The pictures of screens built at start-up, loaded when each screen is
// first shown: a program that never opens a screen (the editor) reads none
// of its images.
class ScreenPictures
{
public:
    // Keeps the loading step until the screen of that name is dressed.
    void Later(const std::string& screen, std::function<void()> load);
    // Runs the screen's steps once, in the order they were given.
    void Dress(const std::string& screen);

private:
    std::map<std::string, std::vector<std::function<void()>>> mPending;
};
} // namespace GUI

#endif
