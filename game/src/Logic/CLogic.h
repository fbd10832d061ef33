#ifndef CLOGIC_H
#define CLOGIC_H

#include "IFrameListener.h"
#include "IKeyListener.h"
#include "IMouseListener.h"
#include "Utils/CSingleton.h"

#include <string>

// The game state machine. In this program it enters the "editor" state once at
// start-up and stays there.
class CLogic : public CSingleton<CLogic>, public IFrameListener, public IKeyListener, public IMouseListener
{
    friend class CSingleton<CLogic>;

public:
    void FrameStarted(float secondsElapsed) override;
    bool RunsInState(int runState) override { return runState == 2; }

    void EnterEditor();
    const std::wstring& GetState() const { return mState; }
    void SetState(const std::wstring& state) { mState = state; }

    // Actors made in arcade mode have twice the mana and half its
    // regeneration.
    bool mArcadeMode = false;

private:
    CLogic();
    ~CLogic() override;

    std::wstring mState = L"main-menu";
};

#endif
