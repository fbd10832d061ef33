#ifndef CLOGIC_H
#define CLOGIC_H

#include "GUI/CGameScreens.h"
#include "IFrameListener.h"
#include "IKeyListener.h"
#include "IMouseListener.h"
#include "Utils/CSingleton.h"

#include <string>

// The game state machine. In this program it enters the "editor" state once at
// start-up and stays there. Every frame step it updates the dynamic regions,
// in the frozen world too, so their outlines show in the editor.
class CLogic : public CSingleton<CLogic>, public IFrameListener, public IKeyListener, public IMouseListener
{
    friend class CSingleton<CLogic>;

public:
    void FrameStarted(float secondsElapsed) override;
    bool RunsInState(int runState) override { return runState == 2; }

    // Updates every physical of the registry that is a dynamic region, in
    // registry order.
    void UpdateDynamicRegions(float secondsElapsed);
    // Kills every physical at once and unloads the map.
    void ClearWorld();
    // Clears the world, switches the in-world editor on (which freezes the
    // world) and shows the "editor" screen.
    void EnterEditor();
    const std::wstring& GetState() const { return mState; }
    void SetState(const std::wstring& state) { mState = state; }

    // Actors made in arcade mode have twice the mana and half its
    // regeneration.
    bool mArcadeMode = false;
    GUI::CGameScreens mGameScreens;

private:
    CLogic();
    ~CLogic() override;

    std::wstring mState = L"main-menu";
};

#endif
