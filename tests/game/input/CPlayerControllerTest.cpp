/*
 * Checks how a player's typed keys become movement, turning, key sequences and abilities, at two
 * depths. Most tests press keys on a bind manager by hand, then step the bind manager, the input
 * handler and the player in that order, or skip the first two and call PressKey on the controller.
 * The last fixture queues key events through the game loop instead, so listener order and event
 * delay count too. In both, the ability files must be on disk before the player that uses them is
 * built. Many checks read the controller's sequence fields directly, so they depend on how many
 * updates have run since the last key.
 */
#include "input/CPlayerController.h"

#include "Logic/Abilities/CAbilityTree.h"
#include "Logic/Abilities/CTriggerEffects.h"
#include "Logic/CLogic.h"
#include "Logic/CPlayer.h"
#include "Logic/CPlayerManager.h"
#include "Logic/Effects/CAppliedEffect.h"
#include "Logic/Effects/CAppliedEffectContainer.h"
#include "Rendering/animations/AnimSet.h"
#include "audio/CAudioManager.h"
#include "audio/CSoundPlayer.h"
#include "console/CConsole.h"
#include "game/Logic/Abilities/AbilityTestSupport.h"
#include "input/CBindManager.h"
#include "input/CInputHandler.h"
#include "input/Keys.h"
#include "support/EngineKeyEvent.h"
#include "support/MapTestSupport.h"
#include "support/RecordedDiagnostics.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

using System::Input::CBindManager;

namespace
{
// Seconds per update; expected values follow from it, such as a full-speed turn of 270 * 0.025 =
// 6.75 degrees in one update.
constexpr float kFrameStep = 0.025f;

// Player 0 with the abilities "ab" (bolt), "d" (once) and the malformed "ae";
// its actual bind manager binds keys the test presses by hand.
class CPlayerControllerTest : public testing::Test
{
protected:
    // Order matters here: the ability files come before the tree that names them, and the tree is
    // loaded before the player receives its address.
    CPlayerControllerTest()
    {
        MapTest::Start();
        CLogic::GetSingleton()->SetState(L"playing", L"set-logic-state");
        AbilityTest::Write("bolt", "self", "<trigger>ab</trigger>");
        AbilityTest::Write("once", "self", "<trigger>d</trigger>");
        // This one is not listed in the tree below, so the player starts without it; a test loads
        // it by its path and adds it to a list itself.
        AbilityTest::Write("odd", "self", "<trigger>ae</trigger>");
        // The order of the entries gives the ability indices the tests expect: bolt is 0 and once
        // is 1, so the next ability added becomes 2.
        ConsoleTest::WriteFile(
            "trees/test.xml",
            "<root><name>Test</name>"
            "<ability code=\"bolt\"><name>abilities/bolt.xml</name><start-level>1</start-level>"
            "</ability>"
            "<ability code=\"once\"><name>abilities/once.xml</name><start-level>1</start-level>"
            "</ability></root>");
        CAbilityTree::Load("trees/test.xml", &tree);
        player = std::make_unique<CPlayer>(L"tester");
        player->mAbilityPerformer.SetAbilityLists(&player->mAbilities, &player->mAbilityAnimationSlots);
        // These two base values are what the movement and turn tests calculate with: 4 becomes a
        // velocity of -4 when walking up, and 270 is the full turn rate per second.
        player->mStats.SetBaseAspect(aSpeed, 4.0f);
        player->mStats.SetBaseAspect(aTurnSpeed, 270.0f);
        player->SetAbilityTrees({"test"}, {&tree});
        controller = player->GetController();
        // The manager is given a plain pointer while the fixture's unique_ptr keeps the ownership,
        // so the player must stay alive as long as frames are run.
        CPlayerManager::GetSingleton()->RegisterPlayer(player.get(), 0);

        binds = CBindManager::CreateBindManager(0, L"test");
        // The manager just created is the last in player 0's list, so its position is the count
        // minus one: with one manager, 0.
        CBindManager::SetActualBindManager(static_cast<unsigned>(CBindManager::GetBindManagerCount(0) - 1),
                                           0);
        const char* actions[] = {"MoveUp", "MoveDown", "TurnLeft", "AbiX-0", "AbiX-1"};
        // Gives a to MoveUp, b to MoveDown, c to TurnLeft, d to AbiX-0 and e to AbiX-1. Keep these
        // apart from the trigger letters: pressing key d types the sequence letter a, which is
        // index 0.
        int key = 'a';
        for (const char* action : actions)
            binds->SetBinding(action, key++, CBindManager::LEAVE_LOCK);
    }

