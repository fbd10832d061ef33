#include "Logic/CSaveScript.h"

#include "CGame.h"
#include "GUI/CMessageSystem.h"
#include "GUI/CNotepad.h"
#include "Logic/Abilities/CAbilityTree.h"
#include "Logic/CDoor.h"
#include "Logic/CEquipment.h"
#include "Logic/CLair.h"
#include "Logic/CLogic.h"
#include "Logic/CPhysicalManager.h"
#include "Logic/CPhysicalTemplate.h"
#include "Logic/CPlayer.h"
#include "Logic/CPlayerManager.h"
#include "Logic/Quests/CQuest.h"
#include "Logic/Quests/CQuestManager.h"
#include "Logic/boss/CBossManager.h"
#include "Map/CMap.h"
#include "Map/CMapManager.h"
#include "commands/CCommands.h"
#include "game/Logic/Abilities/AbilityTestSupport.h"
#include "input/CPlayerController.h"
#include "resourcemanager/CResourceManager.h"
#include "support/ConsoleTestSupport.h"
#include "support/FixtureData.h"
#include "support/MapTestSupport.h"
#include "support/TempFolder.h"
#include "support/Unprivileged.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace
{
// Everything after the first line, which is the time of the save.
std::string WithoutStamp(const std::string& text)
{
    const size_t end = text.find('\n');
    return end == std::string::npos ? std::string() : text.substr(end + 1);
}

// A fixture of tests/data/saves, copied to "saves/<name>" in the working
// directory, where the saves name their map.
void InstallSave(const std::string& name)
{
    ConsoleTest::WriteFile("saves/" + name,
                           ConsoleTest::ReadFile(FixtureData::Path("saves/" + name).string()));
}

bool Contains(const std::vector<std::wstring>& lines, const std::wstring& text)
{
    return ConsoleTest::Joined(lines).find(text) != std::wstring::npos;
}

// Makes a player of the number given, from a script at full trust only: the
// save's own lines cannot reach it.
void MakePlayer(size_t argc, const std::vector<std::wstring>& argv)
{
    CPlayerManager::GetSingleton()->CreatePlayer(argc > 1 ? std::stoi(argv[1]) : 0);
}

const CommandEntry kSaveTestCommands[] = {
    {L"test-make-player", "$MAN_TEST_MAKE_PLAYER", &MakePlayer},
    {nullptr, nullptr, nullptr},
};

class CSaveGameTest : public testing::Test
{
protected:
    CSaveGameTest()
    {
        MapTest::Start();
        InstallSave("world.xml");
        ConsoleTest::RegisterTestCommands(kSaveTestCommands);
        logic = CLogic::GetSingleton();
    }

    void LoadWorld()
    {
        ASSERT_TRUE(Map::CMapManager::GetSingleton()->LoadMap("saves/world.xml", true, "entry"));
        logic->SetState(L"playing", L"set-logic-state");
    }

    // Two players of different experience with bought, active and slotted
    // abilities, quest flags, a dead monster and a boss with blanks in its
    // name.
    void BuildWorld()
    {
        ASSERT_NO_FATAL_FAILURE(LoadWorld());
        AbilityTest::Write("bolt", "self", "<trigger>ab</trigger><name>Bolt</name>");
        AbilityTest::Write("flame", "self", "<trigger>ab</trigger><name>Flame</name>");
        AbilityTest::Write("nova", "self", "<trigger>ba</trigger><name>Nova</name>");
        AbilityTest::Write("zap", "self", "<trigger>cc</trigger><name>Zap</name>");
        ConsoleTest::WriteFile(
            "trees/fire.xml",
            "<root><name>Fire</name>"
            "<ability code=\"bolt\"><name>abilities/bolt.xml</name><start-level>1</start-level>"
            "<shared-trigger/></ability>"
            "<ability code=\"flame\"><name>abilities/flame.xml</name><shared-trigger/></ability>"
            "<ability code=\"nova\"><name>abilities/nova.xml</name></ability>"
            "</root>");
        CAbilityTree::Load("trees/fire.xml", &tree);

        CPlayerManager* players = CPlayerManager::GetSingleton();
        CPlayer* first = players->CreatePlayer(0);
        CPlayer* second = players->CreatePlayer(1);
        ASSERT_TRUE(first && second);
        first->SetAbilityTrees({"fire"}, {&tree});
        second->SetAbilityTrees({"fire"}, {&tree});
        // Player 0: bolt bought twice, flame learnt and active, nova once;
        // its bar has flame in slot 1 behind an empty slot 0, nova in 2.
        first->LearnAbility(0, 0);
        first->LearnAbility(0, 0);
        first->LearnAbility(0, 1);
        first->LearnAbility(0, 2);
        first->mXp = 1234567.0f;
        first->mSkillPoints = 2;
        first->GetController()->mSlotAbility = {-1, 1, 2};
        first->mPosition = sf::Vector2f(2.25f, 3.0f);
        // Player 1: bolt at its start level, still the active one.
        second->mXp = 50.5f;
        second->GetController()->mSlotAbility = {0, -1, -1};
        second->mPosition = sf::Vector2f(1.0f / 3.0f, 2.0f);

        CPhysicalManager::GetSingleton()->FindPhysical(L"dead walker")->mDead = true;
        Quests::CQuestManager* quests = Quests::CQuestManager::GetSingleton();
        quests->DefineFlag(L"gate open") = true;
        quests->DefineFlag(L"unseen") = false;
        CBossManager::GetSingleton()->AddBoss("chaser", L"big walker", 3.0f, "data/music/boss.xml");
        // The nest's drawn limit and rate, as a game might have them.
        CLair* nest = dynamic_cast<CLair*>(CPhysicalManager::GetSingleton()->FindPhysical(L"nest"));
        ASSERT_NE(nest, nullptr);
        nest->mSpawnLimit = 4;
        nest->mSpawnRate = 0.25f;
        // Two of its three monsters out, one of them still alive; an item a
        // monster dropped.
        nest->mMonsterCount = 1;
        System::Resource::CResourceManager* resources = System::Resource::CResourceManager::GetSingleton();
        CActor* spawned = dynamic_cast<CActor*>(
            resources->GetTemplate("data/physicals/monsters/walker.xml")->CreatePhysical(L""));
        ASSERT_NE(spawned, nullptr);
        spawned->SetPosition(sf::Vector2f(6.5f, 3.25f));
        spawned->SetRotation(180);
        nest->Adopt(spawned);
        resources->GetTemplate("data/items/potion.xml")
            ->CreatePhysical(L"")
            ->SetPosition(sf::Vector2f(3.25f, 2.75f));
        // The gate opened once, the hall's time came once.
        Map::CMap* map = Map::CMapManager::GetSingleton()->GetCurrentMap();
        dynamic_cast<CDoor*>(CPhysicalManager::GetSingleton()->FindPhysical(L"gate"))->mCondition->mLatch =
            true;
        map->GetRegions()[1]->mCondition->mLatch = true;
        // The story: the fixture quest's node entered, a page, an item.
        Quests::CQuest* quest = quests->GetQuests().front().get();
        ASSERT_TRUE(quest->SetCurrentNode(0));
        quest->GetNode(0)->requirements[0]->count = 0;
        GUI::CNotepad::GetSingleton()->AddPage(L"Fixture", L"The \"target\" is down.\n100% sure.");
        CEquipment::GetSingleton()->AddItem(L"key", L"Iron key");
        // An ability under a trigger of player 0's own.
        SAbilityRecord own;
        own.ability = resources->GetAbility("abilities/zap.xml");
        own.trigger = "cab";
        first->mAbilityPerformer.SetAbilityByTrigger(own, own.trigger);
        logic->mArcadeMode = true;
        logic->mScore = 42;
        logic->SetDifficultyLevel(2);
    }

    CLogic* logic = nullptr;
    CAbilityTree tree;
};

TEST_F(CSaveGameTest, TheScriptOfAWorldIsItsGoldenText)
{
    ASSERT_NO_FATAL_FAILURE(BuildWorld());
    ASSERT_TRUE(logic->BuildSaveScript(true));
    const std::string text = logic->GetSaveText();
    EXPECT_TRUE(std::regex_match(text.substr(0, text.find('\n')), std::regex("#[0-9]{14}")));
    EXPECT_EQ(WithoutStamp(text),
              WithoutStamp(ConsoleTest::ReadFile(FixtureData::Path("saves/golden.save"))));

    // Without positions, no position lines.
    ASSERT_TRUE(logic->BuildSaveScript(false));
    EXPECT_EQ(logic->GetSaveText().find("set-physical-position"), std::string::npos);
    EXPECT_NE(logic->GetSaveText().find("exec post-new-game\n"), std::string::npos);
}

// Without the players' places (a death's save) the players come back at the
// map's entry, and the monsters to their places: where the map put them, a
// lair's beside its lair; one nothing placed (a summons) stays away. The
// rest of the world is written as it stands.
TEST_F(CSaveGameTest, WithoutThePlayersPlacesTheMonstersGoBackToTheirs)
{
    ASSERT_NO_FATAL_FAILURE(BuildWorld());
    CPhysicalManager* physicals = CPhysicalManager::GetSingleton();
    physicals->FindPhysical(L"big walker")->SetPosition(sf::Vector2f(1.75f, 1.25f));
    physicals->FindPhysical(L"big walker")->SetRotation(200);
    const CLair* nest = dynamic_cast<const CLair*>(physicals->FindPhysical(L"nest"));
    ASSERT_NE(nest, nullptr);
    ASSERT_EQ(nest->mSpawned.size(), 1u);
    nest->mSpawned[0]->SetPosition(sf::Vector2f(1.25f, 1.75f));
    System::Resource::CResourceManager::GetSingleton()
        ->GetTemplate("data/physicals/monsters/walker.xml")
        ->CreatePhysical(L"summoned")
        ->SetPosition(sf::Vector2f(1.5f, 1.5f));

    ASSERT_TRUE(logic->BuildSaveScript(false));
    const std::string text = logic->GetSaveText();
    EXPECT_EQ(text.find("set-physical-position"), std::string::npos);
    EXPECT_NE(
        text.find("spawn-physical-rot data/physicals/monsters/walker.xml \"big walker\" 2.5 1.5 90 1\n"),
        std::string::npos)
        << text;
    std::ostringstream lairLine;
    lairLine << "spawn-lair-monster 4 data/physicals/monsters/walker.xml \"\" " << nest->GetSpawnPoint().x
             << ' ' << nest->GetSpawnPoint().y << ' ' << nest->mRotation << '\n';
    EXPECT_NE(text.find(lairLine.str()), std::string::npos) << text;
    EXPECT_EQ(text.find("summoned"), std::string::npos) << text;
    // What is no monster stays where it is: the crate, the dropped potion.
    EXPECT_NE(text.find("spawn-physical-rot data/physicals/obstacles/crate.xml crate 4.5 2.5 45 3\n"),
              std::string::npos);
    EXPECT_NE(text.find("spawn-physical-rot data/items/potion.xml \"\" 3.25 2.75 0\n"), std::string::npos);

    // With the places, everyone as they stand.
    ASSERT_TRUE(logic->BuildSaveScript(true));
    EXPECT_NE(logic->GetSaveText().find("\"big walker\" 1.75 1.25 200 1\n"), std::string::npos);
    EXPECT_NE(logic->GetSaveText().find("summoned 1.5 1.5 0\n"), std::string::npos);
}

TEST_F(CSaveGameTest, EveryNameTheScriptWritesComesBackAsOneToken)
{
    ASSERT_NO_FATAL_FAILURE(BuildWorld());
    ASSERT_TRUE(logic->BuildSaveScript(true));
    for (const std::wstring& line : SplitLines(StringToWString(logic->GetSaveText())))
    {
        const std::vector<std::wstring> tokens = CCommands::Tokenize(line);
        if (!tokens.empty() && tokens[0] == L"spawn-physical-rot")
        {
            SCOPED_TRACE(WStringToUtf8(line));
            // The map's objects carry their number besides.
            ASSERT_TRUE(tokens.size() == 6u || tokens.size() == 7u);
            if (!tokens[2].empty())
            {
                EXPECT_NE(CPhysicalManager::GetSingleton()->FindPhysical(tokens[2]), nullptr);
            }
        }
        if (!tokens.empty() && tokens[0] == L"set-boss")
        {
            EXPECT_EQ(tokens[1], L"big walker");
        }
    }
}

TEST_F(CSaveGameTest, ANameNoTokenCarriesSavesNothing)
{
    struct Case
    {
        const char* what;
        std::wstring name;
    };
    const Case cases[] = {
        {"a double quote", L"the \"big\" walker"},
        {"a line feed", L"big\nwalker"},
    };
    ASSERT_NO_FATAL_FAILURE(LoadWorld());
    CPhysicalTemplate* walker =
        System::Resource::CResourceManager::GetSingleton()->GetTemplate("data/physicals/monsters/walker.xml");
    ASSERT_NE(walker, nullptr);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        CPhysical* named = walker->CreatePhysical(c.name);
        ASSERT_NE(named, nullptr);
        const std::string previous = logic->GetSaveText();
        std::string cause;
        // Where everyone stands: a monster nothing placed is written then.
        EXPECT_FALSE(logic->BuildSaveScript(true, &cause));
        EXPECT_NE(cause.find("holds a double quote or a line break"), std::string::npos) << cause;
        EXPECT_EQ(logic->GetSaveText(), previous);

        const size_t mark = ConsoleTest::OutputMark();
        EXPECT_FALSE(logic->SaveGame("slot.save", false, true));
        EXPECT_FALSE(fs::exists("slot.save"));
        EXPECT_TRUE(Contains(ConsoleTest::OutputSince(mark), L"Unable to save game: physical name"));
        named->mDead = true;
        CPhysicalManager::GetSingleton()->FrameStarted(0.025f);
    }
    // Without it the world saves again.
    EXPECT_TRUE(logic->BuildSaveScript(true));
}

