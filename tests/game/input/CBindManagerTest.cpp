#include "input/CBindManager.h"

#include "CGame.h"
#include "CGameOptions.h"
#include "CLocalizator.h"
#include "console/CConsole.h"
#include "input/BindButtonGroup.h"
#include "support/EngineKeyEvent.h"
#include "support/RecordedDiagnostics.h"
#include "support/ScopedWorkingDir.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <vector>

using System::Input::BindSlot;
using System::Input::CBindManager;

namespace
{

System::Event JoyButtonEvent(System::Event::EventType type, unsigned joystick, unsigned button)
{
    System::Event e;
    e.Type = type;
    e.JoyButton = {joystick, button};
    return e;
}

System::Event MouseButtonEvent(System::Event::EventType type, int button)
{
    System::Event e;
    e.Type = type;
    e.MouseButton = {button, 0, 0};
    return e;
}

// Drives the real frame loop one fixed step per frame: each step first runs the
// frame listeners, then hands out the events queued before it.
class CBindManagerTest : public testing::Test
{
protected:
    void SetUp() override
    {
        game = CGame::GetSingleton();
        game->SetFrameTimeSource([] { return 0.026f; });
        game->mAccumulator = 0.0f;
    }
    // One step of 0.025 s.
    void Step()
    {
        game->mAccumulator = 0.0f;
        game->Update();
    }
    void Queue(const System::Event& e) { game->QueueEvent(e); }
    // One step per entry, the entry's events queued before it; the action's
    // state after each step.
    std::vector<int> Run(CBindManager& bind, const std::string& action,
                         const std::vector<std::vector<System::Event>>& frames)
    {
        std::vector<int> states;
        for (const auto& events : frames)
        {
            for (const System::Event& e : events)
                Queue(e);
            Step();
            states.push_back(bind.GetActionState(action));
        }
        return states;
    }
    // The states an action reads in the given number of steps.
    std::vector<int> States(CBindManager& bind, const std::string& action, int steps)
    {
        std::vector<int> states;
        for (int i = 0; i < steps; ++i)
        {
            Step();
            states.push_back(bind.GetActionState(action));
        }
        return states;
    }

    CGame* game = nullptr;
};

// A locale of the steering heading "Controls" and the entries given, in a
// folder of its own.
void UseControlsLocale(const TempFolder& dir, const std::string& entries)
{
    CLocalizator::GetSingleton()->LoadLocale(
        dir.Write("en.xml", "<root type=\"locale\">\n<entry key=\"CTRL_STEERING\" value=\"Controls\" />\n" +
                                entries + "</root>\n"));
}
} // namespace

TEST_F(CBindManagerTest, PressHoldAndReleaseEdges)
{
    CBindManager bind(L"test", 0);
    bind.SetBinding("MoveUp", 'w', CBindManager::LEAVE_LOCK);
    EXPECT_EQ(bind.GetActionState("MoveUp"), 0);
    EXPECT_EQ(bind.GetActionState("Unbound"), 0);

    Queue(KeyEvent(System::Event::KeyPressed, 'w'));
    Step(); // the event arrives after this step's frame listeners
    EXPECT_EQ(States(bind, "MoveUp", 3), (std::vector<int>{1, 2, 2}));
    Queue(KeyEvent(System::Event::KeyReleased, 'w'));
    Step();
    EXPECT_EQ(States(bind, "MoveUp", 2), (std::vector<int>{4, 8}));
}

