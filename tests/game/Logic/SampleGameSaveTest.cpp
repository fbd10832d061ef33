// A game of the shipped sample data, built the way a player gets there
// (the new-game script, then console lines), saved to a slot and loaded back:
// the loaded world writes the same save script. A game played through the
// frame step, saved and loaded, is the game it was.
#include "CGame.h"
#include "CGameOptions.h"
#include "GUI/CDialogDisplayer.h"
#include "Logic/CDoor.h"
#include "Logic/CEnemy.h"
#include "Logic/CEquipment.h"
#include "Logic/CLair.h"
#include "Logic/CLogic.h"
#include "Logic/CPhysicalManager.h"
#include "Logic/CPhysicalTemplate.h"
#include "Logic/CPlayer.h"
#include "Logic/CPlayerManager.h"
#include "Logic/Quests/CQuestManager.h"
#include "Logic/SDialogNode.h"
#include "Map/CMapManager.h"
#include "Utils/StringUtils.h"
#include "commands/CCommands.h"
#include "game/GUI/FrameSteps.h"
#include "input/CBindManager.h"
#include "input/CInputHandler.h"
#include "input/Keys.h"
#include "support/ConsoleTestSupport.h"
#include "support/FixtureData.h"
#include "support/GameStateDigest.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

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

namespace
{
// The sample game played through the engine's real frame step, as far as a
// save can tell: walked, a nest's wave out, three walkers killed (the quest
// moves on), the gate's switch stepped on, the villager talked to and its
// charm taken, an ability bought and slotted, one given under a trigger of
// the player's own, the difficulty and arcade mode chosen.
class PlayedSampleGame
{
public:
    PlayedSampleGame()
    {
        FixtureData::InstallShippedGame();
        // The players' key schemes, as the engine's start reads them.
        EXPECT_TRUE(CGameOptions::GetSingleton()->Load());
        ConsoleTest::StartConsole();
        CInputHandler::GetSingleton();
        logic = CLogic::GetSingleton();
        stepper = std::make_unique<FrameSteps>();
    }

    static void Run(const wchar_t* line) { CCommands::GetSingleton()->Execute(line, ECommandTrust::Full); }

    static std::vector<CEnemy*> MapWalkers()
    {
        std::vector<CEnemy*> walkers;
        for (CPhysical* physical : CPhysicalManager::GetSingleton()->GetPhysicals())
            if (CEnemy* enemy = dynamic_cast<CEnemy*>(physical);
                enemy && !enemy->IsDead() && enemy->mName.empty() && !enemy->mSpawner &&
                enemy->mTemplate->mFileName == "data/physicals/monsters/walker.xml")
                walkers.push_back(enemy);
        return walkers;
    }

    void Play()
    {
        FrameSteps& steps = *stepper;
        logic->StartNewGame(L"new-game", ECommandTrust::Full);
        ASSERT_EQ(logic->GetState(), L"playing");
        // Walkers chase the player the whole time; it must outlive the test.
        Run(L"god-mode");
        const int moveUp = System::Input::CBindManager::GetActualBindManager(0)->GetActionKey("MoveUp");
        ASSERT_GE(moveUp, 0);
        // The first key lets the world run; the second walks.
        steps.Press(moveUp);
        steps.Press(moveUp);
        steps.Run(10);
        steps.Release(moveUp);

        // The nest's first wave comes out: two of its three walkers.
        CLair* nest = dynamic_cast<CLair*>(CPhysicalManager::GetSingleton()->FindPhysical(L"nest"));
        ASSERT_NE(nest, nullptr);
        nest->mSpawnTimer = 100.0f;
        ASSERT_GE(steps.RunUntil([nest] { return nest->mSpawned.size() == 2; }, 100), 0);

        // Three of the map's walkers die: the quest moves on.
        std::vector<CEnemy*> walkers = MapWalkers();
        ASSERT_GE(walkers.size(), 3u);
        for (size_t i = 0; i < 3; ++i)
            walkers[i]->Kill();
        ASSERT_GE(
            steps.RunUntil(
                [] { return Quests::CQuestManager::GetSingleton()->IsFlagDefined(L"walkers-culled"); }, 200),
            0);

        // On the switch the gate opens, and stays open.
        Run(L"set-physical-position player0 40.5 22.5");
        CDoor* gate = dynamic_cast<CDoor*>(CPhysicalManager::GetSingleton()->FindPhysical(L"gate"));
        ASSERT_NE(gate, nullptr);
        ASSERT_GE(steps.RunUntil([gate] { return gate->mState == CDoor::Open; }, 40), 0);
        Run(L"set-physical-position player0 8.5 12.5");
        steps.Run(30);
        EXPECT_EQ(gate->mState, CDoor::Open);

        // The villager greets, and for the culled walkers gives its charm.
        Run(L"start-dialog villager");
        GUI::CDialogDisplayer* dialog = GUI::CDialogDisplayer::GetSingleton();
        ASSERT_GE(
            steps.RunUntil([dialog] { return dialog->GetState() == GUI::CDialogDisplayer::Statement; }, 10),
            0);
        steps.Press(Key::Space);
        ASSERT_GE(
            steps.RunUntil([dialog] { return dialog->GetState() == GUI::CDialogDisplayer::Answers; }, 10), 0);
        const std::vector<const SDialogNode*>& answers = dialog->GetOptionNodes();
        const auto culled =
            std::find_if(answers.begin(), answers.end(),
                         [](const SDialogNode* node) { return node->requiredFlag == L"walkers-culled"; });
        ASSERT_NE(culled, answers.end());
        for (auto it = answers.begin(); it != culled; ++it)
            steps.Press(Key::Down);
        // The answer is the player's own line; then the villager speaks.
        steps.Press(Key::Return);
        steps.Press(Key::Space);
        ASSERT_GE(steps.RunUntil([] { return CEquipment::GetSingleton()->HasItem(L"villager-charm"); }, 10),
                  0);
        steps.Press(Key::Space);
        ASSERT_GE(steps.RunUntil([dialog] { return !dialog->IsRunning(); }, 10), 0);

        // Levels bought with experience, an ability bought and slotted, one
        // under a trigger of the player's own, the game's settings.
        for (const wchar_t* line : {L"add-xp 300", L"buy-ability player0 electricity slash",
                                    L"set-slot-ability 0 1 electricity slash",
                                    L"set-ability player0 data/abilities/homing-bolt.xml qqwe",
                                    L"set-difficulty-factor 1.5", L"set-arcade-mode on"})
            Run(line);
        steps.Run(5);
    }