TEST_F(CSaveGameTest, WithoutPlayersTheExperienceLineGivesNothing)
{
    ASSERT_NO_FATAL_FAILURE(LoadWorld());
    ASSERT_TRUE(logic->BuildSaveScript(false));
    const std::string& text = logic->GetSaveText();
    EXPECT_NE(
        text.find("\nset-arcade-mode off\nadd-xp 0 ignore-skill-points silent\nset-difficulty-factor 1\n"),
        std::string::npos)
        << text;
    EXPECT_EQ(text.find("new-player"), std::string::npos);
}

TEST_F(CSaveGameTest, OnlyPlayerOneIsWrittenWhenPlayerZeroIsGone)
{
    ASSERT_NO_FATAL_FAILURE(LoadWorld());
    CPlayerManager::GetSingleton()->CreatePlayer(1)->mXp = 7.0f;
    ASSERT_TRUE(logic->BuildSaveScript(true));
    const std::string& text = logic->GetSaveText();
    EXPECT_NE(text.find("\nnew-player 1\nadd-skill-points player1 0\n"), std::string::npos) << text;
    EXPECT_NE(text.find("\nadd-xp 7 ignore-skill-points silent player1\n"), std::string::npos) << text;
    EXPECT_NE(text.find("\nset-physical-position player1 "), std::string::npos) << text;
    EXPECT_EQ(text.find("player0"), std::string::npos) << text;
}

