// The key sequences of the sample game typed in the editor's canvas as a
// person types them, each key a quick tap that the game sees pressed and let
// go between two frames: the fire bolt's "ab" casts from the start, and once
// every ability of the player's trees is bought, each one's sequence, typed
// by its keys, uses that ability and no other. Nothing printed on the way may
// report an error or a warning.
#include "CGame.h"
#include "Logic/Abilities/CAbility.h"
#include "Logic/Abilities/CAbilityTree.h"
#include "Logic/CBullet.h"
#include "Logic/CPhysicalManager.h"
#include "Logic/CPlayer.h"
#include "Logic/Stats/EAspect.h"
#include "Utils/StringUtils.h"
#include "input/CPlayerController.h"
#include "support/CapturedStderr.h"
#include "tools/support/CCanvasPlayer.h"
#include "tools/support/CEditorHarness.h"
#include "tools/support/PlayProblems.h"

#include <gtest/gtest.h>

#include <gdk/gdkkeysyms.h>

#include <cmath>
#include <set>
#include <string>
#include <vector>

namespace
{
class KeySequencePlayTest : public testing::Test
{
protected:
    KeySequencePlayTest() : mHarness(CEditorHarness::EGame::Shipped) { mHarness.FocusCanvas(); }

    static CPlayer* Player() { return CCanvasPlayer::Player(); }

    // Waits until the player could use the ability now: idle, its cooldown
    // over and the mana there (an immortal player's mana flows back).
    bool WaitUntilReady(int index)
    {
        return mHarness.RunUntil(
            [index]
            {
                const CPlayer* player = Player();
                const CAbilityPerformer& performer = player->mAbilityPerformer;
                return performer.GetState() == CAbilityPerformer::stIdle &&
                       performer.mEntries[static_cast<size_t>(index)].cooldownLeft <= 0.0f &&
                       player->mStats.mMana >= player->mStats.mCurrent.Get(aMaxMana) - 1.0f;
            },
            20000);
    }

    // Types the sequence and tells which ability the player's keys used,
    // null when none started.
    const CAbility* TypeAndSeeWhatStarts(const std::string& sequence)
    {
        CPlayerController* controller = Player()->GetController();
        controller->mLastAbility = nullptr;
        controller->mLastResult = uarNoSuchAbility;
        mPlayer.Type(sequence);
        mHarness.RunFrames(2);
        return controller->mLastResult == uarStarted ? controller->mLastAbility : nullptr;
    }

    CEditorHarness mHarness;
    CCanvasPlayer mPlayer{mHarness};
};

TEST_F(KeySequencePlayTest, QuickTapsOfTheBoltsKeysCastIt)
{
    CapturedStderr captured;
    ASSERT_TRUE(captured.IsCapturing());
    ASSERT_NO_FATAL_FAILURE(mPlayer.StartNewGame());
    CPlayer* player = Player();
    const float mana = player->mStats.mMana;

    // J and K, each pressed and let go between two frames.
    const CAbility* used = TypeAndSeeWhatStarts("ab");
    ASSERT_NE(used, nullptr);
    EXPECT_EQ(used->mDisplayName, L"Firebolt");
    EXPECT_LT(player->mStats.mMana, mana);
    EXPECT_TRUE(mHarness.RunUntil(
        []
        {
            for (CPhysical* physical : CPhysicalManager::GetSingleton()->GetPhysicals())
                if (dynamic_cast<CBullet*>(physical))
                    return true;
            return false;
        }));
    EXPECT_EQ(PlayProblems(captured), std::vector<std::string>());
}

TEST_F(KeySequencePlayTest, EveryBoughtSequenceTypedByItsKeysUsesItsAbility)
{
    CapturedStderr captured;
    ASSERT_TRUE(captured.IsCapturing());
    ASSERT_NO_FATAL_FAILURE(mPlayer.StartNewGame());
    // Every ability of every tree bought, at the console; then the player is
    // kept alive and in mana while it casts.
    CPlayer* player = Player();
    for (size_t t = 0; t < player->mAbilityTrees.size(); ++t)
        for (const SAbilityTreeNode& node : player->mAbilityTrees[t]->mNodes)
            if (node.startLevel == 0)
            {
                ASSERT_NO_FATAL_FAILURE(mHarness.TypeAtConsole(
                    "force-buy-ability player0 " + player->mAbilityTreeCodes[t] + " " + node.code));
            }
    ASSERT_NO_FATAL_FAILURE(mHarness.TypeAtConsole("god-mode on"));
    // Three walkers in the chain spark's reach ahead of the player, for its
    // sparks to leap to.
    for (int i = 0; i < 3; ++i)
    {
        const sf::Vector2f at = player->mPosition + sf::Vector2f(3.0f, static_cast<float>(i) - 1.0f);
        ASSERT_NO_FATAL_FAILURE(mHarness.TypeAtConsole(
            "spawn-physical data/physicals/monsters/walker.xml target" + std::to_string(i) + " " +
            std::to_string(at.x) + " " + std::to_string(at.y)));
    }
    mHarness.PressKey(GDK_KEY_x);
    ASSERT_TRUE(mHarness.RunUntil([] { return !CGame::GetSingleton()->mFrozen; }));

    // The trees' six sequences (slash's is in two trees), the chain spark's
    // first while the walkers stand.
    const std::vector<std::string> sequences = {"cbb", "aa", "ab", "cab", "bb", "ba"};
    std::set<std::string> held;
    for (const SAbilityRecord& record : player->mAbilities)
        if (record.ability && !record.GetTrigger().empty())
            held.insert(record.GetTrigger());
    EXPECT_EQ(held, std::set<std::string>(sequences.begin(), sequences.end()));
    for (const std::string& sequence : sequences)
    {
        SCOPED_TRACE(sequence);
        int index = -1;
        for (size_t i = 0; i < player->mAbilities.size() && index < 0; ++i)
            if (player->mAbilities[i].ability && player->mAbilities[i].GetTrigger() == sequence)
                index = static_cast<int>(i);
        ASSERT_GE(index, 0);
        const CAbility* ability = player->mAbilities[static_cast<size_t>(index)].ability;
        ASSERT_TRUE(WaitUntilReady(index));
        const CAbility* used = TypeAndSeeWhatStarts(sequence);
        ASSERT_NE(used, nullptr) << "nothing started";
        EXPECT_EQ(WStringToUtf8(used->mDisplayName), WStringToUtf8(ability->mDisplayName));
    }
    EXPECT_EQ(PlayProblems(captured), std::vector<std::string>());
}
} // namespace