    // One frame of input as the engine runs it: the binds, the handler, the
    // player.
    void Frame()
    {
        // The bind manager first turns the presses into states, the handler then reads those
        // states, and the player's update acts on them. In another order a press would act a frame
        // later.
        binds->FrameStarted(kFrameStep);
        CInputHandler::GetSingleton()->FrameStarted(kFrameStep);
        player->Update(kFrameStep);
    }
    // Goes straight to the bind manager and not through the game's event queue, so the press
    // already counts in the next Frame().
    void Press(int key) { binds->KeyPressed({key, false, false, false}); }
    void Release(int key) { binds->KeyReleased({key, false, false, false}); }

    // Declared before the player, which holds its address: members are destroyed in reverse order,
    // so the tree outlives the player.
    CAbilityTree tree;
    std::unique_ptr<CPlayer> player;
    CPlayerController* controller = nullptr;
    CBindManager* binds = nullptr;
};

// While opposite keys are held the move time stays at one step, 0.025, however many frames pass.
// Once b is released it adds up, giving 0.05 after the next frame.
TEST_F(CPlayerControllerTest, BothMoveKeysCancelAndOneMoves)
{
    Press('a');
    Press('b');
    Frame();
    Frame();
    EXPECT_EQ(player->mVelocity, sf::Vector2f(0.0f, 0.0f));
    // Restarted by the handler in every frame.
    EXPECT_FLOAT_EQ(controller->mMoveTime, kFrameStep);
    Release('b');
    Frame();
    // Up is negative y, and the size is the base speed set by the fixture.
    EXPECT_NEAR(player->mVelocity.y, -4.0f, 1e-4f);
    EXPECT_FLOAT_EQ(controller->mMoveTime, 2.0f * kFrameStep);
}

// Sets the turn fields by hand and updates the controller alone, so no handler can overwrite them.
// The first update must turn half the full step, 270 * 0.025 * 0.5 = 3.375 degrees, and the second
// the whole 6.75.
TEST_F(CPlayerControllerTest, ATurnRampsUpToFullSpeed)
{
    controller->mTurn = CPlayerController::kTurnLeft;
    controller->mTurnTime = 0.075f;
    controller->mAngle = 0.0f;
    controller->Update(kFrameStep);
    EXPECT_NEAR(controller->mAngle, 270.0f * kFrameStep * 0.5f, 1e-3f);
    controller->mTurnTime = 0.2f;
    // The angle is put back to 0 so that the check sees this update's turn alone.
    controller->mAngle = 0.0f;
    controller->Update(kFrameStep);
    EXPECT_NEAR(controller->mAngle, 270.0f * kFrameStep, 1e-3f);
}

TEST_F(CPlayerControllerTest, KeySequencesUseTheirAbilityOrAreReported)
{
    RecordedDiagnostics diagnostics;
    // The last argument tells a held key from a fresh press: false here is a new press. The key
    // enters the sequence with the update that follows, so each press gets its own update.
    controller->PressKey(CPlayerController::kCombinationKey, 0, false);
    player->Update(kFrameStep);
    EXPECT_EQ(controller->mSequence, std::vector<int>{0});
    controller->PressKey(CPlayerController::kCombinationKey, 1, false);
    player->Update(kFrameStep);
    EXPECT_TRUE(controller->mPerformed);
    // A completed sequence moves to mLastSequence and leaves mSequence empty, ready for the next
    // key.
    EXPECT_EQ(controller->mLastSequence, (std::vector<int>{0, 1}));
    EXPECT_TRUE(controller->mSequence.empty());
    EXPECT_EQ(controller->mLastResult, uarStarted);

    // No ability begins with "b a".
    controller->PressKey(CPlayerController::kCombinationKey, 1, false);
    // Key 1 stays in the sequence although no ability begins with it; the report comes with the
    // second key and names both as 1-0.
    player->Update(kFrameStep);
    controller->PressKey(CPlayerController::kCombinationKey, 0, false);
    player->Update(kFrameStep);
    EXPECT_THAT(diagnostics.Text(), testing::HasSubstr("Sequence not found: 1-0\n"));
    EXPECT_TRUE(controller->mSequence.empty());

    // A lone first key waits, then times out.
    controller->PressKey(CPlayerController::kCombinationKey, 0, false);
    // Thirty updates are 0.75 s, which bounds the wait: if the timeout did not come, the loop
    // would still end and the checks after it would fail.
    for (int i = 0; i < 30 && !controller->mSequence.empty(); ++i)
        player->Update(kFrameStep);
    EXPECT_THAT(diagnostics.Text(), testing::HasSubstr("sequence time exceeded for sequence: 0\n"));
    EXPECT_TRUE(controller->mSequence.empty());
}

TEST_F(CPlayerControllerTest, ATriggerWithALetterPastDIsLeftOut)
{
    AbilityTest::Write("odd", "self", "<trigger>ae</trigger>");
    SAbilityRecord odd;
    odd.ability = System::Resource::CResourceManager::GetSingleton()->GetAbility("abilities/odd.xml");
    ASSERT_NE(odd.ability, nullptr);
    // A copy is extended, so the player's own ability list keeps its two entries.
    std::vector<SAbilityRecord> abilities = player->mAbilities;
    abilities.push_back(odd);
    RecordedDiagnostics diagnostics;
    controller->BuildSequenceTree(abilities);
    EXPECT_THAT(diagnostics.Text(), testing::HasSubstr("warning: key sequence \"ae\""));
    // FindSequence answers in three ways: the ability's index for a full trigger, kPrefix for keys
    // that only begin one, and -1 for keys that lead nowhere. Here 0 then 1 is bolt, 3 alone is
    // once, 0 alone begins bolt, and nothing starts with 2.
    EXPECT_EQ(controller->FindSequence({0, 1}), 0);
    EXPECT_EQ(controller->FindSequence({3}), 1);
    EXPECT_EQ(controller->FindSequence({0}), SequenceNode::kPrefix);
    EXPECT_EQ(controller->FindSequence({2}), -1);
}

TEST_F(CPlayerControllerTest, ATypedTriggerPlaysItsSoundAppliesItsEffectOnceAndHoldsItsPose)
{
    // "b c" leads on to the ability "b c a": the pose is held while the
    // player goes on typing.
    AbilityTest::Write("chain", "self", "<trigger>bca</trigger>");
    SAbilityRecord chain;
    chain.ability = System::Resource::CResourceManager::GetSingleton()->GetAbility("abilities/chain.xml");
    ASSERT_NE(chain.ability, nullptr);
    // Appended behind bolt and once, hence index 2. The sequence tree is then rebuilt, since b c
    // must be known as the beginning of b c a for the sequence to stay open.
    ASSERT_EQ(player->mAbilityPerformer.AddAbility(chain, -1), 2);
    controller->BuildSequenceTree(player->mAbilities);

    std::unique_ptr<AnimSet> animations = MakeAnimSet();
    // The anim name attack in the file below must resolve to this slot; the expected pose is read
    // back from slot 2 as well.
    SetAnimSlot(animations.get(), 2, "walker-walk");
    // The two parts of the list are observed separately: the console text records one call per
    // application, while the timed speed change leaves an applied effect that can be counted on
    // the player.
    ConsoleTest::WriteFile("triggers.xml",
                           "<root type=\"trigger-effects\">"
                           "<sequence trigger=\"bc\"><sound>data/sounds/click.wav</sound>"
                           "<effect type=\"list\">"
                           "<effect type=\"console\"><text>test-record bc</text></effect>"
                           "<effect type=\"timed\"><time value=\"4\"/>"
                           "<effect type=\"modify\"><aspect value=\"speed\"/><amount value=\"1.5\"/>"
                           "</effect></effect></effect>"
                           "<anim>attack</anim></sequence></root>");
    CTriggerEffects effects;
    effects.Load("triggers.xml", animations.get());
    controller->mTriggerEffects = &effects;
    Audio::CSoundPlayer* sounds = Audio::CAudioManager::GetSingleton()->GetSoundPlayer();
    ASSERT_TRUE(sounds->IsDeviceAvailable());
    // Cleared so that the number of calls equals the round number.
    ConsoleTest::Calls().clear();

    // Counts the applied effects the controller's typing put on its player.
    auto fromTyping = [this]
    {
        size_t count = 0;
        // Entries that are ending are skipped, so an effect on its way out is not counted beside
        // the one replacing it. The source check leaves out effects the typing did not cause.
        for (const CAppliedEffectContainer::Entry& entry : player->mAppliedEffects.GetEntries())
            count += !entry.ending && entry.effect && entry.effect->mSource == controller->mSource ? 1 : 0;
        return count;
    };
    const SAnimation* pose = GetAnimSetAnimation(animations.get(), 2);
    ASSERT_NE(pose, nullptr);
    for (int round = 1; round <= 2; ++round)
    {
        SCOPED_TRACE(round);
        controller->PressKey(CPlayerController::kCombinationKey, 1, false);
        player->Update(kFrameStep);
        controller->PressKey(CPlayerController::kCombinationKey, 2, false);
        player->Update(kFrameStep);
        // The keys remain because b c is only a prefix. Its sound, effect and pose must come now,
        // before any ability has started.
        EXPECT_EQ(controller->mSequence, (std::vector<int>{1, 2}));
        EXPECT_EQ(ConsoleTest::Calls().size(), static_cast<size_t>(round));
        // Typing the sequence again replaces its effect rather than stacking
        // a second one.
        EXPECT_EQ(fromTyping(), 1u);
        EXPECT_EQ(player->mAbilityPerformer.GetHoldingAnimation(), pose);
        // The first round's sound is still listed as playing in the second, so the count grows to
        // 2.
        EXPECT_EQ(sounds->GetPlaying().size(), static_cast<size_t>(round));

        // The ability it led to lets the pose go.
        controller->PressKey(CPlayerController::kCombinationKey, 0, false);
        player->Update(kFrameStep);
        EXPECT_TRUE(controller->mSequence.empty());
        EXPECT_EQ(player->mAbilityPerformer.GetHoldingAnimation(), nullptr);
        // The next round needs an idle performer. The limit of 400 updates, 10 s, keeps a cast
        // that does not finish from hanging the test.
        for (int i = 0; i < 400 && player->mAbilityPerformer.GetState() != CAbilityPerformer::stIdle; ++i)
            player->Update(kFrameStep);
        ASSERT_EQ(player->mAbilityPerformer.GetState(), CAbilityPerformer::stIdle);
    }
    EXPECT_EQ(ConsoleTest::RecordedWords(), (std::vector<std::wstring>{L"bc", L"bc"}));
}

TEST_F(CPlayerControllerTest, AHeldKeyRepeatsOnlyWhileHoldingIsAllowed)
{
    // Not allowed: only the press edge counts.
    Press('d');
    Frame();
    Frame();
    EXPECT_EQ(controller->mSequence, std::vector<int>{0});
    Release('d');
    // The lone 0 is still waiting for a second key; without clearing it the next part would start
    // in the middle of a sequence.
    controller->mSequence.clear();
    Frame();
    Frame();

    // After a one-key sequence holding is allowed: a held key comes again
    // every frame.
    controller->mLastSequence = {3};
    ASSERT_TRUE(controller->IsHoldAllowed());
    Press('d');
    Frame();
    // Removes the entry made by the press edge, so a 0 seen after the next frame can only come
    // from the key being held.
    controller->mSequence.clear();
    Frame();
    EXPECT_EQ(controller->mSequence, std::vector<int>{0});
}

TEST_F(CPlayerControllerTest, AChannelGoesOnWhileItsKeyIsHeldAndBreaksOnAnother)
{
    // The trigger c a is the sequence 2, 0, and key 0 as its last key is the one that must be
    // held. The focus values make the ability a channel, which the controller tracks in mFocused.
    AbilityTest::Write(
        "beam", "self",
        "<trigger>ca</trigger><focus-mana-cost value=\"1\"/><focus-max-duration value=\"9\"/>");
    SAbilityRecord beam;
    beam.ability = System::Resource::CResourceManager::GetSingleton()->GetAbility("abilities/beam.xml");
    ASSERT_NE(beam.ability, nullptr);
    // Kept for two uses: checking the sequence lookup, and clearing this ability's cooldown later
    // on.
    const int index = player->mAbilityPerformer.AddAbility(beam, -1);
    player->Update(kFrameStep);
    ASSERT_EQ(controller->FindSequence({2, 0}), index);

    controller->PressKey(CPlayerController::kCombinationKey, 2, false);
    player->Update(kFrameStep);
    controller->PressKey(CPlayerController::kCombinationKey, 0, false);
    player->Update(kFrameStep);
    ASSERT_EQ(controller->mFocused, beam.ability);
    EXPECT_TRUE(controller->IsHoldAllowed());
    // Held, the channel goes on from frame to frame.
    for (int frame = 0; frame < 3; ++frame)
    {
        controller->PressKey(CPlayerController::kCombinationKey, 0, true);
        player->Update(kFrameStep);
        EXPECT_EQ(controller->mFocused, beam.ability);
        EXPECT_TRUE(player->mAbilityPerformer.mFocus);
    }
    // Another key breaks it at once.
    controller->PressKey(CPlayerController::kCombinationKey, 1, false);
    EXPECT_EQ(controller->mFocused, nullptr);
    EXPECT_FALSE(player->mAbilityPerformer.mFocus);
    EXPECT_TRUE(controller->mSequence.empty());

    // Let go, it breaks in the next update.
    controller->mLastSequence.clear();
    // Clears the cooldown left by the first cast, so the second one can start without waiting.
    player->mAbilityPerformer.mEntries[static_cast<size_t>(index)].cooldownLeft = 0.0f;
    controller->PressKey(CPlayerController::kCombinationKey, 2, false);
    player->Update(kFrameStep);
    controller->PressKey(CPlayerController::kCombinationKey, 0, false);
    player->Update(kFrameStep);
    ASSERT_EQ(controller->mFocused, beam.ability);
    // An update without a held press before it is how the controller sees that the key was let go.
    player->Update(kFrameStep);
    EXPECT_EQ(controller->mFocused, nullptr);
    EXPECT_FALSE(player->mAbilityPerformer.mFocus);
}

TEST_F(CPlayerControllerTest, AHeldPlayerTypesNoSequence)
{
    // Each case is a pair of functions that put the player into a held state and take it out
    // again, so one test body serves both causes.
    struct Hold
    {
        const char* name;
        void (*begin)(CPlayer&);
        void (*end)(CPlayer&);
    };
    const Hold holds[] = {
        {"stunned", [](CPlayer& p) { p.mHoldCount = 1; }, [](CPlayer& p) { p.mHoldCount = 0; }},
        {"knocked back",
         [](CPlayer& p)
         {
             // Ending this case resets the factor alone, and the test expects the player to be
             // free from that.
             p.mKnockbackVelocity[0] = 10.0f;
             p.mKnockbackFactor = 1.0f;
         },
         [](CPlayer& p) { p.mKnockbackFactor = 0.0f; }},
    };
    // "AbiX-0" then "AbiX-1": the keys of "ab".
    auto typeBolt = [this]
    {
        Press('d');
        Frame();
        Release('d');
        // Releasing d and pressing e fall into the same frame. They are different keys, so both
        // edges act at once and the sequence goes on without a gap.
        Press('e');
        Frame();
        Release('e');
        Frame();
    };
    for (const Hold& hold : holds)
    {
        SCOPED_TRACE(hold.name);
        // The previous case ended with a successful cast, whose traces would otherwise break the
        // checks for no cast.
        controller->mLastSequence.clear();
        controller->mLastAbility = nullptr;
        hold.begin(*player);
        Frame();
        ASSERT_EQ(player->mMotionState, CActor::msHeld);
        typeBolt();
        // Confirms the hold lasted through the typing; had it ended early, the missing cast would
        // prove nothing about held players.
        ASSERT_EQ(player->mMotionState, CActor::msHeld);
        EXPECT_EQ(controller->mLastAbility, nullptr);
        EXPECT_TRUE(controller->mSequence.empty());

        // Free again, the keys typed while held are not cast late; new ones
        // are.
        hold.end(*player);
        // Gives any key still waiting from the held time the chance to act before the check that
        // nothing was cast.
        Frame();
        Frame();
        ASSERT_EQ(player->mMotionState, CActor::msFree);
        EXPECT_EQ(controller->mLastAbility, nullptr);
        typeBolt();
        EXPECT_EQ(controller->mLastSequence, (std::vector<int>{0, 1}));
        EXPECT_NE(controller->mLastAbility, nullptr);
    }
}

TEST_F(CPlayerControllerTest, NoInputIsReadWhileTheConsoleIsShown)
{
    CConsole::GetSingleton()->KeyPressed({Key::F11, false, false, false});
    ASSERT_TRUE(CConsole::GetSingleton()->IsShown());
    // Moving, turning and the keys of "ab", all held or typed while the
    // console is open: the player stands still and nothing is cast.
    const float angle = controller->mAngle;
    // These presses reach the bind manager directly, past the game's event queue, so nothing on
    // that way keeps them from the player.
    Press('a');
    Press('c');
    Press('d');
    Frame();
    Release('d');
    Press('e');
    Frame();
    Release('e');
    Frame();
    EXPECT_EQ(controller->mMoveFlags, 0);
    EXPECT_EQ(controller->mTurn, CPlayerController::kTurnNone);
    EXPECT_EQ(controller->mAngle, angle);
    EXPECT_EQ(player->mVelocity, sf::Vector2f(0.0f, 0.0f));
    EXPECT_TRUE(controller->mSequence.empty());
    EXPECT_TRUE(controller->mLastSequence.empty());
    EXPECT_EQ(controller->mLastAbility, nullptr);
}
} // namespace

