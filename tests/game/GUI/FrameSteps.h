#ifndef FRAMESTEPS_H
#define FRAMESTEPS_H

#include "CGame.h"
#include "IFrameListener.h"
#include "input/Event.h"

#include <functional>

// Drives the engine's real frame step (CGame::Update) with frames of exactly
// one fixed step, counting the steps that ran in every run state, so a test
// asks for steps rather than for time.
class FrameSteps : public IFrameListener
{
public:
    FrameSteps()
    {
        mGame = CGame::GetSingleton();
        mGame->SetFrameTimeSource([this] { return mGame->mStep; });
        // Input comes only from the test, as the editor's canvas feeds it:
        // the test window's own focus events would otherwise freeze the
        // world at random.
        mGame->SetHostFeedsInput(true);
        mGame->AddFrameListener(this);
    }
    ~FrameSteps() override
    {
        if (CGame* game = CGame::GetSingletonIfExists())
        {
            game->RemoveFrameListener(this);
            game->SetFrameTimeSource(nullptr);
            game->SetHostFeedsInput(false);
        }
    }
    FrameSteps(const FrameSteps&) = delete;
    FrameSteps& operator=(const FrameSteps&) = delete;

    void FrameStarted(float) override { ++mCount; }
    bool RunsInState(int) override { return true; }

    // Runs frames until `steps` more steps have run.
    void Run(int steps)
    {
        const long target = mCount + steps;
        while (mCount < target)
            mGame->Update();
    }
    // Runs single steps until the condition holds or `limit` steps ran; the
    // number of steps run, or -1 when the condition never held.
    int RunUntil(const std::function<bool()>& condition, int limit)
    {
        for (int steps = 0; steps <= limit; ++steps)
        {
            if (condition())
                return steps;
            Run(1);
        }
        return -1;
    }

    // A key press handed to the key listeners in the next step, after its
    // frame listeners, as the window's own would be.
    void Press(int code) { Queue(System::Event::KeyPressed, code); }
    // The key's release, handed over as Press hands a press.
    void Release(int code) { Queue(System::Event::KeyReleased, code); }

    long Count() const { return mCount; }

private:
    void Queue(System::Event::EventType type, int code)
    {
        System::Event event;
        event.Type = type;
        event.Key = System::Event::KeyEvent{code, false, false, false};
        mGame->QueueEvent(event);
        Run(1);
    }

    CGame* mGame = nullptr;
    long mCount = 0;
};

#endif