TEST_F(CSaveGameTest, TheEditorTheDeathAndNoMapBuildAndWriteNothing)
{
    ASSERT_NO_FATAL_FAILURE(BuildWorld());
    ASSERT_TRUE(logic->BuildSaveScript(false));
    const std::string before = logic->GetSaveText();

    struct Case
    {
        const wchar_t* state;
        bool unload;
        const char* cause;
        bool keepsText;
    };
    const Case cases[] = {
        {L"death", false, "the game is over", true},
        {L"playing", true, "no map is loaded", true},
        {L"editor", false, "there is no game in the editor", false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(WStringToUtf8(c.state));
        if (c.unload)
            Map::CMapManager::GetSingleton()->UnloadMap();
        logic->SetState(c.state, L"set-logic-state");
        std::string cause;
        // Where everyone stands: a monster nothing placed is written then.
        EXPECT_FALSE(logic->BuildSaveScript(true, &cause));
        EXPECT_EQ(cause, c.cause);
        EXPECT_EQ(logic->GetSaveText(), c.keepsText ? before : std::string());
        const size_t mark = ConsoleTest::OutputMark();
        EXPECT_FALSE(logic->SaveGame("game.save", true, false));
        EXPECT_FALSE(fs::exists("game.save"));
        EXPECT_FALSE(fs::exists("game.jpg"));
        EXPECT_TRUE(Contains(ConsoleTest::OutputSince(mark),
                             StringToWString(std::string("Unable to save game: ") + c.cause)));
    }
}

TEST_F(CSaveGameTest, ASaveReplacesTheOldFileWholeWithItsThumbnailBeside)
{
    ASSERT_NO_FATAL_FAILURE(BuildWorld());
    ConsoleTest::WriteFile("user/game.save", "old save\n");
    logic->mThumbnail.create(16, 8, sf::Color::Red);
    EXPECT_TRUE(logic->SaveGame("user/game.save", true, false));
    EXPECT_EQ(ConsoleTest::ReadFile("user/game.save"), logic->GetSaveText());
    EXPECT_TRUE(fs::exists("user/game.jpg"));
    EXPECT_FALSE(fs::exists("user/game.save.tmp"));
    sf::Image thumbnail;
    ASSERT_TRUE(thumbnail.loadFromFile("user/game.jpg"));
    EXPECT_EQ(thumbnail.getSize(), sf::Vector2u(16, 8));

    // A thumbnail that cannot be written is told; the save itself stands.
    fs::create_directories("user/slot.jpg");
    const size_t mark = ConsoleTest::OutputMark();
    EXPECT_TRUE(logic->SaveGame("user/slot.save", true, true));
    EXPECT_TRUE(Contains(ConsoleTest::OutputSince(mark), L"Unable to save game thumbnail: user/slot.jpg"));
    EXPECT_EQ(ConsoleTest::ReadFile("user/slot.save"), logic->GetSaveText());
}

TEST_F(CSaveGameTest, AReadOnlyFolderKeepsTheOldSave)
{
    ASSERT_NO_FATAL_FAILURE(BuildWorld());
    TempFolder folder;
    const std::string save = folder.Write("locked/game.save", "old save\n");
    // The save itself may be written by anyone: the folder is what stops it.
    fs::permissions(save, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read |
                              fs::perms::group_write | fs::perms::others_read | fs::perms::others_write);
    fs::permissions(folder.Path(), fs::perms::all);
    fs::permissions(folder.Path() / "locked", fs::perms::owner_read | fs::perms::owner_exec |
                                                  fs::perms::group_read | fs::perms::group_exec |
                                                  fs::perms::others_read | fs::perms::others_exec);
    const std::optional<bool> refused = RunUnprivileged(
        [&]
        {
            const size_t mark = ConsoleTest::OutputMark();
            return !logic->SaveGame(save, true, false) &&
                   Contains(ConsoleTest::OutputSince(mark), L"Unable to save game: cannot open");
        });
    fs::permissions(folder.Path() / "locked", fs::perms::owner_all);
    ASSERT_TRUE(refused.has_value()) << "could not give the rights up";
    EXPECT_TRUE(*refused);
    EXPECT_EQ(folder.Read("locked/game.save"), "old save\n");
    EXPECT_FALSE(fs::exists(folder.Path() / "locked/game.save.tmp"));
    EXPECT_FALSE(fs::exists(folder.Path() / "locked/game.jpg"));
}

TEST(CSaveGamePaths, TheThumbnailReplacesASaveSuffixOrIsAppended)
{
    const std::pair<const char*, const char*> cases[] = {
        {"user/game.save", "user/game.jpg"},
        {"user/game0.save", "user/game0.jpg"},
        {"user/slot", "user/slot.jpg"},
        {"user/x.sav", "user/x.sav.jpg"},
        {"a.save.save", "a.save.jpg"},
        {".save", ".jpg"},
        {"save", "save.jpg"},
        {"", ".jpg"},
    };
    for (const auto& [save, thumbnail] : cases)
        EXPECT_EQ(CLogic::ThumbnailPath(save), thumbnail) << save;
}

TEST_F(CSaveGameTest, TheCaptionOfASaveIsItsTimeOrItsFirstLineOrItsPath)
{
    struct Case
    {
        const char* name;
        const char* text;
        const wchar_t* caption;
    };
    const Case cases[] = {
        {"full.save", "#20101212153045\nexec pre-new-game\n", L"2010.12.12 15:30:45"},
        {"crlf.save", "#20101212153045\r\n", L"2010.12.12 15:30:45"},
        {"fourteen.save", "#2010121215304\n", L"2010.12.12 15:30:4"},
        {"thirteen.save", "#201012121530\n", L"2010.12.12 15:30:"},
        {"twelve.save", "#20101212153\n", L"#20101212153"},
        {"short.save", "#201\n", L"#201"},
        {"empty.save", "", L""},
    };
    for (const Case& c : cases)
    {
        ConsoleTest::WriteFile(c.name, c.text);
        EXPECT_EQ(CLogic::ReadSaveTimestamp(c.name), c.caption) << c.name;
    }
    EXPECT_EQ(CLogic::ReadSaveTimestamp("user/none.save"), L"user/none.save");
    // A stamp the script writes reads back as its caption.
    const std::string stamp = CSaveScript::StampLine(0);
    ConsoleTest::WriteFile("stamp.save", stamp + "\n");
    EXPECT_EQ(CLogic::ReadSaveTimestamp("stamp.save").size(), 19u);
}

// The scripts the save runs as the game's own, here recording that they ran
// and, after, making player 0 as a new game would.
void WriteGameScripts()
{
    ConsoleTest::WriteFile("data/console/pre-new-game.console", "test-record pre\n");
    ConsoleTest::WriteFile("data/console/post-new-game.console", "test-record post\ntest-make-player 0\n");
}

TEST_F(CSaveGameTest, ACraftedSaveRunsItsAllowedLinesOnly)
{
    WriteGameScripts();
    InstallSave("crafted.save");
    // Only data/console's script of that name is the game's own.
    ConsoleTest::WriteFile("pre-new-game", "test-record impostor\n");
    const size_t mark = ConsoleTest::OutputMark();
    EXPECT_TRUE(logic->LoadGame("saves/crafted.save"));
    const std::vector<std::wstring> output = ConsoleTest::OutputSince(mark);

    EXPECT_EQ(ConsoleTest::RecordedWords(), (std::vector<std::wstring>{L"pre", L"post"}));
    for (const wchar_t* refused :
         {L"not allowed here: test-record", L"not allowed here: quit", L"not allowed here: exec",
          L"not allowed here: save-map", L"not allowed here: [", L"not allowed here: ]"})
        EXPECT_TRUE(Contains(output, refused)) << WStringToUtf8(refused);
    EXPECT_FALSE(fs::exists("stolen.xml"));
    EXPECT_FALSE(CCommands::GetSingleton()->IsRecording());

    // The map came with the objects that always spawn only: the door, and
    // none of the monsters, lairs, obstacles or items the save would make.
    const Map::CMap* map = Map::CMapManager::GetSingleton()->GetCurrentMap();
    ASSERT_NE(map, nullptr);
    EXPECT_EQ(map->GetFileName(), "saves/world.xml");
    CPhysicalManager* physicals = CPhysicalManager::GetSingleton();
    EXPECT_NE(physicals->FindPhysical(L"gate"), nullptr);
    for (const wchar_t* name : {L"big walker", L"crate", L"nest", L"potion"})
        EXPECT_EQ(physicals->FindPhysical(name), nullptr) << WStringToUtf8(name);

    EXPECT_EQ(logic->GetState(), L"playing");
    EXPECT_TRUE(CGame::GetSingleton()->mFrozen);
    EXPECT_FALSE(CGame::GetSingleton()->mPaused);
}

// What was killed stays dead, the NPC and the door that a map always spawns
// too; what stands comes back with its map object's parameters.
TEST_F(CSaveGameTest, AKilledVillagerStaysDeadAndTheRestKeepsItsParameters)
{
    WriteGameScripts();
    ASSERT_NO_FATAL_FAILURE(LoadWorld());
    CPhysicalManager* physicals = CPhysicalManager::GetSingleton();
    for (const wchar_t* name : {L"villager", L"dead walker"})
    {
        CPhysical* victim = physicals->FindPhysical(name);
        ASSERT_NE(victim, nullptr);
        victim->Kill();
        // Its body goes at the next sweep, not after its fall.
        victim->mDead = true;
    }
    physicals->FrameStarted(0.025f);
    ASSERT_EQ(physicals->FindPhysical(L"villager"), nullptr);
    dynamic_cast<CLair*>(physicals->FindPhysical(L"nest"))->mMonsterCount = 2;
    ASSERT_TRUE(logic->SaveGame("user/world.save", false, false));
    ASSERT_TRUE(logic->LoadGame("user/world.save"));

    EXPECT_EQ(physicals->FindPhysical(L"villager"), nullptr);
    EXPECT_EQ(physicals->FindPhysical(L"dead walker"), nullptr);
    const Map::CMap* map = Map::CMapManager::GetSingleton()->GetCurrentMap();
    const CDoor* gate = dynamic_cast<const CDoor*>(physicals->FindPhysical(L"gate"));
    ASSERT_NE(gate, nullptr);
    EXPECT_EQ(gate->mCondition.Get(),
              map->GetObjects()[6]->mParams->GetCondition(CPhysicalTemplate::kCondParam));
    EXPECT_EQ(dynamic_cast<const CLair*>(physicals->FindPhysical(L"nest"))->mMonsterCount, 2);
    const CActor* sleeper = dynamic_cast<const CActor*>(physicals->FindPhysical(L"sleeper"));
    ASSERT_NE(sleeper, nullptr);
    EXPECT_NE(sleeper->mCondition.Get(), nullptr);
}

// A save written before saves kept the story and the map objects' state:
// it still loads, with its flags; its map brings the objects that always
// spawn, its lines the others, and its story starts from the beginning.
TEST_F(CSaveGameTest, ASaveOfTheOldFormStillLoadsWithItsFlags)
{
    WriteGameScripts();
    InstallSave("old-form.save");
    GUI::CNotepad::GetSingleton()->AddPage(L"Last game", L"A page");
    EXPECT_TRUE(logic->LoadGame("saves/old-form.save"));
    EXPECT_EQ(logic->GetState(), L"playing");

    Quests::CQuestManager* quests = Quests::CQuestManager::GetSingleton();
    EXPECT_TRUE(quests->IsFlagDefined(L"gate open"));
    for (const auto& quest : quests->GetQuests())
        EXPECT_EQ(quest->GetCurrentNode(), Quests::CQuest::kStartNode) << quest->GetFile();
    EXPECT_TRUE(GUI::CNotepad::GetSingleton()->GetCaptions().empty());
    CPhysicalManager* physicals = CPhysicalManager::GetSingleton();
    for (const wchar_t* name : {L"gate", L"villager", L"big walker", L"crate", L"nest", L"potion"})
        EXPECT_NE(physicals->FindPhysical(name), nullptr) << WStringToUtf8(name);
    EXPECT_EQ(physicals->FindPhysical(L"dead walker"), nullptr);
    EXPECT_EQ(logic->mScore, 42u);
    EXPECT_TRUE(logic->mArcadeMode);
}

// A save written by anything: each line it may not run, or cannot carry
// out, is refused with a line of its own, and the rest loads.
TEST_F(CSaveGameTest, AHostileSaveIsRefusedLineByLineAndLoadsWhatItCan)
{
    WriteGameScripts();
    InstallSave("hostile.save");
    const size_t mark = ConsoleTest::OutputMark();
    EXPECT_TRUE(logic->LoadGame("saves/hostile.save"));
    const std::vector<std::wstring> output = ConsoleTest::OutputSince(mark);
    for (const wchar_t* told : {
             L"error: not allowed here: quit",
             L"error: not allowed here: god-mode",
             L"error: not allowed here: define-quest-flag",
             L"set-quest-node: quest data/plot/test-quest.xml has no node 99999",
             L"set-quest-node: quest data/plot/test-quest.xml has no node -7",
             L"set-quest-counter: the count 1000 is none from 0 to 1",
             L"error: not allowed here: spawn-physical-rot",
             L"spawn-physical-rot: the map has no object 77",
             L"set-lair-state: spawns left (-1 or more), limit (0 to 32767) and rate (0 or more) are numbers",
             L"set-condition-latch: map object 0 has no condition",
             L"usage: add-notepad-page caption [page]",
             L"error: not allowed here: exec",
             L"error: not allowed here: [",
             L"error: not allowed here: ]",
         })
        EXPECT_TRUE(Contains(output, told)) << WStringToUtf8(told) << "\n"
                                            << WStringToUtf8(ConsoleTest::Joined(output));

    // What it could, it loaded.
    EXPECT_EQ(logic->GetState(), L"playing");
    Quests::CQuestManager* quests = Quests::CQuestManager::GetSingleton();
    EXPECT_TRUE(quests->IsFlagDefined(L"gate open"));
    EXPECT_FALSE(quests->IsFlagDefined(L"a\"b"));
    for (const auto& quest : quests->GetQuests())
    {
        EXPECT_EQ(quest->GetCurrentNode(), Quests::CQuest::kStartNode) << quest->GetFile();
        for (const Quests::SQuestNode& node : quest->GetNodes())
            for (const auto& requirement : node.requirements)
                EXPECT_EQ(requirement->count, requirement->loadedCount) << quest->GetFile();
    }
    CPhysicalManager* physicals = CPhysicalManager::GetSingleton();
    EXPECT_NE(physicals->FindPhysical(L"big walker"), nullptr);
    EXPECT_EQ(physicals->FindPhysical(L"the\"big\"walker"), nullptr);
    // The map brought none of its own: no gate, no villager.
    EXPECT_EQ(physicals->FindPhysical(L"gate"), nullptr);
    EXPECT_EQ(physicals->FindPhysical(L"villager"), nullptr);
    const CLair* nest = dynamic_cast<const CLair*>(physicals->FindPhysical(L"nest"));
    ASSERT_NE(nest, nullptr);
    EXPECT_EQ(nest->mMonsterCount, -1);
    EXPECT_TRUE(CEquipment::GetSingleton()->HasItem(L"key"));
    EXPECT_TRUE(CEquipment::GetSingleton()->HasItem(L"charm"));
    EXPECT_FALSE(CCommands::GetSingleton()->IsRecording());
    EXPECT_EQ(CPlayerManager::GetSingleton()->GetPlayer(0)->mImmortal, false);
}

// A save written to corrupt the game: sums past the int, infinite and
// negative experience, negative points, a screenshot each time it loads.
// Each such line is refused with its usage line, the game loads with sane
// numbers and nothing is written.
TEST_F(CSaveGameTest, AHostileSaveLoadsAGameOfSaneNumbers)
{
    ConsoleTest::WriteFile("data/console/pre-new-game.console", "test-record pre\n");
    ConsoleTest::WriteFile("data/console/post-new-game.console", "test-record post\n");
    ConsoleTest::WriteFile("saves/hostile.save",
                           "#20101212153045\nexec pre-new-game\nnew-player 0\n"
                           "add-skill-points player0 2147483647\n"
                           "add-skill-points player0 2147483647\n"
                           "add-skill-points player0 -5\n"
                           "add-xp 3e38 ignore-skill-points silent player0\n"
                           "add-xp 3e38 ignore-skill-points silent player0\n"
                           "add-xp -3e38 ignore-skill-points silent player0\n"
                           "add-skill-points player0 2\n"
                           "add-xp 60 ignore-skill-points silent player0\n"
                           "print-screen\n"
                           "preload-map saves/world.xml entry false\nexec post-new-game\n");
    const size_t mark = ConsoleTest::OutputMark();
    EXPECT_TRUE(logic->LoadGame("saves/hostile.save"));
    const std::vector<std::wstring> output = ConsoleTest::OutputSince(mark);
    const std::wstring points = L"usage: add-skill-points id amount";
    const std::wstring xp = L"usage: add-xp value [ignore-skill-points] [silent] [player0|player1]";
    std::vector<std::wstring> refusals;
    for (const std::wstring& line : output)
        if (line.rfind(L"usage: ", 0) == 0 || line.rfind(L"error: ", 0) == 0)
            refusals.push_back(line);
    EXPECT_EQ(refusals, (std::vector<std::wstring>{points, points, points, xp, xp, xp,
                                                   L"error: not allowed here: print-screen"}));
    CPlayer* player = CPlayerManager::GetSingleton()->GetPlayer(0);
    ASSERT_NE(player, nullptr);
    EXPECT_FLOAT_EQ(player->mXp, 60.0f);
    EXPECT_EQ(player->mSkillPoints, 2);
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator("."))
        EXPECT_NE(entry.path().extension(), ".jpg") << entry.path();
}