    CLogic* logic = nullptr;
    // Made once the engine has its game.
    std::unique_ptr<FrameSteps> stepper;
};

// The lines of the save's text but those that begin with the prefix.
std::string Without(const std::string& text, const std::string& prefix)
{
    std::string kept;
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);)
        if (line.rfind(prefix, 0) != 0)
            kept += line + "\n";
    return kept;
}
} // namespace

TEST(SampleGameSaveTest, APlayedGameSavedAndLoadedIsTheGameThatWasSaved)
{
    PlayedSampleGame game;
    ASSERT_NO_FATAL_FAILURE(game.Play());
    CLogic* logic = game.logic;
    const std::string played = GameStateDigest();
    // What the play made, as the digest shows it.
    for (const char* expected :
         {"flag walkers-culled=1", "item villager-charm", "quest data/plot/test-quest.xml node=1",
          "notepad page ", "door=1", "latched=1", "spawner=", "player 0 slot 1 data/abilities/slash.xml",
          "trigger=qqwe", "difficulty=1.5", "arcade=1"})
        EXPECT_NE(played.find(expected), std::string::npos) << expected << "\n" << played;

    const std::string slot = ConsoleTest::UserFolder().string() + "/game0.save";
    ASSERT_TRUE(logic->SaveGame(slot, true, true));
    logic->StartNewGame(L"new-game", ECommandTrust::Full);
    ASSERT_NE(GameStateDigest(), played);
    const size_t mark = ConsoleTest::OutputMark();
    ASSERT_TRUE(logic->LoadGame(slot));
    EXPECT_EQ(GameStateDigest(), played);
    // The save's own lines all ran.
    for (const std::wstring& line : ConsoleTest::OutputSince(mark))
    {
        EXPECT_EQ(line.find(L"error"), std::wstring::npos) << WStringToUtf8(line);
        EXPECT_EQ(line.find(L"usage"), std::wstring::npos) << WStringToUtf8(line);
    }

    // Each kind of line the save writes carries something of the game: a
    // save without it loads another game.
    const std::string saved = ConsoleTest::ReadFile(slot);
    for (const char* prefix : {"set-arcade-mode",
                               "add-skill-points",
                               "force-buy-ability",
                               "set-ability",
                               "set-slot-ability",
                               "add-xp",
                               "set-difficulty-factor",
                               "set-score",
                               "define-quest-flag",
                               "set-quest-node",
                               "set-quest-counter",
                               "add-notepad-page",
                               "add-quest-item",
                               "spawn-physical-rot data/physicals/monsters/",
                               "spawn-physical-rot data/physicals/npcs/",
                               "spawn-physical-rot data/physicals/doors/",
                               "spawn-physical-rot data/physicals/walls/",
                               "spawn-physical-rot data/physicals/lairs/",
                               "spawn-physical-rot data/physicals/obstacles/",
                               "spawn-physical-rot data/items/",
                               "set-lair-state",
                               "spawn-lair-monster",
                               "set-condition-latch",
                               "set-boss",
                               "set-physical-position"})
    {
        SCOPED_TRACE(prefix);
        const std::string cut = Without(saved, prefix);
        ASSERT_NE(cut, saved) << "the save has no such line";
        ConsoleTest::WriteFile(slot, cut);
        // What no game resets, as a program started afresh has it.
        logic->mScore = 0;
        logic->SetDifficultyFactor(1.0f);
        logic->mArcadeMode = false;
        ASSERT_TRUE(logic->LoadGame(slot));
        EXPECT_NE(GameStateDigest(), played);
    }
    // A physical of the map spawned without the number of its object has
    // none of its parameters (the gate no condition).
    std::string unnumbered;
    std::istringstream lines(saved);
    for (std::string line; std::getline(lines, line);)
    {
        if (line.rfind("spawn-physical-rot data/physicals/doors/", 0) == 0)
            line.erase(line.rfind(' '));
        unnumbered += line + "\n";
    }
    ConsoleTest::WriteFile(slot, unnumbered);
    ASSERT_TRUE(logic->LoadGame(slot));
    EXPECT_NE(GameStateDigest(), played);
}
