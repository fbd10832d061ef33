// The shipped sample game on the real engine where one part hands over to
// another: the start-up script readies the effects and the drops, a hit
// bleeds, a player's strike at the villager talks to it, the notepad opens by
// its key, and a map switch in a game comes out from under the loading
// screen.
#include "CGame.h"
#include "CGameOptions.h"
#include "GUI/CDialogDisplayer.h"
#include "GUI/CNotepad.h"
#include "GUI/CWindow.h"
#include "Logic/CActor.h"
#include "Logic/CDropManager.h"
#include "Logic/CEquipment.h"
#include "Logic/CLogic.h"
#include "Logic/CPhysicalManager.h"
#include "Logic/CPlayer.h"
#include "Logic/CPlayerManager.h"
#include "Logic/Quests/CQuestManager.h"
#include "Logic/Stats/EDamageType.h"
#include "Map/CMap.h"
#include "Map/CMapManager.h"
#include "Rendering/CDisplayable.h"
#include "Rendering/Effects/CGraphicalEffect.h"
#include "Rendering/Effects/CGraphicalEffects.h"
#include "Rendering/Particles/CParticleManager.h"
#include "commands/CCommands.h"
#include "console/CConsole.h"
#include "game/GUI/FrameSteps.h"
#include "input/CBindManager.h"
#include "input/CPlayerController.h"
#include "input/Keys.h"
#include "support/ConsoleTestSupport.h"
#include "support/FixtureData.h"
#include "support/RecordedDiagnostics.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

namespace
{
class SampleGameSeamsTest : public testing::Test
{
protected:
    SampleGameSeamsTest()
    {
        FixtureData::InstallShippedGame();
        // The players' key schemes, as the engine's start reads them.
        EXPECT_TRUE(CGameOptions::GetSingleton()->Load());
        ConsoleTest::StartConsole();
    }

    static void Run(const std::wstring& line)
    {
        CCommands::GetSingleton()->Execute(line, ECommandTrust::Full);
    }

    // Every line of the diagnostics and of the console that reports a fault.
    std::string Faults(const std::string& diagnostics) const
    {
        std::string text = diagnostics;
        for (const std::wstring& line : ConsoleTest::OutputSince(mConsoleMark))
            text += WStringToUtf8(line) + "\n";
        std::string faults;
        std::istringstream lines(text);
        for (std::string line; std::getline(lines, line);)
            for (const char* word : {"error", "warning", "ERROR", "WARNING"})
                if (line.find(word) != std::string::npos)
                {
                    faults += line + "\n";
                    break;
                }
        return faults;
    }

    // A new sample game whose world runs: its first key lets it go.
    CPlayer* StartGame()
    {
        CLogic::GetSingleton()->StartNewGame(L"new-game", ECommandTrust::Full);
        steps.Press(Key::X);
        EXPECT_FALSE(CGame::GetSingleton()->mFrozen);
        return CPlayerManager::GetSingleton()->GetPlayer(0);
    }

    // Player 0 strikes: its first sequence key twice ("aa", the slash), a
    // few frames apart.
    void Strike()
    {
        const int key = System::Input::CBindManager::GetActualBindManager(0)->GetActionKey("AbiX-0");
        ASSERT_GE(key, 0);
        for (int i = 0; i < 2; ++i)
        {
            steps.Press(key);
            steps.Release(key);
            steps.Run(5);
        }
    }

    // The player stands a tile below the physical, facing it.
    static void FaceFromBelow(CPlayer* player, const CPhysical* target)
    {
        player->SetPosition(target->mPosition + sf::Vector2f(0.0f, 1.0f), true);
        player->SetRotation(0);
        if (CPlayerController* controller = player->GetController())
            controller->mAngle = 0.0f;
    }

    size_t mConsoleMark = ConsoleTest::OutputMark();
    FrameSteps steps;
};
} // namespace