namespace
{
// The whole engine stepped as the host steps it, unfrozen, with key events
// queued through CGame.
class PlayerInputEngineTest : public testing::Test
{
protected:
    // The edited player file must be written before the test calls CreatePlayer, which is when the
    // ability tree takes effect.
    PlayerInputEngineTest()
    {
        MapTest::Start();
        AbilityTest::Write("bolt", "self", "<trigger>ab</trigger>");
        ConsoleTest::WriteFile("trees/test.xml", "<root><name>Test</name><ability code=\"bolt\">"
                                                 "<name>abilities/bolt.xml</name><start-level>1</start-level>"
                                                 "</ability></root>");
        std::string player = ConsoleTest::ReadFile("data/player/player0.xml");
        // The tree entry goes right before the hud element. If the file had no such element, find
        // would return npos and insert would throw, so the setup fails instead of running without
        // the ability.
        player.insert(player.find("<hud>"), "<ability-tree code=\"test\">trees/test.xml</ability-tree>\n");
        ConsoleTest::WriteFile("data/player/player0.xml", player);

        game = CGame::GetSingleton();
        // Slightly more than the 0.025 s step, so one update runs exactly one step when it starts
        // from an empty accumulator, with no rounding shortfall.
        game->SetFrameTimeSource([] { return 0.026f; });
        game->mFrozen = false;
        CLogic::GetSingleton()->SetState(L"playing", L"set-logic-state");
        // The result is not used; the call makes sure the handler exists before the first step.
        CInputHandler::GetSingleton();
        binds = CBindManager::CreateBindManager(0, L"test");
        CBindManager::SetActualBindManager(static_cast<unsigned>(CBindManager::GetBindManagerCount(0) - 1),
                                           0);
        binds->SetBinding("MoveUp", 'w', CBindManager::LEAVE_LOCK);
        binds->SetBinding("AbiX-0", 'j', CBindManager::LEAVE_LOCK);
        binds->SetBinding("AbiX-1", 'k', CBindManager::LEAVE_LOCK);
    }

