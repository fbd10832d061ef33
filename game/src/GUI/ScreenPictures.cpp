#include "GUI/ScreenPictures.h"

namespace GUI
{
void ScreenPictures::Later(const std::string& screen, std::function<void()> load)
{
    mPending[screen].push_back(std::move(load));
}

void ScreenPictures::Dress(const std::string& screen)
{
    auto found = mPending.find(screen);
    if (found == mPending.end())
        return;
    // Taken out first: a step may add steps of its own for a later showing.
    std::vector<std::function<void()>> steps = std::move(found->second);
    mPending.erase(found);
    for (const std::function<void()>& step : steps)
        step();
}
} // namespace GUI