TEST_F(SampleGameSeamsTest, TheStartupScriptReadiesEffectsAndDropsAndAHitBleedsQuietly)
{
    RecordedDiagnostics recorded;
    Run(L"exec startup");
    CCommands* commands = CCommands::GetSingleton();
    for (const wchar_t* command : {L"effects-init", L"load-items", L"show-graphical-effect"})
        EXPECT_NE(commands->FindCommand(command), nullptr) << WStringToUtf8(command);
    EXPECT_FALSE(CGraphicalEffects::GetBehaviour("blood-splat").empty());
    ASSERT_EQ(CDropManager::GetSingleton()->GetDropList().size(), 1u);

    CPlayer* player = StartGame();
    ASSERT_NE(player, nullptr);
    CGraphicalEffects* effects = CGraphicalEffects::GetSingleton();
    ASSERT_TRUE(effects->GetEffects().empty());
    player->TakeDamage(5.0f, dtPhysical, RefCntPtr<CEffectSource>());
    EXPECT_FALSE(part::CParticleManager::GetSingleton()->GetSystems().empty()) << "the blood spatters";
    ASSERT_EQ(effects->GetEffects().size(), 1u);
    const CGraphicalEffect& splat = *effects->GetEffects().front();
    const CDisplayable* sprite = splat.GetSprite();
    ASSERT_NE(sprite, nullptr);
    // It grows from nothing to 0.6 tiles, smaller than a tile, and fades out
    // before it ends.
    EXPECT_LT(sprite->GetSizeX(), 0.01f);
    steps.RunUntil([&] { return splat.mTimeLeft < splat.GetDesc().life * 0.5f; }, 1000);
    EXPECT_NEAR(sprite->GetSizeX(), 0.6f, 1e-3f);
    EXPECT_NEAR(sprite->GetColor()[3], 1.0f, 1e-3f);
    steps.RunUntil([&] { return splat.mTimeLeft < 0.1f; }, 1000);
    EXPECT_LT(sprite->GetColor()[3], 0.1f);
    EXPECT_EQ(Faults(recorded.Text()), "");
}

TEST_F(SampleGameSeamsTest, AStrikeAtTheVillagerTalksAndDoesNotHurt)
{
    Run(L"exec startup");
    CPlayer* player = StartGame();
    ASSERT_NE(player, nullptr);
    // The walkers fall first, so the villager has a charm to give.
    Run(L"kill-all monster");
    ASSERT_GE(steps.RunUntil(
                  [] { return Quests::CQuestManager::GetSingleton()->IsFlagDefined(L"walkers-culled"); }, 50),
              0);
    CActor* villager = dynamic_cast<CActor*>(CPhysicalManager::GetSingleton()->FindPhysical(L"villager"));
    ASSERT_NE(villager, nullptr);
    const float health = villager->mStats.mHP;

    FaceFromBelow(player, villager);
    GUI::CDialogDisplayer* dialog = GUI::CDialogDisplayer::GetSingleton();
    ASSERT_FALSE(dialog->IsRunning());
    ASSERT_NO_FATAL_FAILURE(Strike());
    ASSERT_GE(steps.RunUntil([dialog] { return dialog->IsRunning(); }, 100), 0);
    EXPECT_EQ(villager->mStats.mHP, health);

    // Hello; the answer about the walkers; the thanks with the charm.
    for (int key : {Key::Space, Key::Down, Key::Return, Key::Space, Key::Space})
    {
        steps.Press(key);
        steps.Run(1);
    }
    EXPECT_FALSE(dialog->IsRunning());
    EXPECT_TRUE(CEquipment::GetSingleton()->HasItem(L"villager-charm"));
    EXPECT_EQ(GUI::CNotepad::GetSingleton()->GetCaptions().front().pages.size(), 2u) << "met the villager";
}

