#ifndef CSERVICEHOOKS_H
#define CSERVICEHOOKS_H

#include "Utils/CSingleton.h"

#include <functional>
#include <string>

// Services that the commands and the game logic drive but that screens not
// built yet provide: the menu screens with the loading screen, and the
// cutscene player. Each owner fills in its hooks when it comes into being;
// an empty hook means the service is not there, and its callers say so or
// go without it.
class CServiceHooks : public CSingleton<CServiceHooks>
{
    friend class CSingleton<CServiceHooks>;

public:
    // Menu screens: shows the menu of that name; false when there is none.
    std::function<bool(const std::wstring& name)> mShowMenu;
    // Menu screens: hides every menu screen.
    std::function<void()> mHideMenus;
    // Menu screens: forgets the back history.
    std::function<void()> mClearMenuHistory;
    // Loading screens: shows the stand-alone loading screen with its
    // children, or hides it when it exists.
    std::function<void(bool visible)> mShowLoadingScreen;

private:
    CServiceHooks();
    ~CServiceHooks() override;
};

#endif
