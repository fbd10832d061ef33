#include "CGame.h"

#include "CClock.h"

#include "CTimeManipulator.h"
#include "IFrameListener.h"
#include "IKeyListener.h"
#include "Logic/CLogic.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace
{
struct CountingListener : IFrameListener
{
    explicit CountingListener(std::vector<int> states = {}) : acceptedStates(std::move(states)) {}
    void FrameStarted(float step) override
    {
        ++calls;
        lastStep = step;
    }
    bool RunsInState(int state) override
    {
        seenStates.push_back(state);
        for (int s : acceptedStates)
            if (s == state)
                return true;
        return false;
    }
    std::vector<int> acceptedStates;
    std::vector<int> seenStates;
    int calls = 0;
    float lastStep = 0.0f;
};

struct KeyRecorder : IKeyListener
{
    void KeyPressed(const System::Event::KeyEvent& key) override { codes.push_back(key.Code); }
    std::vector<int> codes;
};

System::Event KeyPress(int code)
{
    System::Event e;
    e.Type = System::Event::KeyPressed;
    e.Key = {code, false, false, false};
    return e;
}

// Drives CGame with exact frame times.
class CGameTest : public testing::Test
{
protected:
    void SetUp() override
    {
        game = CGame::GetSingleton();
        game->SetFrameTimeSource([this] { return nextFrame; });
    }
    int StepsOf(float frame, CountingListener& listener)
    {
        const int before = listener.calls;
        nextFrame = frame;
        game->Update();
        return listener.calls - before;
    }

    CGame* game = nullptr;
    float nextFrame = 0.0f;
};
} // namespace

TEST_F(CGameTest, FixedStepsFollowTheSinglePrecisionAccumulator)
{
    CountingListener listener;
    game->AddFrameListener(&listener);
    EXPECT_EQ(StepsOf(0.05f, listener), 1);
    EXPECT_EQ(StepsOf(0.05f, listener), 3);
    EXPECT_EQ(StepsOf(0.05f, listener), 2);
    EXPECT_FLOAT_EQ(listener.lastStep, 0.025f);
}

TEST_F(CGameTest, AnAccumulatorEqualToTheStepRunsNoStepAndKeepsEventsQueued)
{
    CountingListener listener;
    KeyRecorder keys;
    game->AddFrameListener(&listener);
    game->AddKeyListener(&keys);
    game->QueueEvent(KeyPress(97));

    EXPECT_EQ(StepsOf(0.025f, listener), 0);
    EXPECT_TRUE(keys.codes.empty());

    EXPECT_EQ(StepsOf(0.01f, listener), 1);
    EXPECT_EQ(keys.codes, std::vector<int>{97});
}

TEST_F(CGameTest, ALongStallAddsAtMostTheClamp)
{
    CountingListener listener;
    game->AddFrameListener(&listener);
    // 2 s of raw time scale to 0.1 s; 0.1 in single precision lies just above
    // four steps of 0.025.
    EXPECT_EQ(StepsOf(2.0f, listener), 4);
    EXPECT_LE(game->mAccumulator, game->mStep);
}

TEST_F(CGameTest, RunStateChoosesWhichFrameListenersRun)
{
    struct Case
    {
        bool paused, consoleOpen, frozen;
        const wchar_t* logicState;
        int expectedState; // -1: normal play, every listener runs without being asked
    };
    const Case cases[] = {
        {false, false, false, L"playing", -1},  {true, false, true, L"playing", 0},
        {true, false, false, L"pause-menu", 3}, {false, true, true, L"editor", 1},
        {false, false, true, L"editor", 2},     {true, true, true, L"pause-menu", 3},
    };
    CLogic* logic = CLogic::GetSingleton();
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.expectedState);
        CountingListener accepting({0, 1, 2, 3});
        CountingListener refusing;
        game->AddFrameListener(&accepting);
        game->AddFrameListener(&refusing);
        game->mPaused = c.paused;
        game->mConsoleOpen = c.consoleOpen;
        game->mFrozen = c.frozen;
        logic->SetState(c.logicState, L"set-logic-state");

        StepsOf(0.03f, accepting);
        game->mAccumulator = 0.0f;

        EXPECT_EQ(accepting.calls, 1);
        if (c.expectedState < 0)
        {
            EXPECT_EQ(refusing.calls, 1);
            EXPECT_TRUE(accepting.seenStates.empty());
        }
        else
        {
            EXPECT_EQ(refusing.calls, 0);
            ASSERT_EQ(accepting.seenStates.size(), 1u);
            EXPECT_EQ(accepting.seenStates[0], c.expectedState);
        }
        game->RemoveFrameListener(&accepting);
        game->RemoveFrameListener(&refusing);
    }
}