TEST_F(CSaveGameTest, ASaveExecutedAtTheConsoleRunsAtFullTrust)
{
    WriteGameScripts();
    InstallSave("crafted.save");
    CCommands::GetSingleton()->Execute(L"exec saves/crafted.save", ECommandTrust::Full);
    EXPECT_EQ(ConsoleTest::RecordedWords(), (std::vector<std::wstring>{L"pre", L"direct", L"post"}));
}

TEST_F(CSaveGameTest, ASaveThatMakesNoGameIsToldAndTheMenusComeBack)
{
    WriteGameScripts();
    struct Case
    {
        const char* file;
        const wchar_t* reason;
    };
    const Case cases[] = {
        {"saves/missing-map.save", L"made no game: no map"},
        {"saves/no-player.save", L"made no game: no player 0"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.file);
        InstallSave(std::string(c.file).substr(6));
        logic->SetState(L"pause-menu", L"set-logic-state");
        const size_t mark = ConsoleTest::OutputMark();
        EXPECT_FALSE(logic->LoadGame(c.file));
        EXPECT_TRUE(Contains(ConsoleTest::OutputSince(mark), c.reason));
        EXPECT_EQ(logic->GetState(), L"main-menu");
        EXPECT_EQ(Map::CMapManager::GetSingleton()->GetCurrentMap(), nullptr);
    }
}

