// A conversation that a player starts by striking at the villager of the
// sample game, and takes to its end with Space, leaves the world still until
// the next key. That key acts, as the first key of a game does: a lone Space
// strikes (and so talks again), J J a frame apart slashes, J then K casts the
// fire bolt. The strike that began the conversation stopped halfway with the
// world, and what was left of it held each of them back once the world ran.
// Nothing printed on the way may report a fault or a lost key.
#include "CGame.h"
#include "GUI/CDialogDisplayer.h"
#include "Logic/Abilities/CAbility.h"
#include "Logic/CPhysical.h"
#include "Logic/CPhysicalManager.h"
#include "Utils/StringUtils.h"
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

    CEditorHarness mHarness;
    CCanvasPlayer mPlayer{mHarness};
};

TEST_F(FirstKeyAfterConversationTest, TheFirstKeyAfterItsEndActs)
{
    CapturedStderr captured;
    ASSERT_TRUE(captured.IsCapturing());
    ASSERT_NO_FATAL_FAILURE(mPlayer.StartNewGame());
    ASSERT_NO_FATAL_FAILURE(mHarness.TypeAtConsole("god-mode on"));
    const CPhysical* villager = CPhysicalManager::GetSingleton()->FindPhysical(L"villager");
    ASSERT_NE(villager, nullptr);
    ASSERT_TRUE(mPlayer.WalkTo(villager->mPosition, 1.2f));
    ASSERT_TRUE(mPlayer.Face(villager->mPosition, 5.0f));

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
} // namespace
