#ifndef CSERVICEHOOKS_H
#define CSERVICEHOOKS_H

#include "Utils/CSingleton.h"

#include <cstdint>
#include <functional>
#include <string>

// The counters of the particle pool, as "particles-info" prints them.
struct SParticleCounters
{
    uint32_t alive = 0;
    uint32_t mostAlive = 0;
    uint32_t created = 0;
    uint32_t released = 0;
};

// Services that the commands and the game logic drive but other parts of the
// engine provide: the widget toolkit, the menu screens, cutscenes,
// post-processing and particles. Each owner fills in its hooks when it comes
// into being; an empty hook means the service is not there, and its callers
// say so or go without it.
class CServiceHooks : public CSingleton<CServiceHooks>
{
    friend class CSingleton<CServiceHooks>;

public:
    // Widget toolkit: creates the widget root when it does not exist yet.
    std::function<void()> mEnsureWidgetRoot;
    // Widget toolkit: shows or hides the root's "cursor" widget with its
    // children.
    std::function<void(bool visible)> mShowCursor;

    // Menu screens: shows the menu of that name; false when there is none.
    std::function<bool(const std::wstring& name)> mShowMenu;
    // Menu screens: hides every menu screen.
    std::function<void()> mHideMenus;
    // Menu screens: forgets the back history.
    std::function<void()> mClearMenuHistory;
    // Menu screens: shows the stand-alone loading screen with its children,
    // or hides it at once when it exists.
    std::function<void(bool visible)> mShowLoadingScreen;

    // Cutscenes: stops the running cutscene, if any.
    std::function<void()> mStopCutscene;

    // Post-processing: makes the five effects the console switches ("light",
    // "fade", "hole", "colorize", "nm"), once; later calls change nothing.
    std::function<void()> mMakePostEffects;
    // Post-processing: enables or disables the effect of that name; false
    // when there is none.
    std::function<bool(const std::string& name, bool enabled)> mEnablePostEffect;
    // Post-processing: switches the mode (0 off, 1 shaders, 2 software);
    // false when shaders were asked for and the platform has none, the
    // software mode then running instead.
    std::function<bool(int mode)> mSetPostMode;
    // Post-processing: starts the fader fading in (true) or out (false),
    // unless it already fades that way.
    std::function<void(bool in)> mFade;

    // Particles: the pool's counters; false when there is no pool.
    std::function<bool(SParticleCounters& counters)> mParticleCounters;

private:
    CServiceHooks();
    ~CServiceHooks() override;
};

#endif
