// A game of the shipped sample data, built the way a player gets there
// (the new-game script, then console lines), saved to a slot and loaded back:
// the loaded world writes the same save script.
#include "CGame.h"
#include "Logic/CLogic.h"
#include "Logic/CPlayer.h"
#include "Logic/CPlayerManager.h"
#include "Map/CMapManager.h"
#include "commands/CCommands.h"
#include "support/ConsoleTestSupport.h"
#include "support/FixtureData.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
std::string WithoutStamp(const std::string& text)
{
    const size_t end = text.find('\n');
    return end == std::string::npos ? std::string() : text.substr(end + 1);
}
} // namespace

TEST(SampleGameSaveTest, ASavedSampleGameLoadsBackIntoTheSameWorld)
{
    FixtureData::InstallShippedGame();
    ConsoleTest::StartConsole();
    CLogic* logic = CLogic::GetSingleton();
    logic->StartNewGame(L"new-game", ECommandTrust::Full);
    ASSERT_NE(Map::CMapManager::GetSingleton()->GetCurrentMap(), nullptr);
    ASSERT_NE(CPlayerManager::GetSingleton()->GetPlayer(0), nullptr);

    // Two players of different experience, abilities and slots, a flag and
    // a boss whose names hold blanks.
    for (const wchar_t* line : {
             L"new-player 1",
             L"add-xp 300 ignore-skill-points silent player0",
             L"add-xp 40 ignore-skill-points silent player1",
             L"add-skill-points player0 3",
             L"force-buy-ability player0 fire bolt 1",
             L"force-buy-ability player1 fire spark 1",
             L"set-slot-ability 0 0 fire bolt",
             L"set-slot-ability 1 1 fire spark",
             L"define-quest-flag \"gate open\"",
             L"spawn-physical-rot data/physicals/monsters/walker.xml \"big walker\" 10.5 12.5 45",
             L"set-boss \"big walker\" melee-chaser 4 data/music/boss.xml",
             L"set-physical-position player1 5.5 14.5",
             L"set-difficulty-factor 1.5",
             L"set-arcade-mode on",
         })
        CCommands::GetSingleton()->Execute(line, ECommandTrust::Full);

    ASSERT_TRUE(logic->BuildSaveScript(true));
    const std::string saved = logic->GetSaveText();
    for (const char* expected :
         {"new-player 1\n", "add-xp 300 ignore-skill-points silent player0\n",
          "add-xp 40 ignore-skill-points silent player1\n", "set-slot-ability 1 1 fire spark\n",
          "define-quest-flag \"gate open\"\n", "\"big walker\" 10.5 12.5 45\n",
          "set-boss \"big walker\" melee-chaser 4 data/music/boss.xml\n"})
        EXPECT_NE(saved.find(expected), std::string::npos) << expected << "\n" << saved;

    const std::string slot = ConsoleTest::UserFolder().string() + "/slot0.save";
    ASSERT_TRUE(logic->SaveGame(slot, false, true));
    ASSERT_TRUE(logic->LoadGame(slot));
    EXPECT_EQ(logic->GetState(), L"playing");
    ASSERT_NE(CPlayerManager::GetSingleton()->GetPlayer(1), nullptr);

    ASSERT_TRUE(logic->BuildSaveScript(true));
    EXPECT_EQ(WithoutStamp(logic->GetSaveText()), WithoutStamp(saved));
}
