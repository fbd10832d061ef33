/*
 * Plays the game in the editor's frame as player 0: it reads the game's state directly but acts
 * through key events sent by the harness. Actions are looked up in the player's bindings, so
 * callers name an action and not a key. Face and WalkTo repeat Steer frame by frame, and Steer
 * works through Hold, which keeps at most one key down and remembers it in mHeld between calls.
 */
#include "tools/support/CCanvasPlayer.h"

#include "CGame.h"
#include "Logic/Abilities/CAbilityPerformer.h"
#include "Logic/CLogic.h"
#include "Logic/CPlayer.h"
#include "Logic/CPlayerManager.h"
#include "input/CBindManager.h"
#include "input/CPlayerController.h"
#include "input/Keys.h"
#include "tools/support/CEditorHarness.h"

#include <gtest/gtest.h>

#include <gdk/gdk.h>
#include <gdk/gdkkeysyms.h>

#include <cmath>

// A key still held is let go, but only while there is a frame left to receive the release.
CCanvasPlayer::~CCanvasPlayer()
{
    if (mHeld && mHarness.IsFrameOpen())
        mHarness.KeyUp(mHeld);
}

CPlayer* CCanvasPlayer::Player()
{
    return CPlayerManager::GetSingleton()->GetPlayer(0);
}

// Ready means that the player exists, its performer is idle and no ability entry has cooldown
// left; a single entry still cooling down is enough for false.
bool CCanvasPlayer::ReadyToAct()
{
    const CPlayer* player = Player();
    if (!player || player->mAbilityPerformer.GetState() != CAbilityPerformer::stIdle)
        return false;
    for (const CAbilityPerformer::CAbilityEntry& entry : player->mAbilityPerformer.mEntries)
        if (entry.cooldownLeft > 0.0f)
            return false;
    return true;
}

void CCanvasPlayer::StartNewGame()
{
    ASSERT_NO_FATAL_FAILURE(mHarness.TypeAtConsole("start-new-game"));
    ASSERT_EQ(CLogic::GetSingleton()->GetState(), L"playing");
    ASSERT_NE(Player(), nullptr);
    mHarness.PressKey(GDK_KEY_x);
    // Waits for the game to unfreeze, so that keys sent after a successful start meet a running
    // game.
    ASSERT_TRUE(mHarness.RunUntil([] { return !CGame::GetSingleton()->mFrozen; }));
}

// Gives the GDK key value for the key bound to the action, or 0 if there is no bind manager or the
// bound key is not among those handled here.
unsigned CCanvasPlayer::KeyOf(const char* action)
{
    const System::Input::CBindManager* binds = System::Input::CBindManager::GetActualBindManager(0);
    const int code = binds ? binds->GetActionKey(action) : -1;
    // Relies on the engine's codes for letters and digits being their character codes.
    if ((code >= Key::A && code <= Key::Z) || (code >= Key::Num0 && code <= Key::Num9))
        return gdk_unicode_to_keyval(static_cast<guint32>(code));
    // Both sets of function keys run consecutively, so F3 becomes GDK_KEY_F1 + 2.
    if (code >= Key::F1 && code <= Key::F12)
        return GDK_KEY_F1 + static_cast<unsigned>(code - Key::F1);
    switch (code)
    {
    case Key::Space:
        return GDK_KEY_space;
    case Key::Tab:
        return GDK_KEY_Tab;
    case Key::Escape:
        return GDK_KEY_Escape;
    default:
        return 0;
    }
}

void CCanvasPlayer::Hold(const char* action)
{
    const unsigned key = action ? KeyOf(action) : 0;
    // Steer calls this on every frame; returning here keeps the key down without sending a second
    // press.
    if (key == mHeld)
        return;
    if (mHeld)
        mHarness.KeyUp(mHeld);
    mHeld = key;
    if (mHeld)
        mHarness.KeyDown(mHeld);
}

void CCanvasPlayer::Press(const char* action)
{
    const unsigned key = KeyOf(action);
    ASSERT_NE(key, 0u) << action;
    // Down for a step at least: the game reads its keys held as well as
    // pressed.
    mHarness.KeyDown(key);
    ASSERT_TRUE(mHarness.RunFrames(2));
    mHarness.KeyUp(key);
    ASSERT_TRUE(mHarness.RunFrames(1));
}