TEST_F(SampleGameSeamsTest, AStrikeAtNobodyTalksToNoOne)
{
    CPlayer* player = StartGame();
    ASSERT_NE(player, nullptr);
    CActor* villager = dynamic_cast<CActor*>(CPhysicalManager::GetSingleton()->FindPhysical(L"villager"));
    ASSERT_NE(villager, nullptr);
    // Beside the villager, facing away from it.
    FaceFromBelow(player, villager);
    player->SetRotation(180);
    player->GetController()->mAngle = 180.0f;
    ASSERT_NO_FATAL_FAILURE(Strike());
    steps.Run(60);
    EXPECT_FALSE(GUI::CDialogDisplayer::GetSingleton()->IsRunning());
}

TEST_F(SampleGameSeamsTest, TheNotepadKeyOpensAndClosesTheNotepad)
{
    ASSERT_NE(StartGame(), nullptr);
    CLogic* logic = CLogic::GetSingleton();
    const int key = System::Input::CBindManager::GetActualBindManager(0)->GetActionKey("Notepad");
    ASSERT_EQ(key, Key::F3);
    steps.Press(key);
    EXPECT_EQ(logic->mOpenPanel, L"notepad");
    ASSERT_NE(GUI::CNotepad::GetSingleton()->GetWindow(), nullptr);
    EXPECT_TRUE(GUI::CNotepad::GetSingleton()->GetWindow()->mVisible);
    EXPECT_TRUE(CGame::GetSingleton()->mFrozen) << "an open panel holds the world";
    // The help key switches straight to the help panel; the notepad key
    // brings the notepad back, and again closes it.
    steps.Press(Key::F1);
    EXPECT_EQ(logic->mOpenPanel, L"controls0");
    EXPECT_FALSE(GUI::CNotepad::GetSingleton()->GetWindow()->mVisible);
    steps.Press(key);
    steps.Press(key);
    EXPECT_EQ(logic->mOpenPanel, L"");
    EXPECT_FALSE(GUI::CNotepad::GetSingleton()->GetWindow()->mVisible);
    EXPECT_FALSE(CGame::GetSingleton()->mFrozen);
    // Player 1's key opens nothing while there is no player 1.
    steps.Press(System::Input::CBindManager::GetActualBindManager(1)->GetActionKey("Notepad"));
    EXPECT_EQ(logic->mOpenPanel, L"");
}

TEST_F(SampleGameSeamsTest, AMapSwitchInAGameComesOutFromUnderTheLoadingScreen)
{
    CPlayer* player = StartGame();
    ASSERT_NE(player, nullptr);
    CLogic* logic = CLogic::GetSingleton();
    GUI::CWindow* loading = nullptr;
    auto loadingShown = [logic, &loading]
    {
        loading = logic->mMenuScreens.mLoading.Get();
        return loading && loading->mVisible;
    };
    EXPECT_FALSE(loadingShown());

    // The exit region leads to another map.
    CPhysical* exit = CPhysicalManager::GetSingleton()->FindPhysical(L"exit");
    ASSERT_NE(exit, nullptr);
    player->SetPosition(exit->mPosition, true);
    const int switched = steps.RunUntil(
        []
        { return Map::CMapManager::GetSingleton()->GetCurrentMap()->GetFileName() == "data/maps/chase.xml"; },
        10);
    ASSERT_GE(switched, 0);
    EXPECT_TRUE(loadingShown());
    EXPECT_EQ(logic->GetState(), L"playing");
    // It slides out to the right, and is gone within some hundred steps.
    steps.Run(1);
    ASSERT_TRUE(loadingShown());
    EXPECT_GT(loading->mAbsPos.x, 0.0f);
    EXPECT_GE(steps.RunUntil([&] { return !loadingShown(); }, 300), 0);

    // A saved game loaded comes out from under it too.
    const std::string slot = ConsoleTest::UserFolder().string() + "/slot0.save";
    ASSERT_TRUE(logic->SaveGame(slot, false, true));
    ASSERT_TRUE(logic->LoadGame(slot));
    EXPECT_TRUE(loadingShown());
    EXPECT_GE(steps.RunUntil([&] { return !loadingShown(); }, 300), 0);
}
