// The key sequences of the sample game typed in the editor's canvas as a
// person types them, each key a quick tap that the game sees pressed and let
// go between two frames: the fire bolt's "ab" casts from the start, and once
// every ability of the player's trees is bought, each one's sequence, typed
// by its keys, uses that ability and no other. A key tapped twice in quick
// succession counts twice: the slash's J J with both taps before one frame or
// a frame apart, and the chain spark's L K K at twenty frames a second with
// the second K pressed in the frame that lets go of the first. Nothing
// printed on the way may report an error or a warning.
#include "CGame.h"
#include "GUI/CMessageSystem.h"
#include "Logic/Abilities/CAbility.h"
#include "Logic/Abilities/CAbilityTree.h"
#include "Logic/CBullet.h"
#include "Logic/CEnemy.h"
#include "Logic/CPhysicalManager.h"
#include "Logic/CPhysicalTemplate.h"
#include "Logic/CPlayer.h"
#include "Logic/Stats/EAspect.h"
#include "Rendering/Effects/CGraphicalEffect.h"
#include "Rendering/Effects/CGraphicalEffects.h"
#include "Rendering/Effects/CLightning.h"
#include "Utils/MathsFunc.h"
#include "Utils/StringUtils.h"
#include "input/CPlayerController.h"
#include "resourcemanager/CResourceManager.h"
#include "support/CapturedStderr.h"
#include "tools/support/CCanvasPlayer.h"
#include "tools/support/CEditorHarness.h"
#include "tools/support/PlayProblems.h"

#include <gtest/gtest.h>

#include <gdk/gdkkeysyms.h>

#include <cmath>
#include <cwctype>
#include <functional>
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
            CEditorHarness::FramesIn(20.0f));
    }

    // A walker standing still one tile in front of the player, where the
    // slash reaches.
    CEnemy* StillWalkerInFront(const std::wstring& name)
    {
        CPhysicalTemplate* walkers = System::Resource::CResourceManager::GetSingleton()->GetTemplate(
            "data/physicals/monsters/walker.xml");
        if (!walkers)
            return nullptr;
        auto* walker = dynamic_cast<CEnemy*>(walkers->CreatePhysical(name));
        if (!walker)
            return nullptr;
        walker->SetPosition(
            Player()->mPosition + AngleToDirection(static_cast<float>(Player()->mRotation)) * 1.0f, true);
        walker->mController.reset();
        return walker;
    }

    // Whether a damage number rises from the physical of that name.
    static bool DamageNumberOver(const std::wstring& name)
    {
        const CPhysical* physical = CPhysicalManager::GetSingleton()->FindPhysical(name);
        for (const CMessageSystem::SRecord& record : CMessageSystem::GetSingleton()->GetFloatingTexts())
            if (physical && record.physical.Get() == physical && !record.text.empty() &&
                std::iswdigit(record.text.front()))
                return true;
        return false;
    }

    // The lightning bolts drawn now.
    static int LightningBolts()
    {
        int bolts = 0;
        for (const auto& effect : CGraphicalEffects::GetSingleton()->GetEffects())
            if (dynamic_cast<const CLightning*>(effect->GetStrip()))
                ++bolts;
        return bolts;
    }

    // Types the sequence and tells which ability the player's keys used,
    // null when none started.
    const CAbility* TypeAndSeeWhatStarts(const std::string& sequence)
    {
        return mPlayer.AbilityStartedBy([&] { mPlayer.Type(sequence); });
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
        const CAbility* ability = player->mAbilities[static_cast<size_t>(index)].ability.Get();
        ASSERT_TRUE(WaitUntilReady(index));
        const CAbility* used = TypeAndSeeWhatStarts(sequence);
        ASSERT_NE(used, nullptr) << "nothing started";
        EXPECT_EQ(WStringToUtf8(used->mDisplayName), WStringToUtf8(ability->mDisplayName));
    }
    EXPECT_EQ(PlayProblems(captured), std::vector<std::string>());
}
// "j j", the slash, with both taps' events delivered before one frame, and
// with the second tap a frame (30 ms) after the first, while the first one's
// release still waits: each J counts, and the slash strikes the walker in
// front, whose damage number rises.
TEST_F(KeySequencePlayTest, TwoQuickTapsOfJSlash)
{
    CapturedStderr captured;
    ASSERT_TRUE(captured.IsCapturing());
    ASSERT_NO_FATAL_FAILURE(mPlayer.StartNewGame());
    ASSERT_NO_FATAL_FAILURE(mHarness.TypeAtConsole("god-mode on"));
    const unsigned j = CCanvasPlayer::KeyOf("AbiX-0");
    ASSERT_NE(j, 0u);
    struct Case
    {
        const char* name;
        std::function<void()> type;
    };
    const Case cases[] = {
        {"both taps before one frame",
         [&]
         {
             mHarness.KeyDown(j);
             mHarness.KeyUp(j);
             mHarness.KeyDown(j);
             mHarness.KeyUp(j);
         }},
        {"the second tap a frame after the first", [&] { mPlayer.TapTwice("AbiX-0"); }},
    };
    int struck = 0;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        const std::wstring name = L"struck" + std::to_wstring(struck++);
        CEnemy* walker = StillWalkerInFront(name);
        ASSERT_NE(walker, nullptr);
        const float health = walker->mStats.mHP;
        ASSERT_TRUE(mHarness.RunUntil(CCanvasPlayer::ReadyToAct));
        ASSERT_NO_FATAL_FAILURE(c.type());
        EXPECT_TRUE(mHarness.RunUntil([&] { return DamageNumberOver(name); }, CEditorHarness::FramesIn(5.0f)))
            << "no damage number";
        EXPECT_LT(walker->mStats.mHP, health);
        const CAbility* used = Player()->GetController()->mLastAbility.Get();
        ASSERT_NE(used, nullptr);
        EXPECT_EQ(WStringToUtf8(used->mDisplayName), "Slash");
    }
    EXPECT_EQ(LostSequences(captured), std::vector<std::string>());
    EXPECT_EQ(PlayProblems(captured), std::vector<std::string>());
}

