// A game started from the console of the running editor, on a map whose
// object carries hostile console lines (experience past all bounds, negative
// points, a screenshot, a sound read from outside the working tree): each
// line is refused with its own line and nothing else, and the game plays on.
#include "CEditorWnd.h"
#include "Logic/CLogic.h"
#include "Logic/CPlayer.h"
#include "Logic/CPlayerManager.h"
#include "Map/CMap.h"
#include "Map/CMapManager.h"
#include "console/CConsole.h"
#include "support/CapturedStderr.h"
#include "support/FixtureData.h"
#include "tools/support/CEditorHarness.h"

#include <gtest/gtest.h>

#include <gdk/gdkkeysyms.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace
{
// The lines of the text that speak of an error or a warning.
std::vector<std::string> ErrorLines(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line))
        for (const char* word : {"error", "warning", "ERROR", "WARNING"})
            if (line.find(word) != std::string::npos)
            {
                lines.push_back(line);
                break;
            }
    return lines;
}

// Types the line at the open console, key by key as the canvas gets them,
// and runs it with Return.
void TypeLine(CEditorHarness& harness, const std::string& line)
{
    for (char c : line)
        harness.PressKey(c == ' ' ? GDK_KEY_space : c == '-' ? GDK_KEY_minus : static_cast<unsigned>(c));
    harness.PressKey(GDK_KEY_Return);
}
} // namespace

TEST(HostileDataInPlay, AMapsHostileLinesAreRefusedEachWithItsLineAndTheGamePlaysOn)
{
    CEditorHarness harness;
    // What a started game reads beyond the fixture game: the level table and
    // the screens' subtitle picture.
    fs::copy_file(FixtureData::Path("rpg/rpg.xml"), "data/rpg.xml");
    fs::create_directories("data/cutscene");
    fs::copy_file(fs::path(HV_SOURCE_DIR) / "data/cutscene/bg.png", "data/cutscene/bg.png");
    const std::string map = FixtureData::Install("hostile/hostile.xml");
    std::ofstream("data/console/hostile-game.console") << "new-player 0\nload-map " << map << " entry\n";
    ASSERT_TRUE(harness.RunFrames(2));
    harness.FocusCanvas();

    CapturedStderr captured;
    harness.PressKey(GDK_KEY_F11);
    TypeLine(harness, "start-new-game hostile-game");
    harness.PressKey(GDK_KEY_F11);
    CLogic* logic = CLogic::GetSingleton();
    ASSERT_TRUE(harness.RunUntil([logic] { return logic->GetState() == L"playing"; }));
    ASSERT_TRUE(harness.RunUntil([] { return !CConsole::GetSingleton()->IsShown(); }));
    const Map::CMap* current = Map::CMapManager::GetSingleton()->GetCurrentMap();
    ASSERT_NE(current, nullptr);
    EXPECT_EQ(current->GetFileName(), map);
    CPlayer* player = CPlayerManager::GetSingleton()->GetPlayer(0);
    ASSERT_NE(player, nullptr);

    // Each hostile line said why, and nothing more went wrong.
    EXPECT_EQ(ErrorLines(captured.Text()), (std::vector<std::string>{"error: not allowed here: print-screen",
                                                                     "error: not allowed here: play-sound"}));
    std::wstring log;
    for (const std::wstring& line : CConsole::GetSingleton()->GetOutput())
        log += line + L"\n";
    EXPECT_NE(log.find(L"usage: add-xp value [ignore-skill-points] [silent] [player0|player1]\n"),
              std::wstring::npos);
    EXPECT_NE(log.find(L"usage: add-skill-points id amount\n"), std::wstring::npos);
    EXPECT_FLOAT_EQ(player->mXp, 0.0f);
    EXPECT_EQ(player->mSkillPoints, 0);
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator("."))
        EXPECT_NE(entry.path().extension(), ".jpg") << entry.path();

    // The game plays on: the first key lets the world run, the held move key
    // (player 0's "w") walks the player the way it faces.
    const sf::Vector2f start = player->mPosition;
    auto walked = [&]
    {
        const sf::Vector2f moved = player->mPosition - start;
        return moved.x * moved.x + moved.y * moved.y > 0.25f;
    };
    harness.PressKey('w');
    ASSERT_TRUE(harness.RunFrames(2));
    harness.KeyDown('w');
    harness.RunUntil(walked);
    harness.KeyUp('w');
    ASSERT_TRUE(harness.RunFrames(2));
    EXPECT_TRUE(walked()) << player->mPosition.x << ", " << player->mPosition.y;
    EXPECT_EQ(logic->GetState(), L"playing");
    EXPECT_TRUE(harness.IsFrameOpen());
    EXPECT_EQ(ErrorLines(captured.Text()).size(), 2u) << captured.Text();
}