    void Step(int frames = 1)
    {
        for (int i = 0; i < frames; ++i)
        {
            // Drops the 0.001 s left over from the last update. Kept, the rests would add up to an
            // extra step after about 25 frames.
            game->mAccumulator = 0.0f;
            game->Update();
        }
    }
    // An event is handed out after the frame listeners of its step, so the press needs a second
    // step to be read. The release gets one step here and is read in the step after Tap returns.
    void Tap(int key)
    {
        game->QueueEvent(KeyEvent(System::Event::KeyPressed, key));
        Step(2);
        game->QueueEvent(KeyEvent(System::Event::KeyReleased, key));
        Step();
    }

    CGame* game = nullptr;
    CBindManager* binds = nullptr;
};

TEST_F(PlayerInputEngineTest, QueuedKeysMovePlayerZeroAndCastItsAbility)
{
    CPlayer* player = CPlayerManager::GetSingleton()->CreatePlayer(0);
    ASSERT_NE(player, nullptr);
    // Starting at equal coordinates away from 0 makes both results easy to check: y must fall
    // while x stays at 5.
    player->SetPosition(sf::Vector2f(5.0f, 5.0f), true);
    game->QueueEvent(KeyEvent(System::Event::KeyPressed, 'w'));
    // The first step only delivers the press, so at most five of the six can move the player.
    Step(6);
    game->QueueEvent(KeyEvent(System::Event::KeyReleased, 'w'));
    Step(2);
    // Facing up, walking up.
    EXPECT_LT(player->mPosition.y, 5.0f);
    EXPECT_FLOAT_EQ(player->mPosition.x, 5.0f);

    CPlayerController* controller = player->GetController();
    Tap('j');
    Tap('k');
    // The listeners run in the order they were added: the player may take
    // the keys a frame after the handler hands them on.
    for (int i = 0; i < 4 && !controller->mSequence.empty(); ++i)
        Step();
    // The loop above stops as soon as the sequence empties; this check then tells a completed
    // sequence from one that timed out or was rejected.
    EXPECT_EQ(controller->mLastSequence, (std::vector<int>{0, 1}));
    EXPECT_EQ(controller->mLastResult, uarStarted);
    EXPECT_TRUE(controller->mSequence.empty());
}
} // namespace