// A new game whose script made no map (one whose picture is cut short
// cannot be read) or no player 0 is told as a saved game's is, and leaves no
// game: the main menu comes back, or the editor when it was asked there.
TEST_F(CSaveGameTest, ANewGameThatMakesNoGameIsToldAndLeavesNoGame)
{
    const std::string picture = ConsoleTest::ReadFile("data/maps/themes/test/rgrass.png");
    ConsoleTest::WriteFile("data/maps/themes/test/cut.png", picture.substr(0, picture.size() / 2));
    std::string cut = MapTest::SmallMap("");
    cut.replace(cut.find("rgrass.png"), 10, "cut.png");
    ConsoleTest::WriteFile("data/maps/cut.xml", cut);
    ConsoleTest::WriteFile("data/console/cut-map.console", "clear-logic\nnew-player 0\nload-map cut.xml\n");
    ConsoleTest::WriteFile("data/console/no-player.console",
                           "clear-logic\npreload-map saves/world.xml entry false\n");
    ConsoleTest::WriteFile("data/console/fresh.console",
                           "clear-logic\nnew-player 0\npreload-map saves/world.xml entry false\n");
    struct Case
    {
        const char* road;
        std::function<void()> before;
        std::function<void()> take;
        std::vector<std::wstring> told;
        const wchar_t* state;
    };
    const auto run = [](const wchar_t* line)
    { CCommands::GetSingleton()->Execute(line, ECommandTrust::Full); };
    const Case cases[] = {
        {"start-new-game at the main menu",
         [this] { logic->ExitToMainMenu(); },
         [&] { run(L"start-new-game cut-map"); },
         {L"Cannot load map: data/maps/cut.xml", L"error: the new game cut-map made no game: no map"},
         L"main-menu"},
        {"the menus' new game over a game",
         [&]
         {
             ASSERT_TRUE(logic->StartNewGame(L"fresh", ECommandTrust::Full));
             logic->SetState(L"pause-menu", L"set-logic-state");
         },
         [this] { logic->StartNewGame(L"no-player", ECommandTrust::Full); },
         {L"error: the new game no-player made no game: no player 0"},
         L"main-menu"},
        {"start-new-game in the editor",
         [this] { logic->EnterEditor(); },
         [&] { run(L"start-new-game cut-map"); },
         {L"Cannot load map: data/maps/cut.xml", L"error: the new game cut-map made no game: no map"},
         L"editor"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.road);
        ASSERT_NO_FATAL_FAILURE(c.before());
        const size_t mark = ConsoleTest::OutputMark();
        c.take();
        const std::wstring told = ConsoleTest::Joined(ConsoleTest::OutputSince(mark));
        for (const std::wstring& line : c.told)
            EXPECT_NE(told.find(line), std::wstring::npos) << WStringToUtf8(told);
        EXPECT_EQ(logic->GetState(), c.state);
        EXPECT_EQ(Map::CMapManager::GetSingleton()->GetCurrentMap(), nullptr);
        EXPECT_EQ(CPlayerManager::GetSingleton()->GetPlayer(0), nullptr);
        EXPECT_TRUE(CPhysicalManager::GetSingleton()->GetPhysicals().empty());
    }
}

