// A new user's game on a machine without a sound device, played by keys in
// the editor's frame: start-up says once that sound and music are off, and
// nothing after it speaks of sound, through a new game, a level, and a J J
// strike that begins a talk with the villager. The level's messages are read
// clear of the HUD in the canvas of the default frame, and the ring of J J's
// keys beside the HUD goes when the talk stops the world.
#include "CGame.h"
#include "CLocalizator.h"
#include "GUI/CDialogDisplayer.h"
#include "GUI/CImageBox.h"
#include "GUI/CMessageSystem.h"
#include "GUI/CTextArea.h"
#include "GUI/CWindow.h"
#include "GUI/PlayerHud.h"
#include "Logic/CLogic.h"
#include "Logic/CPhysical.h"
#include "Logic/CPhysicalManager.h"
#include "Logic/CPlayer.h"
#include "Logic/Stats/CRPGCalc.h"
#include "Rendering/CHudStaticText.h"
#include "Utils/StringUtils.h"
#include "audio/CAudioManager.h"
#include "support/CapturedStderr.h"
#include "support/DeathTestChild.h"
#include "tools/support/CCanvasPlayer.h"
#include "tools/support/CEditorHarness.h"
#include "tools/support/PlayProblems.h"

#include <gtest/gtest.h>

#include <gdk/gdkkeysyms.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace
{
// The lines that speak of the audio device: the engine's, and the blocks the
// audio library prints when it cannot reach one.
std::vector<std::string> SoundLines(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        if (line.find("OpenAL") != std::string::npos || line.find("audio device") != std::string::npos)
            lines.push_back(line);
    return lines;
}

const GUI::PlayerHud& Hud()
{
    return CLogic::GetSingleton()->mGameScreens.mHuds[0];
}

// The icons of typed keys on the ring beside player 0's HUD.
int RingIcons()
{
    int shown = 0;
    for (const GUI::WidgetRef<GUI::CImageBox>& icon : Hud().mSequenceImages)
        shown += icon && icon->mVisible ? 1 : 0;
    return shown;
}

// Whether a message's text is drawn where it stands: its area was laid out
// and shows its label.
bool Drawn(const GUI::CTextArea* area)
{
    return area && area->mVisible && area->mSize.x > 0.0f && area->mLabel->GetVisible() &&
           !area->mLabel->GetDrawnLineBounds().empty();
}

// Where a message's drawn lines lie under player 0's HUD, none when they are
// clear of it.
std::vector<std::string> LinesUnderTheHud(const CMessageSystem::SRecord& record)
{
    std::vector<std::string> under;
    const GUI::CWindow* hud = Hud().mWindow.Get();
    const GUI::CTextArea* area = record.widget.Get();
    if (!hud || !hud->mVisible || !Drawn(area))
        return under;
    const sf::FloatRect window(hud->mPos, hud->mSize);
    for (const sf::FloatRect& line : area->mLabel->GetDrawnLineBounds())
        if (line.intersects(window))
        {
            std::ostringstream where;
            where << "a line of \"" << WStringToUtf8(record.text) << "\" from x " << line.left;
            under.push_back(where.str());
        }
    return under;
}

// The failures of the test so far, to the standard error stream, which the
// parent of a death test shows: its child reports none itself.
void PrintFailures()
{
    const testing::TestResult* result = testing::UnitTest::GetInstance()->current_test_info()->result();
    for (int i = 0; i < result->total_part_count(); ++i)
    {
        const testing::TestPartResult& part = result->GetTestPartResult(i);
        if (part.failed())
            std::fprintf(stderr, "%s:%d: %s\n", part.file_name() ? part.file_name() : "", part.line_number(),
                         part.message());
    }
}

void PlayWithoutSound()
{
    std::optional<CapturedStderr> startUp(std::in_place);
    CEditorHarness harness(CEditorHarness::EGame::Shipped);
    const std::string started = startUp->Text();
    startUp.reset();
    ASSERT_TRUE(harness.IsFrameOpen());
    EXPECT_FALSE(Audio::CAudioManager::GetSingleton()->HasDevice());
    EXPECT_EQ(SoundLines(started),
              std::vector<std::string>{"OpenAL initialize: no audio device, sound and music are off"});

    CapturedStderr captured;
    ASSERT_TRUE(captured.IsCapturing());
    harness.FocusCanvas();
    CCanvasPlayer player(harness);
    ASSERT_NO_FATAL_FAILURE(player.StartNewGame());
    ASSERT_NO_FATAL_FAILURE(harness.TypeAtConsole("god-mode on"));

    // A level: its message and the call to spend its skill point, read
    // whole as they come up, rise and go.
    const CPlayer* hero = CCanvasPlayer::Player();
    const float needed =
        static_cast<float>(CRPGCalc::GetSingleton()->GetLevelInfo(hero->GetLevel() + 1).reqXp) - hero->mXp;
    ASSERT_NO_FATAL_FAILURE(
        harness.TypeAtConsole("add-xp " + std::to_string(static_cast<int>(needed) + 1) + " player0"));
    ASSERT_EQ(hero->mSkillPoints, 1);
    const std::wstring call = CLocalizator::GetSingleton()->GetText("MSG_SKILLPOINT_GET");
    CMessageSystem* messages = CMessageSystem::GetSingleton();
    bool callRead = false;
    std::vector<std::string> under;
    ASSERT_TRUE(harness.RunUntil(
        [&]
        {
            for (const CMessageSystem::SRecord& record : messages->GetVisible())
            {
                if (!Drawn(record.widget.Get()))
                    continue;
                callRead = callRead || record.text == call;
                for (const std::string& line : LinesUnderTheHud(record))
                    if (under.size() < 5)
                        under.push_back(line);
            }
            return callRead && messages->GetMessages().empty();
        },
        CEditorHarness::FramesIn(30.0f)))
        << "the call to spend the skill point was " << (callRead ? "read" : "never shown");
    EXPECT_EQ(under, std::vector<std::string>()) << "under the HUD at " << Hud().mWindow->mPos.x << " - "
                                                 << Hud().mWindow->mPos.x + Hud().mWindow->mSize.x;

    // J J slashes the villager; the strike begins a talk, which stops the
    // world.
    const CPhysical* villager = CPhysicalManager::GetSingleton()->FindPhysical(L"villager");
    ASSERT_NE(villager, nullptr);
    ASSERT_TRUE(player.WalkTo(villager->mPosition, 1.2f));
    ASSERT_TRUE(player.Face(villager->mPosition, 5.0f));
    ASSERT_TRUE(harness.RunUntil(CCanvasPlayer::ReadyToAct));
    const GUI::CDialogDisplayer* dialog = GUI::CDialogDisplayer::GetSingleton();
    ASSERT_NO_FATAL_FAILURE(player.TapTwice("AbiX-0"));
    // Its keys come up on the ring as they are typed.
    int ringSeen = 0;
    ASSERT_TRUE(harness.RunUntil(
        [&]
        {
            ringSeen = std::max(ringSeen, RingIcons());
            return dialog->IsRunning();
        }))
        << "no talk";
    EXPECT_GT(ringSeen, 0) << "J J showed no key on the ring";
    ASSERT_TRUE(CGame::GetSingleton()->mFrozen);
    // Read with Space to its end, the world still waiting after it: the
    // ring stays away all along.
    for (int spaces = 0; dialog->IsRunning() && spaces < 12; ++spaces)
    {
        ASSERT_TRUE(harness.RunFrames(2));
        EXPECT_EQ(RingIcons(), 0) << "in the talk, before Space " << spaces + 1;
        harness.PressKey(GDK_KEY_space);
    }
    ASSERT_FALSE(dialog->IsRunning());
    ASSERT_TRUE(harness.RunFrames(10));
    ASSERT_TRUE(CGame::GetSingleton()->mFrozen);
    EXPECT_EQ(RingIcons(), 0) << "after the talk";

    EXPECT_EQ(SoundLines(captured.Text()), std::vector<std::string>());
    EXPECT_EQ(PlayProblems(captured), std::vector<std::string>());
}
} // namespace

// The audio library chooses its output once per process: the game runs in a
// process of its own (the test program started afresh) that names an output
// that does not exist before any sound starts.
TEST(SilentMachinePlayDeathTest, ANewGameByKeysSaysNothingOfSoundAfterStartUp)
{
    const std::string style = GTEST_FLAG_GET(death_test_style);
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            setenv("ALSOFT_DRIVERS", "no-such-driver", 1);
            PlayWithoutSound();
            PrintFailures();
            EndDeathTestChild(testing::Test::HasFailure() ? 1 : 0);
        },
        testing::ExitedWithCode(0), "");
    GTEST_FLAG_SET(death_test_style, style);
}
