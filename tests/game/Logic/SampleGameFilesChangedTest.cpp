// The sample game played while every file it is built from changes on disk
// (a checkout, a text editor): each new game, map and saved game's load reads
// the changed files again and lets go of the copies read before, while what
// still runs (players, their abilities, slots and trees, monsters casting and
// summoning, bullets and effects in flight, the ability window shown) keeps
// what it uses. Under the sanitizers nothing is used after it went.
#include "CGameOptions.h"
#include "Logic/CLogic.h"
#include "Logic/CPhysicalTemplate.h"
#include "Logic/CPlayer.h"
#include "Logic/CPlayerManager.h"
#include "Map/CMap.h"
#include "Map/CMapManager.h"
#include "commands/CCommands.h"
#include "game/GUI/FrameSteps.h"
#include "input/CBindManager.h"
#include "input/CInputHandler.h"
#include "resourcemanager/ResourceRef.h"
#include "support/ConsoleTestSupport.h"
#include "support/FixtureData.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <utility>

namespace
{
namespace fs = std::filesystem;

// Every file below the folder written again in place with what it holds: a
// change to every copy the engine keeps, with nothing in the game different.
void RewriteEveryFile(const fs::path& folder)
{
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(folder))
    {
        if (!entry.is_regular_file())
            continue;
        std::string bytes;
        {
            std::ifstream in(entry.path(), std::ios::binary);
            bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        }
        std::ofstream out(entry.path(), std::ios::binary | std::ios::trunc);
        out << bytes;
    }
}

void Execute(const std::wstring& line)
{
    CCommands::GetSingleton()->Execute(line, ECommandTrust::Full);
}
} // namespace

TEST(SampleGameFilesChangedTest, AGameGoesOnAndNewGamesStartWhileItsFilesChange)
{
    FixtureData::InstallShippedGame();
    EXPECT_TRUE(CGameOptions::GetSingleton()->Load());
    ConsoleTest::StartConsole();
    CInputHandler::GetSingleton();
    CLogic* logic = CLogic::GetSingleton();
    FrameSteps steps;
    const std::string slot = ConsoleTest::UserFolder().string() + "/slot0.save";

    const std::pair<const char*, std::function<void()>> roads[] = {
        {"a new game", [&] { logic->StartNewGame(L"new-game-hs", ECommandTrust::Full); }},
        {"load-map of the next map", [&] { Execute(L"load-map data/maps/chase.xml entry"); }},
        {"a saved game's load", [&] { ASSERT_TRUE(logic->LoadGame(slot)); }},
        {"start-new-game", [&] { Execute(L"start-new-game"); }},
    };

    logic->StartNewGame(L"new-game-hs", ECommandTrust::Full);
    for (const auto& [road, take] : roads)
    {
        SCOPED_TRACE(road);
        CPlayer* player = CPlayerManager::GetSingleton()->GetPlayer(0);
        ASSERT_NE(player, nullptr);
        const int moveUp = System::Input::CBindManager::GetActualBindManager(0)->GetActionKey("MoveUp");
        ASSERT_GE(moveUp, 0);
        // The first key lets the world run.
        steps.Press(moveUp);
        Execute(L"god-mode");
        // What holds abilities and templates while the files change: bought
        // and slotted abilities, casters, summoners and their bullets and
        // summons, the ability window.
        for (const wchar_t* line :
             {L"add-xp 300 ignore-skill-points silent player0", L"force-buy-ability player0 fire bolt 1",
              L"set-slot-ability 0 1 fire bolt", L"set-ability player0 data/abilities/homing-bolt.xml aabd"})
            Execute(line);
        const sf::Vector2f at = player->mPosition;
        for (const wchar_t* monster : {L"fire-caster", L"warden", L"summoner", L"walker"})
            Execute(L"spawn-physical data/physicals/monsters/" + std::wstring(monster) + L".xml " +
                    std::to_wstring(at.x + 2.0f) + L" " + std::to_wstring(at.y));
        logic->mGameScreens.Show(L"abilities0");
        steps.Run(80);
        ASSERT_TRUE(logic->SaveGame(slot, false, true));

        const System::Resource::ResourceRef<CPhysicalTemplate> before(player->mTemplate);
        const System::Resource::ResourceRef<Map::CMap> mapBefore(
            Map::CMapManager::GetSingleton()->GetCurrentMap());
        RewriteEveryFile("data");
        take();
        steps.Run(80);

        ASSERT_EQ(logic->GetState(), L"playing");
        ASSERT_NE(Map::CMapManager::GetSingleton()->GetCurrentMap(), nullptr);
        EXPECT_NE(mapBefore, Map::CMapManager::GetSingleton()->GetCurrentMap()) << "the map was read again";
        player = CPlayerManager::GetSingleton()->GetPlayer(0);
        ASSERT_NE(player, nullptr);
        if (std::string(road) != "load-map of the next map")
        {
            EXPECT_NE(before, player->mTemplate) << "the player's template was read again";
        }
    }
}
