// A new game begun from the pause menu by "exec new-game" typed at the
// console, as the readme shows, after a game that came some way: the
// villager has only its question again, and the notepad (F3) holds none of
// the last game's notes. Any error or warning line fails the play.
#include "CGame.h"
#include "GUI/CDialogDisplayer.h"
#include "GUI/CNotepad.h"
#include "Logic/CEquipment.h"
#include "Logic/CLogic.h"
#include "Logic/CPlayerManager.h"
#include "Logic/Quests/CQuestManager.h"
#include "Logic/SDialogNode.h"
#include "support/CapturedStderr.h"
#include "tools/support/CCanvasPlayer.h"
#include "tools/support/CEditorHarness.h"
#include "tools/support/PlayProblems.h"

#include <gtest/gtest.h>

#include <gdk/gdkkeysyms.h>

#include <algorithm>
#include <string>
#include <vector>

namespace
{
const wchar_t* const kCulled = L"The walkers are thinned out.";

class NewGameOverPauseMenuPlayTest : public testing::Test
{
protected:
    NewGameOverPauseMenuPlayTest() : mHarness(CEditorHarness::EGame::Shipped) {}

    static CLogic* Logic() { return CLogic::GetSingleton(); }

    // The villager's conversation, begun at the console, up to its answers:
    // their texts.
    std::vector<std::wstring> VillagersAnswers()
    {
        GUI::CDialogDisplayer* dialog = GUI::CDialogDisplayer::GetSingleton();
        mHarness.TypeAtConsole("start-dialog villager");
        if (!mHarness.RunUntil([dialog] { return dialog->GetState() == GUI::CDialogDisplayer::Statement; }))
            return {};
        mHarness.PressKey(GDK_KEY_space);
        if (!mHarness.RunUntil([dialog] { return dialog->GetState() == GUI::CDialogDisplayer::Answers; }))
            return {};
        std::vector<std::wstring> texts;
        for (const SDialogNode* node : dialog->GetOptionNodes())
            texts.push_back(node->string);
        return texts;
    }

    // Takes the answer at that place of the list (Down that many times,
    // then Space) and lets the conversation run out, and the world go on.
    void Answer(int place)
    {
        GUI::CDialogDisplayer* dialog = GUI::CDialogDisplayer::GetSingleton();
        for (int down = 0; down < place; ++down)
            mHarness.PressKey(GDK_KEY_Down);
        for (int press = 0; press < 6 && dialog->IsRunning(); ++press)
        {
            mHarness.PressKey(GDK_KEY_space);
            ASSERT_TRUE(mHarness.RunFrames(2));
        }
        ASSERT_FALSE(dialog->IsRunning());
        mHarness.PressKey(GDK_KEY_x);
        ASSERT_TRUE(mHarness.RunUntil([] { return !CGame::GetSingleton()->mFrozen; }));
    }

    CEditorHarness mHarness;
    CCanvasPlayer mPlayer{mHarness};
};
} // namespace

TEST_F(NewGameOverPauseMenuPlayTest, ExecNewGameOverThePauseMenuBeginsWithNothingOfTheLastGame)
{
    CapturedStderr captured;
    ASSERT_TRUE(captured.IsCapturing());
    mHarness.FocusCanvas();
    ASSERT_NO_FATAL_FAILURE(mPlayer.StartNewGame());

    // A game that came some way: the walkers culled, a note taken, the
    // villager's charm in hand for the news.
    Quests::CQuestManager* quests = Quests::CQuestManager::GetSingleton();
    ASSERT_NO_FATAL_FAILURE(mHarness.TypeAtConsole("define-quest-flag walkers-culled"));
    ASSERT_NO_FATAL_FAILURE(mHarness.TypeAtConsole("add-notepad-page Walkers \"An old note\""));
    std::vector<std::wstring> answers = VillagersAnswers();
    ASSERT_EQ(answers.size(), 2u);
    ASSERT_EQ(answers[1], kCulled);
    ASSERT_NO_FATAL_FAILURE(Answer(1));
    ASSERT_TRUE(CEquipment::GetSingleton()->HasItem(L"villager-charm"));
    ASSERT_FALSE(GUI::CNotepad::GetSingleton()->GetCaptions().empty());

    // Escape pauses; the console over the pause menu begins the new game.
    mHarness.PressKey(GDK_KEY_Escape);
    ASSERT_TRUE(mHarness.RunFrames(2));
    ASSERT_EQ(Logic()->GetState(), L"pause-menu");
    ASSERT_NO_FATAL_FAILURE(mHarness.TypeAtConsole("exec new-game"));
    ASSERT_EQ(Logic()->GetState(), L"playing");
    ASSERT_NE(CPlayerManager::GetSingleton()->GetPlayer(0), nullptr);
    mHarness.PressKey(GDK_KEY_x);
    ASSERT_TRUE(mHarness.RunUntil([] { return !CGame::GetSingleton()->mFrozen; }));
    EXPECT_TRUE(quests->GetFlags().empty());
    EXPECT_TRUE(CEquipment::GetSingleton()->GetItems().empty());

    // With no walker down, the villager only answers its question.
    answers = VillagersAnswers();
    EXPECT_EQ(answers.size(), 1u);
    EXPECT_EQ(std::find(answers.begin(), answers.end(), kCulled), answers.end());
    ASSERT_NO_FATAL_FAILURE(Answer(0));
    EXPECT_FALSE(CEquipment::GetSingleton()->HasItem(L"villager-charm"));

    // F3's notepad holds no note of the last game.
    ASSERT_NO_FATAL_FAILURE(mPlayer.Press("Notepad"));
    ASSERT_EQ(Logic()->mOpenPanel, L"notepad");
    EXPECT_TRUE(GUI::CNotepad::GetSingleton()->GetCaptions().empty());
    EXPECT_EQ(GUI::CNotepad::GetSingleton()->FindCaption(L"Walkers"), nullptr);
    ASSERT_NO_FATAL_FAILURE(mPlayer.Press("Notepad"));
    EXPECT_EQ(Logic()->mOpenPanel, L"");
    EXPECT_EQ(PlayProblems(captured), std::vector<std::string>{});
}