// Listeners are told in the order they were added, each once however often
// it was added, and never in the order of their addresses, which depend on
// what the process allocated before: the same game steps the same way in a
// fresh process and in one that has run others. One removed by another as
// it is told is not told, one added meanwhile (or removed and added again)
// waits for the next step, and a destroyed one is forgotten.
TEST_F(CGameTest, ListenersAreToldInTheOrderAddedOnceEachAndLeaveWhenDestroyed)
{
    struct OrderListener : IFrameListener, IKeyListener
    {
        explicit OrderListener(std::vector<const OrderListener*>& log) : log(log) {}
        void FrameStarted(float) override
        {
            log.push_back(this);
            if (onStep)
                std::exchange(onStep, nullptr)();
        }
        void KeyPressed(const System::Event::KeyEvent&) override { log.push_back(this); }
        bool RunsInState(int) override { return true; }
        std::vector<const OrderListener*>& log;
        std::function<void()> onStep;
    };
    std::vector<const OrderListener*> log;
    std::vector<std::unique_ptr<OrderListener>> owned;
    for (int i = 0; i < 4; ++i)
        owned.push_back(std::make_unique<OrderListener>(log));
    // Added from the highest address down, twice each.
    std::vector<OrderListener*> added;
    for (const auto& listener : owned)
        added.push_back(listener.get());
    std::sort(added.begin(), added.end(), std::greater<>());
    for (OrderListener* listener : added)
    {
        game->AddFrameListener(listener);
        game->AddFrameListener(listener);
        game->AddKeyListener(listener);
        game->AddKeyListener(listener);
    }
    const std::vector<const OrderListener*> expected(added.begin(), added.end());
    game->mFrozen = true;
    game->QueueEvent(KeyPress(97));
    nextFrame = 0.03f;
    game->Update();
    ASSERT_EQ(log.size(), 8u);
    EXPECT_EQ(std::vector<const OrderListener*>(log.begin(), log.begin() + 4), expected) << "frame listeners";
    EXPECT_EQ(std::vector<const OrderListener*>(log.begin() + 4, log.end()), expected) << "key listeners";

    // The first one told removes the last and adds a newcomer.
    OrderListener newcomer(log);
    added.front()->onStep = [&]
    {
        game->RemoveFrameListener(added.back());
        game->AddFrameListener(&newcomer);
    };
    log.clear();
    game->Update();
    EXPECT_EQ(log, std::vector<const OrderListener*>(expected.begin(), expected.end() - 1));
    log.clear();
    game->Update();
    EXPECT_EQ(log, (std::vector<const OrderListener*>{expected[0], expected[1], expected[2], &newcomer}));

    // One removed and added again as it is told counts as added: it waits
    // for the next step, at the end of the order.
    added[1]->onStep = [&]
    {
        game->RemoveFrameListener(added[2]);
        game->AddFrameListener(added[2]);
    };
    // One step in each update below.
    game->mAccumulator = 0.0f;
    log.clear();
    game->Update();
    EXPECT_EQ(log, (std::vector<const OrderListener*>{expected[0], expected[1], &newcomer}));
    log.clear();
    game->Update();
    EXPECT_EQ(log, (std::vector<const OrderListener*>{expected[0], expected[1], &newcomer, expected[2]}));

    owned.clear();
    log.clear();
    game->Update();
    EXPECT_EQ(log, std::vector<const OrderListener*>{&newcomer});
    EXPECT_EQ(game->mFrameListeners.Size(), 1u);
    EXPECT_EQ(game->mKeyListeners.Size(), 0u);
}

