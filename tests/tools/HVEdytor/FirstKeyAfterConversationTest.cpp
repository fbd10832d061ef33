// A conversation that a player starts by striking at the villager of the
// sample game, and takes to its end with Space, leaves the world still until
// the next key. That key acts, as the first key of a game does: a lone Space
// strikes (and so talks again), J J a frame apart slashes, J then K casts the
// fire bolt. The strike that began the conversation stopped halfway with the
// world, and what was left of it held each of them back once the world ran.
// That key finishes the strike only: the fire bolt and mend cast before the
// talk cool on from where they stood. Nothing printed on the way may report
// a fault or a lost key.
#include "CGame.h"
#include "GUI/CDialogDisplayer.h"
#include "Logic/Abilities/CAbility.h"
#include "Logic/Abilities/CAbilityPerformer.h"
#include "Logic/CPhysical.h"
#include "Logic/CPhysicalManager.h"
#include "Logic/CPlayer.h"
#include "Utils/StringUtils.h"
#include "input/CPlayerController.h"
#include "support/CapturedStderr.h"
#include "tools/support/CCanvasPlayer.h"
#include "tools/support/CEditorHarness.h"
#include "tools/support/PlayProblems.h"

#include <gtest/gtest.h>

#include <gdk/gdkkeysyms.h>

#include <functional>
#include <string>
#include <vector>

namespace
{
class FirstKeyAfterConversationTest : public testing::Test
{
protected:
    FirstKeyAfterConversationTest() : mHarness(CEditorHarness::EGame::Shipped) { mHarness.FocusCanvas(); }

    // Strikes at the villager in front, unless they talk already, and
    // takes the conversation to its end with Space.
    void TalkToTheEnd()
    {
        GUI::CDialogDisplayer* dialog = GUI::CDialogDisplayer::GetSingleton();
        if (!dialog->IsRunning())
        {
            ASSERT_TRUE(mHarness.RunUntil(CCanvasPlayer::ReadyToAct));
            ASSERT_NO_FATAL_FAILURE(mPlayer.Tap("QuickAttack"));
            ASSERT_TRUE(mHarness.RunUntil([dialog] { return dialog->IsRunning(); })) << "no conversation";
        }
        for (int spaces = 0; dialog->IsRunning() && spaces < 12; ++spaces)
        {
            mHarness.PressKey(GDK_KEY_space);
            ASSERT_TRUE(mHarness.RunFrames(2));
        }
        ASSERT_FALSE(dialog->IsRunning());
        // The last line read, the world waits.
        ASSERT_TRUE(mHarness.RunFrames(10));
        ASSERT_TRUE(CGame::GetSingleton()->mFrozen);
    }

    // Walks up to the villager and faces her.
    void StandBeforeTheVillager()
    {
        const CPhysical* villager = CPhysicalManager::GetSingleton()->FindPhysical(L"villager");
        ASSERT_NE(villager, nullptr);
        ASSERT_TRUE(mPlayer.WalkTo(villager->mPosition, 1.2f));
        ASSERT_TRUE(mPlayer.Face(villager->mPosition, 5.0f));
    }

    CEditorHarness mHarness;
    CCanvasPlayer mPlayer{mHarness};
};

// The cooldown left of the player's ability of that name.
float CooldownOf(const char* name)
{
    const CAbilityPerformer& performer = CCanvasPlayer::Player()->mAbilityPerformer;
    for (size_t i = 0; i < performer.mEntries.size(); ++i)
    {
        const CAbility* ability = (*performer.mAbilities)[i].ability.Get();
        if (ability && WStringToUtf8(ability->mDisplayName) == name)
            return performer.mEntries[i].cooldownLeft;
    }
    ADD_FAILURE() << "the player does not know " << name;
    return -1.0f;
}

bool Idle()
{
    return CCanvasPlayer::Player()->mAbilityPerformer.GetState() == CAbilityPerformer::stIdle;
}

TEST_F(FirstKeyAfterConversationTest, TheFirstKeyAfterItsEndActs)
{
    CapturedStderr captured;
    ASSERT_TRUE(captured.IsCapturing());
    ASSERT_NO_FATAL_FAILURE(mPlayer.StartNewGame());
    ASSERT_NO_FATAL_FAILURE(mHarness.TypeAtConsole("god-mode on"));
    ASSERT_NO_FATAL_FAILURE(StandBeforeTheVillager());

    struct Case
    {
        const char* name;
        std::function<void()> keys;
        const char* ability;
        // The strike reaches the villager, who talks again.
        bool talks;
    };
    const Case cases[] = {
        {"a lone Space", [this] { mPlayer.Tap("QuickAttack"); }, "Slash", true},
        {"J J a frame apart", [this] { mPlayer.TapTwice("AbiX-0"); }, "Slash", true},
        {"J then K", [this] { mPlayer.Type("ab"); }, "Firebolt", false},
    };
    GUI::CDialogDisplayer* dialog = GUI::CDialogDisplayer::GetSingleton();
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        ASSERT_NO_FATAL_FAILURE(TalkToTheEnd());
        const int started = dialog->mStartedCount;
        const CAbility* used = mPlayer.AbilityStartedBy(c.keys);
        ASSERT_NE(used, nullptr) << "the keys did nothing";
        EXPECT_EQ(WStringToUtf8(used->mDisplayName), c.ability);
        if (c.talks)
        {
            EXPECT_TRUE(mHarness.RunUntil([&] { return dialog->mStartedCount > started; })) << "no talk";
        }
    }
    // Long enough for a lone key to have timed out.
    ASSERT_TRUE(mHarness.RunFrames(30));
    EXPECT_EQ(LostSequences(captured), std::vector<std::string>());
    EXPECT_EQ(PlayProblems(captured), std::vector<std::string>());
}