// Every input counts, one per step and key, however many came between two
// steps: a tap's press acts in one step and its release in the next.
TEST_F(CBindManagerTest, EveryPressAndReleaseOfAKeyActsInItsOwnStep)
{
    const System::Event press = KeyEvent(System::Event::KeyPressed, 'j');
    const System::Event release = KeyEvent(System::Event::KeyReleased, 'j');
    struct Case
    {
        const char* name;
        float lock;
        bool grouped;
        std::vector<std::vector<System::Event>> frames;
        std::vector<int> states;
    };
    const Case cases[] = {
        {"a tap", CBindManager::LEAVE_LOCK, false, {{press, release}, {}, {}, {}}, {0, 1, 4, 8}},
        {"two taps in one frame",
         CBindManager::LEAVE_LOCK,
         false,
         {{press, release, press, release}, {}, {}, {}, {}, {}},
         {0, 1, 4, 1, 4, 8}},
        // The second tap comes while the first one's release still waits.
        {"two taps in two frames",
         CBindManager::LEAVE_LOCK,
         false,
         {{press, release}, {press, release}, {}, {}, {}, {}},
         {0, 1, 4, 1, 4, 8}},
        {"a tap and a press: the key is down",
         CBindManager::LEAVE_LOCK,
         false,
         {{press, release, press}, {}, {}, {}, {}},
         {0, 1, 4, 1, 2}},
        {"a held key let go and pressed again in one frame is pressed anew",
         CBindManager::LEAVE_LOCK,
         false,
         {{press}, {}, {release, press}, {}, {}},
         {0, 1, 2, 4, 1}},
        {"repeated presses of a held key make no edge",
         CBindManager::LEAVE_LOCK,
         false,
         {{press}, {}, {press, press}, {press}, {}},
         {0, 1, 2, 2, 2}},
        {"a tap after a release",
         CBindManager::LEAVE_LOCK,
         false,
         {{press}, {release}, {}, {press, release}, {}, {}},
         {0, 1, 4, 8, 1, 4}},
        // The lock drops the tap's press 0.05 s after the first: only its
        // release is seen.
        {"a tap the lock drops", 0.1f, false, {{press}, {release}, {press, release}, {}}, {0, 1, 4, 4}},
        {"a tap once the lock has passed",
         0.1f,
         false,
         {{press}, {release}, {}, {}, {}, {press, release}, {}, {}},
         {0, 1, 4, 8, 8, 8, 1, 4}},
        // A grouped key still waits for its group's settling time, which a
        // tap does not last.
        {"a grouped key's tap",
         CBindManager::LEAVE_LOCK,
         true,
         {{press, release}, {}, {}, {}, {}, {}},
         {0, 40, 34, 34, 34, 4}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        CBindManager bind(L"test", 0);
        bind.SetBinding("AbiX-0", 'j', c.lock);
        if (c.grouped)
            bind.AddActionGroup({"AbiX-0"}, 0.05f);
        EXPECT_EQ(Run(bind, "AbiX-0", c.frames), c.states);
    }
}

// Keys typed between two steps reach the readers in the order they were
// typed: each step takes one new press at most, so the K typed before the J
// reads as pressed first, and the second K after the J.
TEST_F(CBindManagerTest, KeysTypedBetweenTwoStepsArePressedInTheirOrder)
{
    CBindManager bind(L"test", 0);
    bind.SetBinding("AbiX-0", 'j', CBindManager::LEAVE_LOCK);
    bind.SetBinding("AbiX-1", 'k', CBindManager::LEAVE_LOCK);
    for (int key : {'k', 'j', 'k'})
    {
        Queue(KeyEvent(System::Event::KeyPressed, key));
        Queue(KeyEvent(System::Event::KeyReleased, key));
    }
    std::vector<int> j;
    std::vector<int> k;
    for (int i = 0; i < 5; ++i)
    {
        Step();
        j.push_back(bind.GetActionState("AbiX-0"));
        k.push_back(bind.GetActionState("AbiX-1"));
    }
    EXPECT_EQ(k, (std::vector<int>{0, 1, 4, 1, 4}));
    EXPECT_EQ(j, (std::vector<int>{0, 0, 1, 4, 8}));
}

// A flood of taps between two steps (a stuck input device) keeps what waits
// bounded: the key ends up let go, and the keys work on as before.
TEST_F(CBindManagerTest, AFloodOfTapsBetweenTwoStepsEndsWithTheKeyUp)
{
    CBindManager bind(L"test", 0);
    bind.SetBinding("AbiX-0", 'j', CBindManager::LEAVE_LOCK);
    for (int i = 0; i < 10000; ++i)
    {
        Queue(KeyEvent(System::Event::KeyPressed, 'j'));
        Queue(KeyEvent(System::Event::KeyReleased, 'j'));
    }
    Step();
    int presses = 0;
    for (int i = 0; i < 200; ++i)
    {
        Step();
        presses += bind.GetActionState("AbiX-0") == BindSlot::Pressed ? 1 : 0;
    }
    EXPECT_GE(presses, 1);
    EXPECT_LE(presses, 64);
    EXPECT_EQ(bind.GetActionState("AbiX-0"), BindSlot::Up);
    Queue(KeyEvent(System::Event::KeyPressed, 'j'));
    Queue(KeyEvent(System::Event::KeyReleased, 'j'));
    Step();
    EXPECT_EQ(States(bind, "AbiX-0", 3), (std::vector<int>{1, 4, 8}));
}

TEST_F(CBindManagerTest, AMouseClickInOneFrameIsPressedNowAndReleasedInTheNext)
{
    CBindManager bind(L"test", 0);
    bind.SetBinding("Abi-0", MOUSE_KEY_BASE + Mouse::Left, CBindManager::LEAVE_LOCK);
    Queue(MouseButtonEvent(System::Event::MouseButtonPressed, Mouse::Left));
    Queue(MouseButtonEvent(System::Event::MouseButtonReleased, Mouse::Left));
    Step();
    EXPECT_EQ(States(bind, "Abi-0", 3), (std::vector<int>{1, 4, 8}));
}

// Keys typed while the console or a pause has them are not the game's: a tap
// there leaves no press behind for when play resumes.
TEST_F(CBindManagerTest, ATapWhileTheConsoleOrAPauseHasTheKeysIsNoPressAfterwards)
{
    for (bool* flag : {&game->mConsoleOpen, &game->mPaused})
    {
        CBindManager bind(L"test", 0);
        bind.SetBinding("AbiX-0", 'j', CBindManager::LEAVE_LOCK);
        *flag = true;
        Queue(KeyEvent(System::Event::KeyPressed, 'j'));
        Queue(KeyEvent(System::Event::KeyReleased, 'j'));
        Step();
        Step();
        EXPECT_EQ(bind.GetActionState("AbiX-0"), 0);
        *flag = false;
        EXPECT_EQ(States(bind, "AbiX-0", 2), (std::vector<int>{4, 8}));
    }
}

// The console has the keys from the moment it shows, while it still slides
// down and the bind managers step: what is typed there ("jj") is no press,
// then or once it has gone.
TEST_F(CBindManagerTest, KeysTypedAtTheConsoleAsItSlidesDownAreNoPress)
{
    CBindManager bind(L"test", 0);
    bind.SetBinding("AbiX-0", 'j', CBindManager::LEAVE_LOCK);
    // A console half a 600-pixel window high, up, takes a third of a second
    // to slide down.
    CGameOptions::GetSingleton()->SetVideoSize(800, 600);
    CConsole* console = CConsole::GetSingleton();
    console->SetShown(false);
    for (int i = 0; i < 100 && console->GetBackgroundY() > -console->GetBackgroundHeight(); ++i)
        Step();
    ASSERT_EQ(console->GetBackgroundHeight(), 300.0f);
    console->SetShown(true);
    for (int i = 0; i < 2; ++i)
    {
        Queue(KeyEvent(System::Event::KeyPressed, 'j'));
        Queue(KeyEvent(System::Event::KeyReleased, 'j'));
    }
    std::vector<int> states = States(bind, "AbiX-0", 3);
    ASSERT_FALSE(game->mConsoleOpen) << "the console is down already";
    console->SetShown(false);
    for (int state : States(bind, "AbiX-0", 2))
        states.push_back(state);
    EXPECT_EQ(states, (std::vector<int>{0, 4, 8, 8, 8}));
}

TEST_F(CBindManagerTest, LosingTheFocusRightAfterATapReleasesAtOnce)
{
    CBindManager* bind = CBindManager::CreateBindManager(0, L"one");
    bind->SetBinding("AbiX-0", 'j', CBindManager::LEAVE_LOCK);
    Queue(KeyEvent(System::Event::KeyPressed, 'j'));
    Queue(KeyEvent(System::Event::KeyReleased, 'j'));
    System::Event lost;
    lost.Type = System::Event::LostFocus;
    Queue(lost);
    Step();
    EXPECT_EQ(bind->GetActionState("AbiX-0"), 4);
    EXPECT_EQ(States(*bind, "AbiX-0", 2), (std::vector<int>{8, 8}));
}

TEST_F(CBindManagerTest, LockDropsPressesThatComeTooSoon)
{
    CBindManager bind(L"test", 0);
    bind.SetBinding("Abi-1", 'q', 0.1f);
    EXPECT_EQ(bind.GetSlot('q')->lock, 0.1f);

    const System::Event press = KeyEvent(System::Event::KeyPressed, 'q');
    const System::Event release = KeyEvent(System::Event::KeyReleased, 'q');
    // The first press registers in step 2; the second reaches the slot 0.05 s
    // later and is dropped; the third, 0.15 s after the first, registers.
    const std::vector<int> states =
        Run(bind, "Abi-1", {{press}, {release}, {press}, {}, {}, {}, {press}, {}});
    EXPECT_EQ(states, (std::vector<int>{0, 1, 4, 8, 8, 8, 8, 1}));

    // A lock argument of -2 leaves the lock alone.
    bind.SetBinding("Abi-2", 'q', CBindManager::LEAVE_LOCK);
    EXPECT_EQ(bind.GetSlot('q')->lock, 0.1f);
}

TEST_F(CBindManagerTest, GroupedKeysSettleTogether)
{
    CBindManager bind(L"test", 0);
    bind.SetBinding("MoveUpAbs", 'w', CBindManager::LEAVE_LOCK);
    bind.SetBinding("MoveLeftAbs", 'a', CBindManager::LEAVE_LOCK);
    bind.AddActionGroup({"MoveUpAbs", "MoveDownAbs", "MoveLeftAbs", "MoveRightAbs"}, 0.05f);

    Queue(KeyEvent(System::Event::KeyPressed, 'w'));
    Step();
    Step(); // w pending for 0 s
    EXPECT_EQ(bind.GetActionState("MoveUpAbs"), 40);
    Queue(KeyEvent(System::Event::KeyPressed, 'a'));
    Step(); // w pending for 0.025 s
    std::vector<int> up{bind.GetActionState("MoveUpAbs")};
    std::vector<int> left{bind.GetActionState("MoveLeftAbs")};
    for (int i = 0; i < 3; ++i)
    {
        Step();
        up.push_back(bind.GetActionState("MoveUpAbs"));
        left.push_back(bind.GetActionState("MoveLeftAbs"));
    }
    // w settles after more than 0.05 s and takes the later key with it: a
    // diagonal from its first frame.
    EXPECT_EQ(up, (std::vector<int>{40, 40, 1, 2}));
    EXPECT_EQ(left, (std::vector<int>{0, 40, 1, 2}));

    Queue(KeyEvent(System::Event::KeyReleased, 'w'));
    Step();
    EXPECT_EQ(States(bind, "MoveUpAbs", 5), (std::vector<int>{34, 34, 34, 4, 8}));
    EXPECT_EQ(bind.GetActionState("MoveLeftAbs"), 2);
}

TEST_F(CBindManagerTest, KeyLeavingItsGroupWhilePendingBecomesHeld)
{
    CBindManager bind(L"test", 0);
    bind.SetBinding("MoveUpAbs", 'w', CBindManager::LEAVE_LOCK);
    bind.AddActionGroup({"MoveUpAbs"}, 0.05f);
    Queue(KeyEvent(System::Event::KeyPressed, 'w'));
    Step();
    Step();
    EXPECT_EQ(bind.GetActionState("MoveUpAbs"), 40);
    bind.SetBinding("MoveUpAbs", 'x', CBindManager::LEAVE_LOCK);
    Step();
    EXPECT_EQ(bind.GetSlot('w')->state, 2);
}

TEST_F(CBindManagerTest, OneKeyServesTwoActions)
{
    CBindManager bind(L"test", 0);
    bind.SetBinding("Help", 305, CBindManager::LEAVE_LOCK);
    bind.SetBinding("Abilities", 305, CBindManager::LEAVE_LOCK);
    Queue(KeyEvent(System::Event::KeyPressed, 305));
    Step();
    Step();
    EXPECT_EQ(bind.GetActionState("Help"), 1);
    EXPECT_EQ(bind.GetActionState("Abilities"), 1);
}

TEST_F(CBindManagerTest, InputWithoutSlotIsIgnoredAndNoEdgeOutlivesItsFrame)
{
    CBindManager bind(L"test", 0);
    // Joystick 1, button 90: a slot above 511.
    const int highSlot = JOY_KEY_BASE + 100 + 90;
    ASSERT_GT(highSlot, 511);
    bind.SetBinding("Slot-0", highSlot, CBindManager::LEAVE_LOCK);
    bind.SetBinding("Slot-1", JOY_KEY_BASE + 50, CBindManager::LEAVE_LOCK);
    bind.SetBinding("Slot-2", 700, 0.5f);
    bind.SetBinding("Help", -1, CBindManager::LEAVE_LOCK);

    Queue(JoyButtonEvent(System::Event::JoyButtonPressed, 1, 90));
    Queue(JoyButtonEvent(System::Event::JoyButtonPressed, 7, 5));   // code 1031
    Queue(JoyButtonEvent(System::Event::JoyButtonPressed, 0, 150)); // would alias joystick 1
    Queue(JoyButtonEvent(System::Event::JoyButtonPressed, 100000, 0));
    Queue(KeyEvent(System::Event::KeyPressed, 700));
    Queue(KeyEvent(System::Event::KeyPressed, -1));
    Queue(KeyEvent(System::Event::KeyPressed, MOUSE_KEY_BASE)); // not a keyboard code
    Queue(MouseButtonEvent(System::Event::MouseButtonPressed, 9));
    Queue(MouseButtonEvent(System::Event::MouseButtonPressed, -3));
    System::Event axis;
    axis.Type = System::Event::JoyMoved;
    axis.JoyMove = {0, 0, 50.0f}; // an axis is no button
    Queue(axis);
    Step();
    EXPECT_EQ(States(bind, "Slot-0", 2), (std::vector<int>{1, 2}));
    EXPECT_EQ(bind.GetActionState("Slot-1"), 0);
    EXPECT_EQ(bind.GetActionState("Slot-2"), 0);
    EXPECT_EQ(bind.GetActionState("Help"), 0);
    EXPECT_EQ(bind.GetSlot(700), nullptr);
    EXPECT_EQ(bind.GetSlot(-1), nullptr);
    for (int key = 0; key < KEY_SLOT_COUNT; ++key)
    {
        if (key != highSlot)
        {
            EXPECT_EQ(bind.GetSlot(key)->state, 0) << key;
        }
    }
}

TEST_F(CBindManagerTest, LosingTheFocusReleasesBothPlayersActualBinds)
{
    CBindManager* first = CBindManager::CreateBindManager(0, L"one");
    CBindManager* second = CBindManager::CreateBindManager(1, L"two");
    first->SetBinding("MoveUp", 'w', CBindManager::LEAVE_LOCK);
    second->SetBinding("MoveUp", 293, CBindManager::LEAVE_LOCK);
    Queue(KeyEvent(System::Event::KeyPressed, 'w'));
    Queue(KeyEvent(System::Event::KeyPressed, 293));
    Step();
    Step();
    Step();
    ASSERT_EQ(first->GetActionState("MoveUp"), 2);
    ASSERT_EQ(second->GetActionState("MoveUp"), 2);

    System::Event lost;
    lost.Type = System::Event::LostFocus;
    Queue(lost);
    Step();
    EXPECT_EQ(first->GetActionState("MoveUp"), 4);
    EXPECT_EQ(second->GetActionState("MoveUp"), 4);
    Step();
    EXPECT_EQ(first->GetActionState("MoveUp"), 8);
    EXPECT_EQ(second->GetActionState("MoveUp"), 8);
}

TEST(CBindManagerRegistryTest, ReleaseAllBindsWithoutBindManagersDoesNothing)
{
    EXPECT_EQ(CBindManager::GetActualBindManager(0), nullptr);
    CBindManager::ReleaseAllBinds();
    EXPECT_EQ(CBindManager::GetBindManagerCount(0), 0u);
}

TEST(CBindManagerRegistryTest, FindsBindManagersByNameAndPosition)
{
    CBindManager* a = CBindManager::CreateBindManager(1, L"Arrows");
    CBindManager* b = CBindManager::CreateBindManager(1, L"Custom");
    EXPECT_EQ(CBindManager::GetActualBindManager(1), b);
    EXPECT_EQ(CBindManager::FindBindManager(1, L"Arrows"), a);
    EXPECT_EQ(CBindManager::FindBindManager(0, L"Arrows"), nullptr);
    EXPECT_EQ(CBindManager::FindBindManager(5, L"Arrows"), nullptr);
    EXPECT_EQ(CBindManager::IndexOfBindManager(1, "Custom"), 1);
    EXPECT_EQ(CBindManager::IndexOfBindManager(1, "Missing"), -1);
    EXPECT_EQ(CBindManager::GetBindManagerName(1, 0), L"Arrows");
    EXPECT_EQ(CBindManager::GetBindManagerName(1, 2), L"incorrect bind id!");
    EXPECT_EQ(CBindManager::GetBindManagerName(1, -1), L"incorrect bind id!");

    CBindManager::SetActualBindManagerByName(L"Arrows", 1);
    EXPECT_EQ(CBindManager::GetActualBindManager(1), a);
    CBindManager::SetActualBindManagerByName(L"Missing", 1);
    EXPECT_EQ(CBindManager::GetActualBindManager(1), a);

    RecordedDiagnostics diagnostics;
    CBindManager::SetActualBindManager(2, 1);
    EXPECT_EQ(diagnostics.Text(),
              "warning: CBindManager::SetActualBindManager: nr >= mBindManager.size(), returning\n");
    EXPECT_EQ(CBindManager::GetActualBindManager(1), a);
    CBindManager::SetActualBindManager(1, 1);
    EXPECT_EQ(CBindManager::GetActualBindManager(1), b);
}

TEST(CBindManagerDescriptionTest, ListsBindingsInActionOrderWithKeyNames)
{
    TempFolder dir;
    UseControlsLocale(dir, "<entry key=\"CTRL_MOVEUP_DESC\" value=\"Forward\" />\n"
                           "<entry key=\"CTRL_ABI-0_DESC\" value=\"Ability 1\" />\n");
    CBindManager bind(L"test", 0);
    bind.SetBinding("MoveUp", 'w', CBindManager::LEAVE_LOCK);
    bind.SetBinding("Abi-0", MOUSE_KEY_BASE, CBindManager::LEAVE_LOCK);
    bind.SetBinding("Help", 256, CBindManager::LEAVE_LOCK);
    const std::wstring expected = L"Controls:\nAbility 1 - LMB\n??? - \nForward - W\n";
    EXPECT_EQ(bind.GetBindingsDescription(), expected);
    EXPECT_EQ(bind.GetDescription(), expected);
}

// The cast menu's key does something only in a scheme with a cast menu; the
// quick attack's works in every scheme.
TEST(CBindManagerDescriptionTest, ListsTheCastMenusKeyOnlyWithACastMenu)
{
    TempFolder dir;
    UseControlsLocale(dir, "<entry key=\"CTRL_SPECIALATTACK_DESC\" value=\"Cast menu\" />\n"
                           "<entry key=\"CTRL_QUICKATTACK_DESC\" value=\"Quick attack\" />\n");
    CBindManager bind(L"test", 0);
    bind.SetBinding("SpecialAttack", 'q', CBindManager::LEAVE_LOCK);
    bind.SetBinding("QuickAttack", 'e', CBindManager::LEAVE_LOCK);
    EXPECT_EQ(bind.GetBindingsDescription(), L"Controls:\nQuick attack - E\n");
    bind.SetCastMenu(std::make_unique<BindButtonGroup>());
    EXPECT_EQ(bind.GetBindingsDescription(), L"Controls:\nQuick attack - E\nCast menu - Q\n");
}
