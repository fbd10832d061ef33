#ifndef SCREENSTESTSUPPORT_H
#define SCREENSTESTSUPPORT_H

#include "CGameOptions.h"
#include "GUI/CGameScreens.h"
#include "GUI/CWindow.h"
#include "Logic/Abilities/CAbilityTree.h"
#include "Logic/CLogic.h"
#include "Logic/CPlayer.h"
#include "Logic/CPlayerManager.h"
#include "Logic/Stats/CRPGCalc.h"
#include "Rendering/CCamera.h"
#include "game/Logic/Abilities/AbilityTestSupport.h"
#include "input/CBindManager.h"
#include "input/Keys.h"
#include "support/ConsoleTestSupport.h"
#include "support/FixtureData.h"
#include "support/GuiTestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

// The in-game screens on a real root in a 1024 x 768 window: the fixture game
// (players with their HUD pictures, the level table 100, 250, 500), the
// game logic that builds the screens, and helpers for players, key bindings
// and ability trees written into the working directory.
class ScreensTest : public GuiTest
{
protected:
    ScreensTest() : GuiTest(1024, 768)
    {
        FixtureData::InstallGame();
        ConsoleTest::StartConsole();
        CGameOptions::GetSingleton()->SetVideoSize(1024, 768);
        ConsoleTest::WriteFile("data/rpg.xml",
                               ConsoleTest::ReadFile(FixtureData::Path("rpg/rpg.xml").string()));
        CRPGCalc::GetSingleton()->Load("data/rpg.xml");
        logic = CLogic::GetSingleton();
        screens = &logic->mGameScreens;
        players = CPlayerManager::GetSingleton();
    }

    ~ScreensTest() override
    {
        // The trees go with the fixture; the players outlive it until the
        // services are torn down.
        if (CPlayerManager* manager = CPlayerManager::GetSingletonIfExists())
            for (CPlayer* player : manager->GetPlayers())
            {
                player->mAbilityTrees.clear();
                player->mAbilityTreeCodes.clear();
                for (SAbilityRecord& record : player->mAbilities)
                    record.node = nullptr;
            }
    }

    // Player n, made where it stands in the middle of the window: under a
    // HUD's ring it would draw the ring faint.
    CPlayer* Player(int number)
    {
        CPlayer* player = players->CreatePlayer(number);
        EXPECT_NE(player, nullptr);
        if (player)
            player->SetPosition(CCamera::GetSingleton()->GetView().getCenter() / 64.0f, true);
        return player;
    }

    // A fresh scheme of the player's own: Abi-0 .. Abi-3 on Q, W, E, R.
    System::Input::CBindManager* Keys(int player, bool allFour = true)
    {
        auto* binds = System::Input::CBindManager::CreateBindManager(player, L"test-keys");
        binds->SetBinding("Abi-0", Key::Q, System::Input::CBindManager::LEAVE_LOCK);
        binds->SetBinding("Abi-1", Key::W, System::Input::CBindManager::LEAVE_LOCK);
        binds->SetBinding("Abi-2", Key::E, System::Input::CBindManager::LEAVE_LOCK);
        if (allFour)
            binds->SetBinding("Abi-3", Key::R, System::Input::CBindManager::LEAVE_LOCK);
        return binds;
    }

    // Loads "trees/<code>.xml" with the body and gives it to the player as
    // its only tree of that code.
    CAbilityTree* Tree(const std::string& code, const std::string& body)
    {
        const std::string file = "trees/" + code + ".xml";
        ConsoleTest::WriteFile(file, "<root><name>" + code + "</name>" + body + "</root>");
        mTrees.push_back(std::make_unique<CAbilityTree>());
        CAbilityTree::Load(file, mTrees.back().get());
        return mTrees.back().get();
    }
    void GiveTrees(CPlayer* player, const std::vector<std::string>& codes,
                   const std::vector<CAbilityTree*>& trees)
    {
        player->mAbilityTreeCodes.clear();
        player->mAbilityTrees.clear();
        player->mAbilities.clear();
        player->SetAbilityTrees(codes, trees);
    }
    static std::string Node(const std::string& code, const std::string& file, int row,
                            const std::string& extra = "")
    {
        return "<ability code=\"" + code + "\"><name>" + file + "</name><row>" + std::to_string(row) +
               "</row>" + extra + "</ability>";
    }

    GUI::CWindow* Window(const std::string& name) const
    {
        return dynamic_cast<GUI::CWindow*>(mRoot->FindObject(name));
    }

    CLogic* logic = nullptr;
    GUI::CGameScreens* screens = nullptr;
    CPlayerManager* players = nullptr;

private:
    // Kept after the players: they point at their trees.
    std::vector<std::unique_ptr<CAbilityTree>> mTrees;
};

#endif