TEST_F(CGameTest, KeyEventsReachListenersInEveryRunState)
{
    KeyRecorder keys;
    game->AddKeyListener(&keys);
    game->mConsoleOpen = true;
    game->mFrozen = true;
    game->QueueEvent(KeyPress(98));
    nextFrame = 0.03f;
    game->Update();
    EXPECT_EQ(keys.codes, std::vector<int>{98});
}

TEST_F(CGameTest, FocusLossFreezesAndFocusGainRestoresThePreviousValue)
{
    struct Case
    {
        bool frozenBefore;
        bool frozenWithoutFocus;
        bool frozenAfter;
    };
    // A running world stops while the window has no focus and runs again
    // when it comes back; a frozen one stays frozen throughout.
    const Case cases[] = {{false, true, false}, {true, true, true}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.frozenBefore);
        game->mFrozen = c.frozenBefore;
        System::Event event;
        event.Type = System::Event::LostFocus;
        game->QueueEvent(event);
        nextFrame = 0.03f;
        game->Update();
        EXPECT_EQ(game->mFrozen, c.frozenWithoutFocus);

        event.Type = System::Event::GainedFocus;
        game->QueueEvent(event);
        game->Update();
        EXPECT_EQ(game->mFrozen, c.frozenAfter);
    }
}

TEST_F(CGameTest, ReverseTimeKeepsTheAccumulatorAtZeroAndStillDeliversEvents)
{
    CountingListener listener({2});
    KeyRecorder keys;
    game->AddFrameListener(&listener);
    game->AddKeyListener(&keys);
    game->mFrozen = true;
    CTimeManipulator::GetSingleton()->SetMode(CTimeManipulator::Reverse);

    game->QueueEvent(KeyPress(99));
    nextFrame = 0.05f;
    game->Update();
    game->Update();
    EXPECT_EQ(game->mAccumulator, 0.0f);
    EXPECT_EQ(listener.calls, 0);
    EXPECT_EQ(keys.codes, std::vector<int>{99});

    // Back to normal, time moves again at once.
    CTimeManipulator::GetSingleton()->SetMode(CTimeManipulator::Normal);
    nextFrame = 0.05f;
    game->Update();
    EXPECT_EQ(listener.calls, 1);
}

TEST_F(CGameTest, FpsTextIsBuiltOncePerSecondOfClockTime)
{
    CClock* clock = CClock::GetSingleton();
    game->ShowFPS(true);
    nextFrame = 0.0f;
    // The last update time starts at -1: the first text comes as soon as the
    // clock's total time is above 0.
    clock->mTotalTime = 0.0f;
    game->Update();
    EXPECT_TRUE(game->GetFPSText().empty());
    clock->mTotalTime = 0.5f;
    clock->mFrameCount = 10;
    clock->mCurrentFPS = 30.0f;
    game->Update();
    EXPECT_EQ(game->GetFPSText().rfind(L"FPS: 30\nAverageFPS: ", 0), 0u);
    const std::wstring first = game->GetFPSText();
    clock->mTotalTime = 1.2f;
    clock->mCurrentFPS = 20.0f;
    game->Update();
    EXPECT_EQ(game->GetFPSText(), first);
    clock->mTotalTime = 1.6f;
    clock->mCurrentFPS = 20.0f;
    game->Update();
    EXPECT_EQ(game->GetFPSText().rfind(L"FPS: 20\n", 0), 0u);
}

TEST_F(CGameTest, TheMousePositionFollowsQueuedEventsBeforeTheyAreDispatched)
{
    System::Event move;
    move.Type = System::Event::MouseMoved;
    move.MouseMove = {12, 34};
    game->QueueEvent(move);
    EXPECT_EQ(game->GetMousePosition(), sf::Vector2i(12, 34));
    System::Event press;
    press.Type = System::Event::MouseButtonPressed;
    press.MouseButton = {0, 56, 78};
    game->QueueEvent(press);
    EXPECT_EQ(game->GetMousePosition(), sf::Vector2i(56, 78));
}