void CCanvasPlayer::Tap(const char* action)
{
    // Both events are sent before a frame runs, and the caller has to run the frames that let the
    // game act on them.
    const unsigned key = KeyOf(action);
    ASSERT_NE(key, 0u) << action;
    mHarness.KeyDown(key);
    mHarness.KeyUp(key);
}

void CCanvasPlayer::TapTwice(const char* action)
{
    ASSERT_NO_FATAL_FAILURE(Tap(action));
    ASSERT_TRUE(mHarness.RunFrames(1));
    ASSERT_NO_FATAL_FAILURE(Tap(action));
}

const CAbility* CCanvasPlayer::AbilityStartedBy(const std::function<void()>& keys)
{
    CPlayerController* controller = Player() ? Player()->GetController() : nullptr;
    if (!controller)
        return nullptr;
    // Clears the outcome of any earlier ability, which the wait below would otherwise take for a
    // start caused by these keys.
    controller->mLastAbility = nullptr;
    controller->mLastResult = uarNoSuchAbility;
    keys();
    if (!mHarness.RunUntil([controller] { return controller->mLastResult == uarStarted; },
                           CEditorHarness::FramesIn(3.0f)))
        return nullptr;
    return controller->mLastAbility.Get();
}

void CCanvasPlayer::Type(const std::string& sequence)
{
    Hold(nullptr);
    for (char letter : sequence)
    {
        // Letters count from 'a', so "c" taps the action "AbiX-2"; the sequence must be in lower
        // case.
        const std::string action = "AbiX-" + std::to_string(letter - 'a');
        ASSERT_NO_FATAL_FAILURE(Tap(action.c_str()));
        // The next key 0.15 s later, at a steady typist's pace.
        ASSERT_TRUE(mHarness.RunFrames(5));
    }
}

// The signed turn in degrees, positive to the left. The player must exist, which Face and WalkTo
// check before each call.
float CCanvasPlayer::TurnTo(const sf::Vector2f& point)
{
    const CPlayer* player = Player();
    const sf::Vector2f d = point - player->mPosition;
    // The facing of an angle a is (-sin a, -cos a).
    const float wanted = std::atan2(-d.x, -d.y) * 180.0f / 3.14159265f;
    const CPlayerController* controller = player->GetController();
    const float facing = controller ? controller->mAngle : static_cast<float>(player->mRotation);
    // Takes the short way round: a wanted angle of 170 with a facing of -170 differs by 340, which
    // becomes -20, a small turn to the right.
    return std::remainder(wanted - facing, 360.0f);
}

// Spends one frame either turning or walking, never both, since only one key is held. False means
// that the frame could not be run.
bool CCanvasPlayer::Steer(const sf::Vector2f& point, float within, bool walk)
{
    const float turn = TurnTo(point);
    if (std::fabs(turn) > within)
        Hold(turn > 0.0f ? "TurnLeft" : "TurnRight");
    else
        Hold(walk ? "MoveUp" : nullptr);
    return mHarness.RunFrames(1);
}

bool CCanvasPlayer::Face(const sf::Vector2f& point, float within, int frames)
{
    // The player is looked up again on each pass, as it may be gone after a frame. Every way out
    // of the loop releases the held key.
    for (int frame = 0; frame < frames && Player(); ++frame)
    {
        if (std::fabs(TurnTo(point)) <= within)
        {
            Hold(nullptr);
            return true;
        }
        if (!Steer(point, within, false))
            break;
    }
    Hold(nullptr);
    return false;
}

bool CCanvasPlayer::WalkTo(const sf::Vector2f& point, float within, int frames)
{
    for (int frame = 0; frame < frames && Player(); ++frame)
    {
        const sf::Vector2f d = point - Player()->mPosition;
        if (std::hypot(d.x, d.y) <= within)
        {
            Hold(nullptr);
            return true;
        }
        // Walks while the heading is within 10 degrees of the point and stops to turn when it
        // drifts further, so the course is corrected along the way.
        if (!Steer(point, 10.0f, true))
            break;
    }
    Hold(nullptr);
    return false;
}