TEST_F(CSaveGameTest, AMissingSaveChangesNothing)
{
    ASSERT_NO_FATAL_FAILURE(LoadWorld());
    CPlayerManager::GetSingleton()->CreatePlayer(0);
    CEquipment::GetSingleton()->AddItem(L"key", L"Key");
    const size_t physicals = CPhysicalManager::GetSingleton()->GetPhysicals().size();
    EXPECT_FALSE(logic->LoadGame("user/none.save"));
    EXPECT_EQ(logic->GetState(), L"playing");
    EXPECT_NE(Map::CMapManager::GetSingleton()->GetCurrentMap(), nullptr);
    EXPECT_EQ(CPhysicalManager::GetSingleton()->GetPhysicals().size(), physicals);
    EXPECT_TRUE(CEquipment::GetSingleton()->HasItem(L"key"));
}

TEST_F(CSaveGameTest, LoadingClearsTheWorldAndTheLastGamesProgressAndFillsHealth)
{
    ASSERT_NO_FATAL_FAILURE(BuildWorld());
    CEquipment::GetSingleton()->AddItem(L"key", L"Key");
    CPlayerManager::GetSingleton()->GetPlayer(0)->mStats.SetHP(1.0f);
    WriteGameScripts();
    ConsoleTest::WriteFile("user/world.save",
                           "#20101212153045\nexec pre-new-game\npreload-map saves/world.xml entry false\n"
                           "exec post-new-game\n");
    EXPECT_TRUE(logic->LoadGame("user/world.save"));

    EXPECT_FALSE(CEquipment::GetSingleton()->HasItem(L"key"));
    EXPECT_TRUE(Quests::CQuestManager::GetSingleton()->GetFlags().empty());
    EXPECT_TRUE(CBossManager::GetSingleton()->GetBosses().empty());
    // The old world is gone: the save's map holds no monster of before.
    EXPECT_EQ(CPhysicalManager::GetSingleton()->FindPhysical(L"big walker"), nullptr);
    CPlayer* player = CPlayerManager::GetSingleton()->GetPlayer(0);
    ASSERT_NE(player, nullptr);
    EXPECT_FLOAT_EQ(player->mStats.mHP, player->mStats.mBase.Get(aMaxHP));
    EXPECT_EQ(CPlayerManager::GetSingleton()->GetPlayer(1), nullptr);
}

