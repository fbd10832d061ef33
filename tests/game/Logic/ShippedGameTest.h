#ifndef SHIPPEDGAMETEST_H
#define SHIPPEDGAMETEST_H

#include "CGame.h"
#include "CGameOptions.h"
#include "Logic/CLogic.h"
#include "Logic/CPhysicalManager.h"
#include "Logic/CPlayer.h"
#include "Logic/CPlayerManager.h"
#include "Map/CMap.h"
#include "Map/CMapManager.h"
#include "commands/CCommands.h"
#include "game/GUI/FrameSteps.h"
#include "input/CInputHandler.h"
#include "input/Keys.h"
#include "resourcemanager/VFSReader.h"
#include "support/ConsoleTestSupport.h"
#include "support/FixtureData.h"
#include "support/RecordedDiagnostics.h"

#include <gtest/gtest.h>

#include <SFML/System/Vector2.hpp>

#include <memory>
#include <string>

// The shipped sample game, begun as "start-new-game" begins it and past its
// first key; any warning or error line printed from the engine's start on
// fails the test.
class ShippedGameTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        FixtureData::InstallShippedGame();
        ASSERT_TRUE(CGameOptions::GetSingleton()->Load());
        ConsoleTest::StartConsole();
        CInputHandler::GetSingleton();
        // The engine's start opens the archive reader, which says that no
        // archive is shipped; what the game prints from here on counts.
        System::IO::VFSReader::GetSingleton();
        mDiagnostics = std::make_unique<RecordedDiagnostics>();
        // What the engine's start runs: the effects' commands and templates,
        // the monsters' drop lists.
        Run(L"exec startup");
        mSteps = std::make_unique<FrameSteps>();
        CLogic::GetSingleton()->StartNewGame(L"new-game", ECommandTrust::Full);
        ASSERT_EQ(CLogic::GetSingleton()->GetState(), L"playing");
        ASSERT_NE(Player(), nullptr);
        ASSERT_EQ(MapFile(), "data/maps/sample.xml");
        // A new game waits for the first key.
        mSteps->Press(Key::Space);
        ASSERT_FALSE(CGame::GetSingleton()->mFrozen);
    }

    void TearDown() override
    {
        if (!mDiagnostics)
            return;
        for (const std::string& line : mDiagnostics->Lines())
        {
            EXPECT_FALSE(RecordedDiagnostics::IsComplaint(line)) << line;
        }
    }

    static void Run(const std::wstring& line)
    {
        CCommands::GetSingleton()->Execute(line, ECommandTrust::Full);
    }
    static CPlayer* Player() { return CPlayerManager::GetSingleton()->GetPlayer(0); }
    static std::string MapFile()
    {
        const Map::CMap* map = Map::CMapManager::GetSingleton()->GetCurrentMap();
        return map ? map->GetFileName() : std::string();
    }
    static CPhysical* Find(const wchar_t* name)
    {
        return CPhysicalManager::GetSingleton()->FindPhysical(name);
    }
    static void Place(CPhysical* physical, float x, float y)
    {
        physical->SetPosition(sf::Vector2f(x, y), false);
        physical->mVelocity = sf::Vector2f(0.0f, 0.0f);
    }

    std::unique_ptr<RecordedDiagnostics> mDiagnostics;
    std::unique_ptr<FrameSteps> mSteps;
};

#endif