// "l k k", the chain spark, at twenty frames a second, a frame (50 ms)
// between the keys: the second K is pressed in the frame that lets go of the
// first, and still counts. The spark's lightning strikes.
TEST_F(KeySequencePlayTest, LKKAtTwentyFramesASecondCastsTheChainSpark)
{
    CapturedStderr captured;
    ASSERT_TRUE(captured.IsCapturing());
    ASSERT_NO_FATAL_FAILURE(mPlayer.StartNewGame());
    ASSERT_NO_FATAL_FAILURE(mHarness.TypeAtConsole("force-buy-ability player0 electricity chain"));
    ASSERT_NO_FATAL_FAILURE(mHarness.TypeAtConsole("god-mode on"));
    const unsigned l = CCanvasPlayer::KeyOf("AbiX-2");
    const unsigned k = CCanvasPlayer::KeyOf("AbiX-1");
    ASSERT_NE(l, 0u);
    ASSERT_NE(k, 0u);
    ASSERT_EQ(LightningBolts(), 0);

    CGame::GetSingleton()->SetFrameTimeSource([] { return 0.05f; });
    ASSERT_TRUE(mHarness.RunFrames(2));
    mHarness.KeyDown(l);
    mHarness.KeyUp(l);
    ASSERT_TRUE(mHarness.RunFrames(1));
    mHarness.KeyDown(k);
    ASSERT_TRUE(mHarness.RunFrames(1));
    mHarness.KeyUp(k);
    mHarness.KeyDown(k);
    ASSERT_TRUE(mHarness.RunFrames(1));
    mHarness.KeyUp(k);
    EXPECT_TRUE(mHarness.RunUntil([] { return LightningBolts() > 0; }, CEditorHarness::FramesIn(5.0f)))
        << "no lightning";
    const CAbility* used = Player()->GetController()->mLastAbility.Get();
    ASSERT_NE(used, nullptr);
    EXPECT_EQ(WStringToUtf8(used->mDisplayName), "Chain spark");
    EXPECT_EQ(LostSequences(captured), std::vector<std::string>());
    EXPECT_EQ(PlayProblems(captured), std::vector<std::string>());
}
} // namespace
