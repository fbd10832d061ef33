// The shipped sample game played through the engine's real frame step: a new
// game from its script, a held move key, the monsters acting, Escape into the
// pause menu, a saved and loaded slot, and a death that saves the game and
// ends, three seconds later, in the game-over window and the main menu.
#include "CGame.h"
#include "CGameOptions.h"
#include "Logic/CEnemy.h"
#include "Logic/CLogic.h"
#include "Logic/CPhysicalManager.h"
#include "Logic/CPlayer.h"
#include "Logic/CPlayerManager.h"
#include "commands/CCommands.h"
#include "game/GUI/FrameSteps.h"
#include "input/CBindManager.h"
#include "input/CInputHandler.h"
#include "input/Keys.h"
#include "support/ConsoleTestSupport.h"
#include "support/FixtureData.h"

#include <gtest/gtest.h>

#include <SFML/System/Vector2.hpp>

#include <cmath>
#include <filesystem>
#include <map>
#include <string>

namespace
{
float Distance(const sf::Vector2f& a, const sf::Vector2f& b)
{
    return std::hypot(a.x - b.x, a.y - b.y);
}

std::map<CPhysical*, sf::Vector2f> MonsterPositions()
{
    std::map<CPhysical*, sf::Vector2f> positions;
    for (CPhysical* physical : CPhysicalManager::GetSingleton()->GetPhysicals())
        if (dynamic_cast<CEnemy*>(physical) && !physical->mDead)
            positions[physical] = physical->mPosition;
    return positions;
}
} // namespace

TEST(SampleGamePlayTest, ANewGamePlaysPausesSavesLoadsAndEndsInTheGameOver)
{
    FixtureData::InstallShippedGame();
    // The players' key schemes, as the engine's start reads them.
    ASSERT_TRUE(CGameOptions::GetSingleton()->Load());
    ConsoleTest::StartConsole();
    CInputHandler::GetSingleton();
    CLogic* logic = CLogic::GetSingleton();
    CGame* game = CGame::GetSingleton();
    FrameSteps steps;

    logic->StartNewGame(L"new-game", ECommandTrust::Full);
    ASSERT_EQ(logic->GetState(), L"playing");
    CPlayer* player = CPlayerManager::GetSingleton()->GetPlayer(0);
    ASSERT_NE(player, nullptr);
    EXPECT_TRUE(game->mFrozen) << "a new game waits for the first key";

    // Holding player 0's move key walks the player; the first key also lets
    // the world run, and the monsters act in it.
    const System::Input::CBindManager* binds = System::Input::CBindManager::GetActualBindManager(0);
    ASSERT_NE(binds, nullptr);
    const int moveUp = binds->GetActionKey("MoveUp");
    ASSERT_GE(moveUp, 0);
    const sf::Vector2f start = player->mPosition;
    const std::map<CPhysical*, sf::Vector2f> monsters = MonsterPositions();
    ASSERT_FALSE(monsters.empty());
    steps.Press(moveUp);
    EXPECT_FALSE(game->mFrozen);
    // That first key let the world run and released every bind: the key is
    // pressed again to walk.
    steps.Press(moveUp);
    steps.Run(40);
    EXPECT_GT(Distance(player->mPosition, start), 0.5f);
    int moved = 0;
    for (const auto& [monster, position] : MonsterPositions())
        if (monsters.count(monster) && Distance(monster->mPosition, monsters.at(monster)) > 0.1f)
            ++moved;
    EXPECT_GT(moved, 0);

    // Escape pauses into the pause menu.
    steps.Press(Key::Escape);
    EXPECT_EQ(logic->GetState(), L"pause-menu");
    EXPECT_TRUE(game->mPaused);

    // A slot saved from the pause and loaded back plays on.
    const std::string slot = ConsoleTest::UserFolder().string() + "/slot0.save";
    ASSERT_TRUE(logic->SaveGame(slot, true, true));
    ASSERT_TRUE(logic->LoadGame(slot));
    EXPECT_EQ(logic->GetState(), L"playing");
    EXPECT_FALSE(game->mPaused);
    player = CPlayerManager::GetSingleton()->GetPlayer(0);
    ASSERT_NE(player, nullptr);

    // A death saves the game and counts three seconds down to the game-over.
    steps.Press(moveUp);
    CCommands::GetSingleton()->Execute(L"kill-actor player0", ECommandTrust::Full);
    // The player leaves the world at the next sweep, which saves the game.
    ASSERT_GE(steps.RunUntil([logic] { return logic->GetState() == L"death"; }, 10), 0);
    EXPECT_TRUE(std::filesystem::exists(ConsoleTest::UserFolder() / "game.save"));
    const int countdown =
        steps.RunUntil([logic] { return logic->GetState() == L"death-ready-to-restart"; }, 200);
    EXPECT_GE(countdown, 118);
    EXPECT_LE(countdown, 122);

    logic->ReturnToMainMenu();
    EXPECT_EQ(logic->GetState(), L"main-menu");
}