TEST_F(CSaveGameTest, StartingANewGameForgetsTheLastGamesProgress)
{
    ASSERT_NO_FATAL_FAILURE(BuildWorld());
    CEquipment::GetSingleton()->AddItem(L"key", L"Key");
    GUI::CNotepad::GetSingleton()->AddCaption(L"A note");
    ConsoleTest::WriteFile("data/console/empty-game.console", "test-record started\n");
    logic->StartNewGame(L"empty-game", ECommandTrust::Full);
    EXPECT_EQ(ConsoleTest::RecordedWords(), (std::vector<std::wstring>{L"started"}));
    EXPECT_FALSE(CEquipment::GetSingleton()->HasItem(L"key"));
    EXPECT_TRUE(Quests::CQuestManager::GetSingleton()->GetFlags().empty());
    EXPECT_TRUE(GUI::CNotepad::GetSingleton()->GetCaptions().empty());
    // Both players' bars are empty, also player 1's.
    for (int number : {0, 1})
        for (int slot : CPlayerManager::GetSingleton()->GetPlayer(number)->GetController()->mSlotAbility)
            EXPECT_EQ(slot, -1) << number;
    EXPECT_EQ(logic->GetState(), L"playing");
}

// A game's road resets the game once, before its lines: what its new-game
// script or its save sets before the first player stays, also after a road
// run inside it (a new game started by its own script) has ended.
TEST_F(CSaveGameTest, ProgressSetBeforeTheFirstPlayerStays)
{
    const std::string flagFirst = "define-quest-flag early\nnew-player 0\n";
    const std::string savedMap = "preload-map saves/world.xml entry false\n";
    // A new game that makes no player: the road it runs in goes on building.
    ConsoleTest::WriteFile("data/console/no-player.console", "define-quest-flag inner\n");
    ConsoleTest::WriteFile("data/console/flag-first.console", flagFirst + savedMap);
    ConsoleTest::WriteFile("data/console/nested.console",
                           "start-new-game no-player\n" + flagFirst + savedMap);
    ConsoleTest::WriteFile("data/console/pre-new-game.console", "start-new-game no-player\n");
    ConsoleTest::WriteFile("saves/flag-first.save", "#20101212153045\n" + flagFirst + savedMap);
    ConsoleTest::WriteFile("saves/nested.save",
                           "#20101212153045\nexec pre-new-game\n" + flagFirst + savedMap);
    struct Case
    {
        const char* road;
        std::function<bool()> take;
    };
    const Case cases[] = {
        {"a new game", [this] { return logic->StartNewGame(L"flag-first", ECommandTrust::Full); }},
        {"a saved game", [this] { return logic->LoadGame("saves/flag-first.save"); }},
        {"a new game inside a new game",
         [this] { return logic->StartNewGame(L"nested", ECommandTrust::Full); }},
        {"a new game inside a saved game", [this] { return logic->LoadGame("saves/nested.save"); }},
    };
    Quests::CQuestManager* quests = Quests::CQuestManager::GetSingleton();
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.road);
        ASSERT_TRUE(logic->ExitToMainMenu());
        EXPECT_TRUE(c.take());
        EXPECT_TRUE(quests->IsFlagDefined(L"early"));
        EXPECT_NE(CPlayerManager::GetSingleton()->GetPlayer(0), nullptr);
        EXPECT_EQ(logic->GetState(), L"playing");
    }
}

// A loaded game's lines build it, and the load then lets go: a new game
// begun afterwards by its first player (a new-game script run by "exec", a
// player made at the console) starts clean of the loaded game's progress.
TEST_F(CSaveGameTest, AGameBegunByItsPlayerAfterALoadedGameStartsClean)
{
    ConsoleTest::WriteFile("saves/progress.save", "#20101212153045\nnew-player 0\ndefine-quest-flag saved\n"
                                                  "set-score 42\nadd-quest-item key Key\n"
                                                  "preload-map saves/world.xml entry false\n");
    ConsoleTest::WriteFile("data/console/fresh.console",
                           "clear-logic\nnew-player 0\npreload-map saves/world.xml entry false\n");
    struct Road
    {
        const char* road;
        const wchar_t* state;
        std::vector<std::wstring> lines;
    };
    const Road roads[] = {
        {"a new-game script over the pause menu", L"pause-menu", {L"exec fresh"}},
        {"a new-game script from the main menu", L"main-menu", {L"exec fresh"}},
        {"a player made at the console in the main menu",
         L"main-menu",
         {L"new-player 0", L"preload-map saves/world.xml entry false"}},
    };
    Quests::CQuestManager* quests = Quests::CQuestManager::GetSingleton();
    for (const Road& r : roads)
    {
        SCOPED_TRACE(r.road);
        ASSERT_TRUE(logic->LoadGame("saves/progress.save"));
        ASSERT_TRUE(quests->IsFlagDefined(L"saved"));
        ASSERT_EQ(logic->mScore, 42u);
        if (std::wstring(r.state) == L"main-menu")
            ASSERT_TRUE(logic->ExitToMainMenu());
        else
            ASSERT_TRUE(logic->SetState(r.state, L"set-logic-state"));
        for (const std::wstring& line : r.lines)
            CCommands::GetSingleton()->Execute(line, ECommandTrust::Full);
        EXPECT_EQ(logic->GetState(), L"playing");
        ASSERT_NE(CPlayerManager::GetSingleton()->GetPlayer(0), nullptr);
        EXPECT_FALSE(quests->IsFlagDefined(L"saved"));
        EXPECT_FALSE(CEquipment::GetSingleton()->HasItem(L"key"));
        EXPECT_EQ(logic->mScore, 0u);
    }
}