// A conversation hands back no cooldown but the strike's that began it: the
// fire bolt (1.5 s) and mend (4 s), cast before the talk, cool on from where
// the world stopped them, so J K and K J cast nothing after it, while Space
// strikes (and talks) again at once.
TEST_F(FirstKeyAfterConversationTest, OnlyTheStrikeThatBeganItIsReadyAfterIt)
{
    CapturedStderr captured;
    ASSERT_TRUE(captured.IsCapturing());
    ASSERT_NO_FATAL_FAILURE(mPlayer.StartNewGame());
    ASSERT_NO_FATAL_FAILURE(mHarness.TypeAtConsole("force-buy-ability player0 support mend"));
    ASSERT_NO_FATAL_FAILURE(mHarness.TypeAtConsole("god-mode on"));
    ASSERT_NO_FATAL_FAILURE(StandBeforeTheVillager());
    ASSERT_TRUE(mHarness.RunUntil(CCanvasPlayer::ReadyToAct));

    for (const char* cast : {"ba", "ab"})
    {
        const CAbility* used = mPlayer.AbilityStartedBy([&] { mPlayer.Type(cast); });
        ASSERT_NE(used, nullptr) << cast;
        ASSERT_TRUE(mHarness.RunUntil(Idle)) << cast;
    }
    GUI::CDialogDisplayer* dialog = GUI::CDialogDisplayer::GetSingleton();
    const CAbility* strike = mPlayer.AbilityStartedBy([this] { mPlayer.Tap("QuickAttack"); });
    ASSERT_NE(strike, nullptr);
    ASSERT_EQ(WStringToUtf8(strike->mDisplayName), "Slash");
    ASSERT_TRUE(mHarness.RunUntil([dialog] { return dialog->IsRunning(); })) << "no conversation";
    ASSERT_TRUE(mHarness.RunUntil([] { return CGame::GetSingleton()->mFrozen; }));
    const float bolt = CooldownOf("Firebolt");
    const float mend = CooldownOf("Mend");
    ASSERT_GT(bolt, 0.8f);
    ASSERT_GT(mend, 2.5f);
    ASSERT_NO_FATAL_FAILURE(TalkToTheEnd());
    EXPECT_EQ(CooldownOf("Firebolt"), bolt) << "the world waits";
    EXPECT_EQ(CooldownOf("Mend"), mend) << "the world waits";

    mHarness.PressKey(GDK_KEY_x);
    ASSERT_TRUE(mHarness.RunUntil([] { return !CGame::GetSingleton()->mFrozen; }));
    EXPECT_EQ(CooldownOf("Slash"), 0.0f);
    EXPECT_TRUE(Idle()) << "the strike's delay is over";
    EXPECT_NEAR(CooldownOf("Firebolt"), bolt, 0.1f);
    EXPECT_NEAR(CooldownOf("Mend"), mend, 0.1f);
    // They go on as the world runs.
    ASSERT_TRUE(mHarness.RunFrames(2));
    EXPECT_LT(CooldownOf("Firebolt"), bolt);
    EXPECT_LT(CooldownOf("Mend"), mend);

    // What the player sees: the bolt and mend come to nothing yet ...
    CPlayerController* controller = CCanvasPlayer::Player()->GetController();
    for (const char* cast : {"ab", "ba"})
    {
        SCOPED_TRACE(cast);
        ASSERT_NO_FATAL_FAILURE(mPlayer.Type(cast));
        ASSERT_TRUE(mHarness.RunFrames(2));
        EXPECT_EQ(controller->mLastResult, uarCoolingDown);
        EXPECT_TRUE(Idle());
    }
    // ... while the strike reaches the villager, who talks again.
    const int started = dialog->mStartedCount;
    EXPECT_EQ(mPlayer.AbilityStartedBy([this] { mPlayer.Tap("QuickAttack"); }), strike);
    EXPECT_TRUE(mHarness.RunUntil([&] { return dialog->mStartedCount > started; })) << "no talk";
    EXPECT_EQ(LostSequences(captured), std::vector<std::string>());
    EXPECT_EQ(PlayProblems(captured), std::vector<std::string>());
}
} // namespace