// The score is a game's progress: every road into a new game starts it at
// 0, so a save made right after holds no score of the game before, and a
// loaded game has the score its save holds (an old save without one, 0).
TEST_F(CSaveGameTest, ANewGameStartsAtNoScoreAndALoadedOneAtItsOwn)
{
    const std::string map = "preload-map saves/world.xml entry false\n";
    ConsoleTest::WriteFile("data/console/fresh.console", "clear-logic\nnew-player 0\n" + map);
    ConsoleTest::WriteFile("saves/scored.save", "#20101212153045\nnew-player 0\nset-score 42\n" + map);
    ConsoleTest::WriteFile("saves/unscored.save", "#20101212153045\nnew-player 0\n" + map);
    CCommands* commands = CCommands::GetSingleton();
    const auto run = [commands](const wchar_t* line) { commands->Execute(line, ECommandTrust::Full); };
    struct Road
    {
        const char* road;
        std::function<void()> take;
        uint32_t score;
    };
    const Road roads[] = {
        {"start-new-game", [&] { run(L"start-new-game fresh"); }, 0},
        {"the menus' new game", [this] { logic->StartNewGame(L"fresh", ECommandTrust::Full); }, 0},
        {"a new-game script over the pause menu",
         [&]
         {
             logic->SetState(L"pause-menu", L"set-logic-state");
             run(L"exec fresh");
         },
         0},
        {"a new-game script after a death",
         [&]
         {
             logic->SetState(L"death-ready-to-restart", L"set-logic-state");
             run(L"exec fresh");
         },
         0},
        {"a player made at the console in the main menu",
         [&]
         {
             logic->ExitToMainMenu();
             run(L"new-player 0");
             run(L"preload-map saves/world.xml entry false");
         },
         0},
        {"a saved game", [this] { logic->LoadGame("saves/scored.save"); }, 42},
        {"a saved game without a score", [this] { logic->LoadGame("saves/unscored.save"); }, 0},
    };
    for (const Road& r : roads)
    {
        SCOPED_TRACE(r.road);
        ASSERT_TRUE(logic->StartNewGame(L"fresh", ECommandTrust::Full));
        run(L"set-score 88");
        ASSERT_EQ(logic->mScore, 88u);
        r.take();
        ASSERT_EQ(logic->GetState(), L"playing");
        EXPECT_EQ(logic->mScore, r.score);
        ASSERT_TRUE(logic->BuildSaveScript(false));
        EXPECT_NE(logic->GetSaveText().find("\nset-score " + std::to_string(r.score) + "\n"),
                  std::string::npos)
            << logic->GetSaveText();
    }
}

class CDeathCountdownTest : public testing::Test
{
protected:
    CDeathCountdownTest()
    {
        MapTest::Start();
        logic = CLogic::GetSingleton();
    }
    CLogic* logic = nullptr;
};

TEST_F(CDeathCountdownTest, TheGameOverComesInTheFirstStepBelowZero)
{
    CGame* game = CGame::GetSingleton();
    for (int death = 0; death < 2; ++death)
    {
        SCOPED_TRACE(death);
        game->mFrozen = false;
        logic->SetState(L"death", L"set-logic-state");
        logic->FrameStarted(1.5f);
        logic->FrameStarted(1.5f);
        // Exactly 0 still waits.
        EXPECT_EQ(logic->GetState(), L"death");
        EXPECT_FALSE(game->mFrozen);
        logic->FrameStarted(0.025f);
        EXPECT_EQ(logic->GetState(), L"death-ready-to-restart");
        EXPECT_TRUE(game->mFrozen);
        EXPECT_EQ(logic->mGameScreens.GetLastShown(), L"game-over");
        // The next death counts the whole time again.
    }
    // Other states count nothing.
    logic->SetState(L"playing", L"set-logic-state");
    logic->FrameStarted(5.0f);
    EXPECT_EQ(logic->GetState(), L"playing");
}

TEST_F(CDeathCountdownTest, DifficultyLevelsSetTheirFactorAndOthersNothing)
{
    const std::pair<int, float> cases[] = {{2, 1.5f}, {7, 1.5f}, {0, 1.0f}, {-1, 1.0f}, {4, 3.0f}, {5, 3.0f}};
    for (const auto& [level, factor] : cases)
    {
        logic->SetDifficultyLevel(level);
        EXPECT_FLOAT_EQ(logic->GetDifficultyFactor(), factor) << level;
    }
}
} // namespace

namespace
{
TEST_F(CSaveGameTest, APlayersDeathSavesTheGameWithItsThumbnailAndEndsInTheGameOver)
{
    ASSERT_NO_FATAL_FAILURE(LoadWorld());
    CPlayerManager* players = CPlayerManager::GetSingleton();
    CPlayer* first = players->CreatePlayer(0);
    CPlayer* second = players->CreatePlayer(1);
    ASSERT_TRUE(first && second);
    first->mXp = 300.0f;
    logic->mThumbnail.create(8, 8, sf::Color::Blue);
    const fs::path user = ConsoleTest::UserFolder();
    ConsoleTest::WriteFile((user / "game.save").string(), "an older game\n");

    first->Kill();
    const std::string saved = ConsoleTest::ReadFile((user / "game.save").string());
    EXPECT_EQ(saved, logic->GetSaveText());
    EXPECT_NE(saved.find("\nadd-xp 300 ignore-skill-points silent player0\n"), std::string::npos) << saved;
    // Positions are not saved at a death: the game starts again at the entry.
    EXPECT_EQ(saved.find("set-physical-position"), std::string::npos);
    EXPECT_TRUE(fs::exists(user / "game.jpg"));
    EXPECT_TRUE(second->mImmortal);

    // The body goes with the registry's sweep; then the countdown runs.
    CGame::GetSingleton()->mFrozen = true;
    for (int i = 0; i < 1000 && logic->GetState() == L"playing"; ++i)
        CPhysicalManager::GetSingleton()->FrameStarted(0.025f);
    EXPECT_EQ(logic->GetState(), L"death");
    // A save asked in "death" writes nothing over the death's save.
    EXPECT_FALSE(logic->SaveGame((user / "game.save").string(), true, false));
    EXPECT_EQ(ConsoleTest::ReadFile((user / "game.save").string()), saved);
    logic->FrameStarted(3.0f);
    EXPECT_EQ(logic->GetState(), L"death");
    logic->FrameStarted(0.001f);
    EXPECT_EQ(logic->GetState(), L"death-ready-to-restart");
}
} // namespace
