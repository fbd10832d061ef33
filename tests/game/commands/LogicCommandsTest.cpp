/*
 * Feeds command lines to the console of a running fixture game and checks two things: the lines
 * printed and the state left in the players, physicals, score, bosses and screens. SetUp builds
 * the world and a small ability tree, then makes player 0 through the console itself, so the
 * command new-player has to work before the tests below can start. Most tests are tables whose
 * rows run in order against one world, so a row often starts from what the row before left; moving
 * or adding a row can change the values expected after it. Commands that destroy only mark a
 * physical as dead, and a frame step of the registry removes it later, so pointers can be checked
 * before that step and names after it.
 */
#include "commands/LogicCommands.h"

#include "CGame.h"
#include "CTimeManipulator.h"
#include "GUI/CAbilitySlot.h"
#include "GUI/CMessageSystem.h"
#include "Logic/AI/CAISchemeManager.h"
#include "Logic/Abilities/CAbility.h"
#include "Logic/Abilities/CAbilityTree.h"
#include "Logic/CBestiary.h"
#include "Logic/CEnemy.h"
#include "Logic/CLogic.h"
#include "Logic/CNPC.h"
#include "Logic/CPhysicalManager.h"
#include "Logic/CPlayer.h"
#include "Logic/CPlayerManager.h"
#include "Logic/PhysicalCategory.h"
#include "Logic/Quests/CQuestManager.h"
#include "Logic/Stats/CRPGCalc.h"
#include "Logic/Stats/EAspect.h"
#include "Logic/boss/CBossManager.h"
#include "Utils/WideFormat.h"
#include "commands/CCommands.h"
#include "commands/EffectCommands.h"
#include "commands/MapCommands.h"
#include "game/Logic/Abilities/AbilityTestSupport.h"
#include "input/CBindManager.h"
#include "input/Keys.h"
#include "support/FixtureData.h"
#include "support/MapTestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace ConsoleTest;

namespace
{
// The walker spawns as a CEnemy and the villager does not, so the pair covers both sides of the
// commands that accept enemies only.
const wchar_t* const kWalker = L"data/physicals/monsters/walker.xml";
const wchar_t* const kVillager = L"data/physicals/npcs/villager.xml";

// One element for each printed line; an empty list means the command was silent, which is how
// success mostly looks.
typedef std::vector<std::wstring> Lines;

// The fixture game, the console, the game logic and player 0 with one
// ability tree "fire": bolt (known from the start, at most level 3),
// flame (buyable), nova (needs level 3 and bolt at 2), relic (not for sale).
class LogicCommandsTest : public testing::Test
{
protected:
    // The order matters: the level table and the ability files must be in place before the tree is
    // loaded and the player is made, and the tree must be loaded before GiveTree hands it out.
    void SetUp() override
    {
        MapTest::Start();
        // The calculator reads a path relative to the working tree, so the fixture's copy is
        // written there first. The experience tests rely on the levels in this table.
        WriteFile("data/rpg.xml", ReadFile(FixtureData::Path("rpg/rpg.xml").string()));
        CRPGCalc::GetSingleton()->Load("data/rpg.xml");
        logic = CLogic::GetSingleton();
        logic->SetState(L"playing", L"set-logic-state");
        physicals = CPhysicalManager::GetSingleton();
        players = CPlayerManager::GetSingleton();

        // Bolt and flame are given the same trigger "ab" on purpose: with the shared-trigger mark
        // in the tree, only one of the two is active at a time. Bolt is also the one ability with
        // a maximum level, which the forced purchases run into.
        AbilityTest::Write("bolt", "self", "<trigger>ab</trigger><name>Bolt</name><max-level value=\"3\"/>");
        AbilityTest::Write("flame", "self", "<trigger>ab</trigger><name>Flame</name>");
        AbilityTest::Write("nova", "self", "<trigger>c</trigger><name>Nova</name>");
        AbilityTest::Write("relic", "self", "<trigger>d</trigger><name>Relic</name><no-buy/>");
        // The position of a node matters as much as its code, because the tests address nodes by
        // index: 0 bolt, 1 flame, 2 nova, 3 relic. A new ability should go at the end, and the
        // printed list expected from display-abilities then grows with it.
        WriteFile(
            "trees/fire.xml",
            "<root><name>Fire</name>"
            "<ability code=\"bolt\"><name>abilities/bolt.xml</name><start-level>1</start-level>"
            "<export/><shared-trigger/></ability>"
            "<ability code=\"flame\"><name>abilities/flame.xml</name><export/><shared-trigger/></ability>"
            "<ability code=\"nova\"><name>abilities/nova.xml</name><req ability=\"bolt\" level=\"2\"/>"
            "<req-level>3</req-level></ability>"
            "<ability code=\"relic\"><name>abilities/relic.xml</name></ability>"
            "</root>");
        CAbilityTree::Load("trees/fire.xml", &tree);
        // Stops here if an ability file failed to load, since the tests index mNodes without
        // checking the size again.
        ASSERT_EQ(tree.mNodes.size(), 4u);
        Execute(L"new-player 0");
        player = players->GetPlayer(0);
        ASSERT_NE(player, nullptr);
        // Replaces whatever trees the new player came with, so that levels and printed lists
        // depend on the fixture's tree alone.
        GiveTree(player);
    }

    // Also used for a second player, who then shares the same tree object while keeping ability
    // records of his own.
    void GiveTree(CPlayer* target)
    {
        // Codes, trees and known abilities are emptied together: a record left behind would point
        // to a node of a tree the player no longer has.
        target->mAbilityTreeCodes.clear();
        target->mAbilityTrees.clear();
        target->mAbilities.clear();
        // Codes and trees are passed as two lists that match by position. The player gets the
        // address of the fixture's tree, so the tree must stay loaded and unchanged while the
        // player is used. Bolt's start level makes it known at level 1 from here on.
        target->SetAbilityTrees({"fire"}, {&tree});
    }

    // Gives null both when nothing was spawned under the name and when the physical is no enemy,
    // so a caller that goes on to use the pointer asserts it first.
    CEnemy* SpawnWalker(const std::wstring& name)
    {
        Execute(std::wstring(L"spawn-physical ") + kWalker + L" " + name);
        return dynamic_cast<CEnemy*>(physicals->FindPhysical(name));
    }

    // The level the player knows the tree's node at; 0 when it does not.
    int Level(const CPlayer* target, size_t node) const
    {
        // Records are matched by the address of the node, not by code or name. This works because
        // players point into this very tree; a copy of the tree would match nothing.
        for (const SAbilityRecord& record : target->mAbilities)
            if (record.node == &tree.mNodes[node])
                return record.level;
        return 0;
    }

    // The game has to see a key press, because F11 toggles the console. Pressing it only when the
    // state differs makes the call repeatable: asking for "shown" twice leaves the console open.
    static void SetConsoleShown(bool shown)
    {
        CConsole* console = CConsole::GetSingleton();
        if (console->IsShown() != shown)
            console->KeyPressed(System::Event::KeyEvent{Key::F11, false, false, false});
        // A failed assertion in a helper leaves only the helper, so the calling test would still
        // go on and report its own failures as well.
        ASSERT_EQ(console->IsShown(), shown);
    }

    // One registry step of 0.025 seconds, which is when physicals marked dead are really removed.
    // Pointers to them must not be followed afterwards.
    static void Sweep() { CPhysicalManager::GetSingleton()->FrameStarted(0.025f); }

    CLogic* logic = nullptr;
    CPhysicalManager* physicals = nullptr;
    CPlayerManager* players = nullptr;
    // Players and their ability records point into this object, so it must not be reloaded or
    // resized once GiveTree has run.
    CAbilityTree tree;
    // Set once in SetUp. It keeps pointing to that first player even after new-player has put
    // another one in his place.
    CPlayer* player = nullptr;
};
} // namespace

TEST_F(LogicCommandsTest, TheTableFollowsTheMapTableInItsOrder)
{
    // The order is part of what is checked, not only the names. A new command has to be added here
    // at the place where it is registered, and the count below raised with it.
    const std::vector<std::wstring> names = {L"set-physical-category",
                                             L"set-physical-image",
                                             L"set-physical-animation",
                                             L"set-physical-position",
                                             L"set-physical-velocity",
                                             L"spawn-physical",
                                             L"spawn-physical-rot",
                                             L"spawn-raw-physical",
                                             L"destroy-physical",
                                             L"set-ai-scheme",
                                             L"new-player",
                                             L"kill-actor",
                                             L"get-aspect",
                                             L"get-base-aspect",
                                             L"set-aspect",
                                             L"clear-physicals",
                                             L"switch-controls",
                                             L"add-xp",
                                             L"god-mode",
                                             L"display-effect-debug-data",
                                             L"kill-all",
                                             L"display-abilities",
                                             L"buy-ability",
                                             L"set-ability",
                                             L"add-skill-points",
                                             L"force-buy-ability",
                                             L"play-cutscene",
                                             L"define-quest-flag",
                                             L"undef-quest-flag",
                                             L"get-pinned-abis",
                                             L"do-default-attack",
                                             L"randomize-default-attack",
                                             L"show-fps",
                                             L"set-active-ability",
                                             L"start-dialog",
                                             L"start-boss-fight",
                                             L"show-boid-debug",
                                             L"add-achievement",
                                             L"set-slot-ability",
                                             L"set-difficulty-factor",
                                             L"set-score",
                                             L"show-score",
                                             L"add-score",
                                             L"set-arcade-mode",
                                             L"bestiary-add",
                                             L"set-boss"};
    ASSERT_EQ(names.size(), 46u);
    const std::vector<CommandEntry>& commands = CCommands::GetSingleton()->GetCommands();
    // One past the last map command, so 0 can only mean that generate-random-map was not found.
    size_t mapEnd = 0;
    // Stays 0 when the first logic command is missing. As mapEnd is then at least 1, the
    // comparison of the two below still fails instead of passing by accident.
    size_t start = 0;
    for (size_t i = 0; i < commands.size(); ++i)
    {
        if (std::wstring(commands[i].name) == L"generate-random-map")
            mapEnd = i + 1;
        if (std::wstring(commands[i].name) == names[0])
            start = i;
    }
    ASSERT_GT(mapEnd, 0u);
    // The test's own commands come between: the console was set up first.
    ASSERT_GE(start, mapEnd);
    // Keeps the index start + i inside the table in the loop that follows, which does not stop at
    // a wrong name.
    ASSERT_GE(commands.size(), start + names.size());
    for (size_t i = 0; i < names.size(); ++i)
        EXPECT_EQ(commands[start + i].name, names[i]) << i;
    // The help is a key beginning with a dollar sign, not the text itself. The key of
    // spawn-physical-rot has no "rot" in it, so it cannot be worked out from the command's name.
    EXPECT_STREQ(CCommands::GetSingleton()->FindCommand(L"spawn-physical-rot")->help, "$MAN_SPAWN_PHYSICAL");
    EXPECT_STREQ(CCommands::GetSingleton()->FindCommand(L"set-boss")->help, "$MAN_SET_BOSS");

    // A second registration (a game logic made anew) adds nothing.
    const size_t count = commands.size();
    RegisterLogicCommands();
    EXPECT_EQ(CCommands::GetSingleton()->GetCommands().size(), count);
}

// Every refusal prints its exact lines and changes nothing.
TEST_F(LogicCommandsTest, RefusalsPrintTheirLines)
{
    // Three kinds of target for the refusals: an enemy, an actor that is no enemy, and a bare
    // physical that is not an actor at all.
    SpawnWalker(L"walker1");
    Execute(std::wstring(L"spawn-physical ") + kVillager + L" villager");
    Execute(L"spawn-raw-physical rock");
    // Built from the game's own list, so a new aspect does not break the rows that expect this
    // line.
    const std::wstring aspects = L"Available aspects: " + GetAspectNamesList();
    struct Case
    {
        const wchar_t* line;
        Lines lines;
    };
    // Texts are compared letter by letter, so the mix of "usage:" and "Usage:" counts. The spawn
    // rows sit just outside the accepted counts: spawn-physical takes 2 to 4 words after its name,
    // so 1 and 5 are refused; spawn-physical-rot takes 4 to 6, so 3 and 7 are refused. Slot 3 is
    // refused while slot 2 gets as far as the tree name, so slots count from 0 and end at 2.
    const Case cases[] = {
        {L"spawn-physical", {L"usage: spawn-physical scheme [id]", L"usage: spawn-physical scheme [x y]"}},
        {L"spawn-physical data/physicals/monsters/walker.xml",
         {L"usage: spawn-physical scheme [id]", L"usage: spawn-physical scheme [x y]"}},
        {L"spawn-physical a b c d e",
         {L"usage: spawn-physical scheme [id]", L"usage: spawn-physical scheme [x y]"}},
        {L"spawn-physical nothing.xml w", {L"Couldn't find template nothing.xml."}},
        {L"spawn-physical-rot t 1 2", {L"usage: spawn-physical-rot scheme [id] x y rot [map-object]"}},
        {L"spawn-physical-rot t a 1 2 3 4 5",
         {L"usage: spawn-physical-rot scheme [id] x y rot [map-object]"}},
        {L"destroy-physical", {L"usage: destroy-physical [physicalId]"}},
        {L"set-ai-scheme walker1", {L"usage: set-ai-scheme id scheme"}},
        {L"set-ai-scheme villager wanderer", {L"enemy villager not found"}},
        {L"set-ai-scheme walker1 dancer", {L"scheme dancer not found"}},
        {L"new-player 2", {L"usage: new-player [0|1]"}},
        {L"new-player one", {L"usage: new-player [0|1]"}},
        {L"kill-actor", {L"usage: kill-actor id"}},
        {L"kill-actor rock", {L"actor rock not found"}},
        {L"get-aspect walker1", {L"usage: get-aspect id aspect"}},
        {L"get-aspect nobody maxhp", {L"actor nobody not found"}},
        {L"get-aspect walker1 luck", {L"unrecognised aspect: luck", aspects}},
        {L"get-base-aspect walker1 luck", {L"unrecognised aspect: luck", aspects}},
        {L"set-aspect walker1 maxhp", {L"usage: set-aspect id aspect value"}},
        {L"set-aspect walker1 luck 3", {L"unrecognised aspect: luck", aspects}},
        {L"set-aspect walker1 maxhp lots", {L"failed to parse value: lots"}},
        {L"set-aspect nobody maxhp 3", {L"actor nobody not found"}},
        {L"add-xp", {L"usage: add-xp value [ignore-skill-points] [silent] [player0|player1]"}},
        {L"add-xp silent", {L"failed to parse value: silent"}},
        {L"kill-all", {L"usage: kill-all filter", L"example: kill-all monster"}},
        {L"display-abilities", {L"usage: display-abilities id"}},
        {L"display-abilities walker1", {L"player walker1 not found"}},
        {L"buy-ability player0 fire", {L"usage: buy-ability id tree-code abi-code"}},
        {L"buy-ability walker1 fire bolt", {L"player walker1 not found"}},
        {L"buy-ability player0 ice bolt", {L"ability tree ice not found in player player0"}},
        {L"buy-ability player0 fire frost", {L"ability frost not found in player's player0 tree fire"}},
        {L"set-ability player0 abilities/bolt.xml", {L"usage: set-ability id ability.xml trigger [silent]"}},
        {L"set-ability nobody abilities/bolt.xml q", {L"player nobody not found"}},
        {L"set-ability player0 abilities/none.xml q", {L"ability abilities/none.xml not found"}},
        {L"add-skill-points player0", {L"usage: add-skill-points id amount"}},
        {L"add-skill-points player0 many", {L"failed to parse many as integer"}},
        {L"add-skill-points nobody 1", {L"player nobody not found"}},
        {L"force-buy-ability player0 fire", {L"usage: force-buy-ability id tree-code abi-code [count]"}},
        {L"force-buy-ability player0 ice bolt", {L"ability tree ice not found in player player0"}},
        {L"force-buy-ability nobody fire bolt", {L"player nobody not found"}},
        {L"play-cutscene", {L"usage: play-cutscene cutscene-path"}},
        {L"define-quest-flag", {L"usage: define-quest-flag flag"}},
        {L"undef-quest-flag", {L"usage: undef-quest-flag flag"}},
        {L"do-default-attack", {L"usage: do-default-attack physical"}},
        {L"do-default-attack nobody", {L"physical nobody not found"}},
        {L"do-default-attack rock", {L"physical rock is not an actor"}},
        {L"randomize-default-attack", {L"usage: do-default-attack physical"}},
        {L"randomize-default-attack rock", {L"physical rock is not an actor"}},
        {L"set-active-ability 0 fire", {L"Usage: set-active-ability player-number tree ability-id"}},
        {L"set-active-ability 1 fire bolt", {L"Invalid player number"}},
        {L"set-active-ability 0 ice bolt", {L"Invalid tree name"}},
        {L"set-active-ability 0 fire frost", {L"Invalid ability id"}},
        {L"start-dialog", {L"Usage: start-dialog npc-id"}},
        {L"start-dialog walker1", {L"walker1 doesn't exist, or it is not a NPC"}},
        {L"start-boss-fight", {L"Usage: start-boss-fight enemy-id"}},
        {L"start-boss-fight villager", {L"villager doesn't exist, or it is not an enemy"}},
        {L"show-boid-debug", {L"Usage: show-boid-debug on|off"}},
        {L"show-boid-debug maybe", {L"Usage: show-boid-debug on|off"}},
        {L"set-slot-ability 0 1 fire", {L"usage: set-slot-ability player-number slot-number tree ability"}},
        {L"set-slot-ability 1 0 fire bolt", {L"Invalid player number!"}},
        {L"set-slot-ability 0 3 fire bolt", {L"Invalid slot number!"}},
        {L"set-slot-ability 0 2 ice bolt", {L"Invalid tree name!"}},
        {L"set-slot-ability 0 2 fire frost", {L"Invalid ability code!"}},
        {L"set-score", {L"usage: set-score score"}},
        {L"add-score", {L"usage: add-score points"}},
        {L"bestiary-add", {L"usage: bestiary-add template-path"}},
        // The five physical setters stay silent.
        {L"set-physical-category nobody monster", {}},
        {L"set-physical-image walker1", {}},
        {L"set-physical-animation nobody walk", {}},
        {L"set-physical-position walker1 3", {}},
        {L"set-physical-velocity nobody 1 2", {}},
        {L"destroy-physical nobody", {}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(WStringToUtf8(c.line));
        // Taken anew for each row, so a row that does change something is the one reported, and
        // the rows after it are still judged fairly.
        const size_t before = physicals->GetPhysicals().size();
        const int skillPoints = player->mSkillPoints;
        const size_t abilities = player->mAbilities.size();
        // The console wraps long lines; a line feed at the end adds nothing.
        EXPECT_EQ(Joined(Execute(c.line)), Joined(c.lines));
        EXPECT_EQ(physicals->GetPhysicals().size(), before);
        EXPECT_EQ(player->mSkillPoints, skillPoints);
        EXPECT_EQ(player->mAbilities.size(), abilities);
    }
    // The rows "new-player 2" and "new-player one" must not have fallen back to making a second
    // player. The rows that expect "Invalid player number" for player 1 rest on this too.
    EXPECT_EQ(players->GetPlayer(1), nullptr);
}

TEST_F(LogicCommandsTest, SpawningReadsItsTokensByTheirCount)
{
    // The expected name, place and turn of what one line spawns. Omitted coordinates and rotation
    // are expected to be zero.
    struct Case
    {
        std::wstring line;
        const wchar_t* name;
        sf::Vector2f position;
        int rotation;
    };
    const std::wstring walker = kWalker;
    const Case cases[] = {
        {L"spawn-physical " + walker + L" w1", L"w1", {0.0f, 0.0f}, 0},
        {L"spawn-physical " + walker + L" w2 3.5 4", L"w2", {3.5f, 4.0f}, 0},
        {L"spawn-physical-rot " + walker + L" w3 1 2 90", L"w3", {1.0f, 2.0f}, 90},
        {L"spawn-physical-rot " + walker + L" w4 5 6 -90", L"w4", {5.0f, 6.0f}, 270},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(WStringToUtf8(c.line));
        // A spawn that works prints nothing; this is what tells it from a refusal with a usage
        // line.
        EXPECT_TRUE(Execute(c.line).empty());
        CPhysical* physical = physicals->FindPhysical(c.name);
        ASSERT_NE(physical, nullptr);
        EXPECT_NE(dynamic_cast<CEnemy*>(physical), nullptr);
        EXPECT_EQ(physical->mPosition, c.position);
        // The remainder keeps the sign in C++, so a negative angle is shifted into 0 to 359 before
        // comparing: -90 % 360 is -90, plus 360 is 270, and 270 % 360 stays 270. A turn of 90
        // becomes 450 and then 90 again.
        EXPECT_EQ((physical->mRotation % 360 + 360) % 360, c.rotation);
    }
    // Without a name: a position alone, or a position and a rotation.
    const size_t before = physicals->GetPhysicals().size();
    // Three words after the command are read as scheme, x and y, so 7 is a coordinate here and not
    // a name. The physical therefore has to be found by its place in the list, not by name.
    Execute(L"spawn-physical " + walker + L" 7 8");
    Execute(L"spawn-physical-rot " + walker + L" 9 10 180");
    // New physicals are appended, so the two spawns sit at before and before + 1. The assertion
    // makes those two indexes valid.
    ASSERT_EQ(physicals->GetPhysicals().size(), before + 2);
    EXPECT_EQ(physicals->GetPhysicals()[before]->mPosition, sf::Vector2f(7.0f, 8.0f));
    EXPECT_EQ(physicals->GetPhysicals()[before + 1]->mPosition, sf::Vector2f(9.0f, 10.0f));
    EXPECT_EQ(physicals->GetPhysicals()[before + 1]->mRotation, 180);

    Execute(L"spawn-raw-physical raw");
    CPhysical* raw = physicals->FindPhysical(L"raw");
    ASSERT_NE(raw, nullptr);
    Execute(L"set-physical-position raw 2 3");
    EXPECT_EQ(raw->mPosition, sf::Vector2f(2.0f, 3.0f));
    // A word that is no number is read as 0 here, giving (0.5, 0). This differs from set-aspect,
    // which refuses such a word with a message.
    Execute(L"set-physical-velocity raw 0.5 x");
    EXPECT_EQ(raw->mVelocity, sf::Vector2f(0.5f, 0.0f));
    Execute(L"set-physical-category raw item");
    EXPECT_EQ(raw->mCategory, static_cast<uint32_t>(PHYSICAL_ITEM));
}

// Killing from an effect on the very physical, or inside the world step,
// must not delete it under its caller: it is marked dead and the sweep
// removes it. A player also leaves the player manager.
TEST_F(LogicCommandsTest, DestroyingMarksDeadAndLetsThePlayerGo)
{
    CEnemy* walker = SpawnWalker(L"walker1");
    ASSERT_NE(walker, nullptr);
    EXPECT_TRUE(Execute(L"destroy-physical walker1").empty());
    // The same object is still registered under its name: the command sets a mark and frees
    // nothing, so code that is working on the physical can finish.
    EXPECT_EQ(physicals->FindPhysical(L"walker1"), walker);
    EXPECT_TRUE(walker->mDead);
    // Destroying is not killing: mKilled stays clear here, while kill-actor sets it, as the test
    // of schemes and kills shows.
    EXPECT_FALSE(walker->mKilled);

    EXPECT_TRUE(Execute(L"destroy-physical player0").empty());
    EXPECT_TRUE(player->mDead);
    // The player manager lets go at once, while the registry keeps the marked physical until the
    // sweep. Between the two, player 0 can be found as a physical but not as a player.
    EXPECT_EQ(players->GetPlayer(0), nullptr);
    Sweep();
    // Looked up by name, because the sweep has made the walker and player pointers unusable.
    EXPECT_EQ(physicals->FindPhysical(L"walker1"), nullptr);
    EXPECT_EQ(physicals->FindPhysical(L"player0"), nullptr);
}

TEST_F(LogicCommandsTest, NewPlayerMakesPlayerZeroOrOne)
{
    EXPECT_TRUE(Execute(L"new-player 1").empty());
    CPlayer* second = players->GetPlayer(1);
    ASSERT_NE(second, nullptr);
    // The physical's name is formed from the player number. Commands such as add-xp and
    // destroy-physical address the player by it.
    EXPECT_EQ(second->mName, L"player1");
    // Without a number it is player 0, made anew.
    Execute(L"new-player");
    EXPECT_NE(players->GetPlayer(0), nullptr);
    // Only the addresses are compared; the replaced player is not read any more.
    EXPECT_NE(players->GetPlayer(0), player);
}

TEST_F(LogicCommandsTest, AspectsAreReadAndSet)
{
    SpawnWalker(L"walker1");
    EXPECT_TRUE(Execute(L"set-aspect walker1 maxhp 42.5").empty());
    // The value is printed with six decimals, so 42.5 comes back as 42.500000.
    EXPECT_EQ(Execute(L"get-base-aspect walker1 maxhp"), Lines{L"maxhp base value: 42.500000"});
    const CEnemy* walker = dynamic_cast<CEnemy*>(physicals->FindPhysical(L"walker1"));
    ASSERT_NE(walker, nullptr);
    // The current value may differ from the base value just set, so the expected text is made from
    // the walker's own statistics instead of a fixed number.
    const std::wstring current = L"maxhp current value: " +
                                 FormatWide(L"%lf", static_cast<double>(walker->mStats.mCurrent.Get(aMaxHP)));
    EXPECT_EQ(Execute(L"get-aspect walker1 maxhp"), Lines{current});
}

TEST_F(LogicCommandsTest, ExperienceGoesToEveryPlayerOrToTheOneNamed)
{
    Execute(L"new-player 1");
    CPlayer* second = players->GetPlayer(1);
    ASSERT_NE(second, nullptr);
    // Experience adds up over the rows. The plain 40 raises both players by 20; the next 40, with
    // ignore-skill-points, raises both by the full 40, to 60. Then 200 goes to player 0 alone
    // (260) and 10 to player 1 alone (70). The option words come in a different order from row to
    // row, so their place after the value must not matter.
    struct Case
    {
        const wchar_t* line;
        float first;
        float second;
        int firstPoints;
    };
    // The table's levels are reached at 100, 250 and 500.
    const Case cases[] = {
        {L"add-xp 40", 20.0f, 20.0f, 0},
        {L"add-xp 40 ignore-skill-points silent", 60.0f, 60.0f, 0},
        {L"add-xp 200 silent ignore-skill-points player0", 260.0f, 60.0f, 0},
        {L"add-xp 10 player1 ignore-skill-points silent", 260.0f, 70.0f, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(WStringToUtf8(c.line));
        EXPECT_TRUE(Execute(c.line).empty());
        EXPECT_FLOAT_EQ(player->mXp, c.first);
        EXPECT_FLOAT_EQ(second->mXp, c.second);
        // Player 0 passes two level thresholds in the third row, yet his points stay at 0, because
        // that row asks to ignore skill points.
        EXPECT_EQ(player->mSkillPoints, c.firstPoints);
    }
    // Levels start at 1: 260 is past 100 and 250 but short of 500, which makes level 3, while 70
    // has not reached the first threshold.
    EXPECT_EQ(player->GetLevel(), 3);
    EXPECT_EQ(second->GetLevel(), 1);
    // No sweep is needed before the next line, since a destroyed player leaves the player manager
    // at once and add-xp looks for him there.
    Execute(L"destroy-physical player1");
    EXPECT_EQ(Execute(L"add-xp 5 player1"), Lines{L"player player1 not found"});
}

TEST_F(LogicCommandsTest, GodModeTypedAtTheOpenConsoleAlsoMarksTheCheater)
{
    // The fixture has no such achievement, so the attempt to award it shows up as this error line.
    // The test uses the line as proof that the award was tried.
    const std::string cheater = "Error: achievement \"$ACH_CHEATER\" not found!";
    struct Case
    {
        const wchar_t* line;
        bool consoleShown;
        Lines lines;
        bool immortal;
    };
    // The rows alternate between on and off, so a command that did nothing would be noticed. A
    // missing word prints the usage and still switches the mode on, and a word other than "off",
    // such as "yes", also means on. The award is tried only when the mode is switched on with the
    // console open, not when it is switched off.
    const Case cases[] = {
        {L"god-mode on", false, {L"immortality acquired"}, true},
        {L"god-mode off", false, {L"immortality lost"}, false},
        {L"god-mode", false, {L"usage: god-mode [on|off]", L"immortality acquired"}, true},
        {L"god-mode off", true, {L"immortality lost"}, false},
        {L"god-mode yes", true, {L"immortality acquired", StringToWString(cheater)}, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(WStringToUtf8(c.line));
        // Whether the console is open is what separates a typed line from one run by the game, so
        // it is set before each row.
        SetConsoleShown(c.consoleShown);
        EXPECT_EQ(Execute(c.line), c.lines);
        EXPECT_EQ(player->mImmortal, c.immortal);
    }
}

TEST_F(LogicCommandsTest, ShowFpsTogglesOrTakesTheWord)
{
    CGame* game = CGame::GetSingleton();
    // The first row toggles, so its result is only defined from a known start.
    game->ShowFPS(false);
    struct Case
    {
        const wchar_t* line;
        bool shown;
    };
    // Without a word the display toggles: false, true, false. With a word only "on" shows it, so
    // "yes" turns it off, the reverse of how god-mode reads the same word. The second "on" is
    // there so that the final "off" has something to change.
    const Case cases[] = {{L"show-fps", true},      {L"show-fps", false},   {L"show-fps on", true},
                          {L"show-fps yes", false}, {L"show-fps on", true}, {L"show-fps off", false}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(WStringToUtf8(c.line));
        EXPECT_EQ(Execute(c.line), Lines{c.shown ? L"Showing FPS: on" : L"Showing FPS: off"});
        EXPECT_EQ(game->IsShowingFPS(), c.shown);
    }
}

TEST_F(LogicCommandsTest, KillAllKillsTheFilteredCategoriesOnly)
{
    CEnemy* walker = SpawnWalker(L"walker1");
    Execute(std::wstring(L"spawn-physical ") + kVillager + L" villager");
    Execute(L"spawn-raw-physical rock");
    ASSERT_NE(walker, nullptr);
    CPhysical* villager = physicals->FindPhysical(L"villager");
    CPhysical* rock = physicals->FindPhysical(L"rock");
    ASSERT_NE(villager, nullptr);
    ASSERT_NE(rock, nullptr);

    // Only the walker is in the category monster. The villager, the rock and the player are the
    // three neighbours that must survive the filter.
    EXPECT_TRUE(Execute(L"kill-all monster").empty());
    EXPECT_TRUE(walker->IsDead());
    EXPECT_FALSE(villager->IsDead());
    EXPECT_FALSE(rock->mDead);
    EXPECT_FALSE(player->IsDead());

    // A word that names nothing is reported by the filter reader and kills
    // nothing.
    Execute(L"kill-all nothing-at-all");
    EXPECT_FALSE(villager->IsDead());
    EXPECT_FALSE(player->IsDead());

    // The example the usage gives is a line that kills.
    CEnemy* second = SpawnWalker(L"walker2");
    ASSERT_NE(second, nullptr);
    const Lines usage = Execute(L"kill-all");
    const std::wstring example = L"example: ";
    // Makes usage[1] valid before the example is read from it.
    ASSERT_EQ(usage.size(), 2u);
    // Searching backwards from position 0 can match only at the very start, so this asks whether
    // the line begins with "example: ".
    ASSERT_EQ(usage[1].rfind(example, 0), 0u) << WStringToUtf8(usage[1]);
    // With the prefix cut off, the rest is the line "kill-all monster", which is run as it stands.
    // If the usage text is changed to an example that no longer works, this fails.
    EXPECT_TRUE(Execute(usage[1].substr(example.size())).empty());
    EXPECT_TRUE(second->IsDead());
}

TEST_F(LogicCommandsTest, BuyingAbilitiesReportsThePurchase)
{
    struct Case
    {
        const wchar_t* line;
        int skillPoints;
        int level;
        Lines lines;
    };
    // Nova at level 1 lacks both its player level and bolt at 2, and the answer names the player
    // level, so that is tested first. At level 3 only bolt's level 1 stands in the way. Flame
    // shows the plain case: refused with 0 points, bought with 1.
    const Case cases[] = {
        {L"buy-ability player0 fire flame", 0, 1, {L"not enough skill points available"}},
        {L"buy-ability player0 fire flame", 1, 1, {L"ability bought!"}},
        {L"buy-ability player0 fire nova", 1, 1, {L"player level not high enough"}},
        {L"buy-ability player0 fire nova", 1, 3, {L"too low prequisitive level"}},
        // Not for sale: the purchase answers without a line.
        {L"buy-ability player0 fire relic", 1, 3, {}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(WStringToUtf8(c.line));
        // Points and level are set for each row, so a purchase in one row does not decide the next
        // one. The level is written straight to the statistics, without experience.
        player->mSkillPoints = c.skillPoints;
        player->mStats.SetBaseAspect(aLevel, static_cast<float>(c.level));
        Lines lines = Execute(c.line);
        // Drops empty lines at the end only, so an empty line between two messages would still
        // fail the comparison.
        while (!lines.empty() && lines.back().empty())
            lines.pop_back();
        EXPECT_EQ(lines, c.lines);
    }
    // Exactly one of the two attempts at flame may have counted.
    EXPECT_EQ(Level(player, 1), 1);
    EXPECT_EQ(Execute(L"display-abilities player0"),
              Lines{L"Fire: Bolt[bolt]: 1; Flame[flame]: 1; Nova[nova]: 0; Relic[relic]: 0"});
    // Unlike display-abilities, this list leaves out nova and relic, which are still at level 0.
    EXPECT_EQ(Execute(L"get-pinned-abis"), (Lines{L"Bolt - 1", L"Flame - 1"}));
}

TEST_F(LogicCommandsTest, ForcedPurchasesStopAtTheMaximumLevel)
{
    struct Case
    {
        const wchar_t* line;
        int bolt;
        int nova;
    };
    // Starts with bolt at 1 and nova at 0. Nova is learnt although neither its player level nor
    // bolt's level is met, so forcing skips the requirements. A missing or unreadable count means
    // one lesson: nova goes to 1, then to 2 with "many". The huge count then takes it from 2 to
    // 102, so at most 100 lessons are given per line. A count of 0 is accepted and teaches
    // nothing.
    const Case cases[] = {
        {L"force-buy-ability player0 fire nova", 1, 1},
        {L"force-buy-ability player0 fire nova many", 1, 2},
        {L"force-buy-ability player0 fire bolt 1", 2, 2},
        // Bolt ends at its level 3, however many lessons are asked for.
        {L"force-buy-ability player0 fire bolt 4000000000", 3, 2},
        {L"force-buy-ability player0 fire bolt 2", 3, 2},
        // Nova has no maximum: a huge count is cut down, not run.
        {L"force-buy-ability player0 fire nova 4000000000", 3, 102},
        {L"force-buy-ability player0 fire nova 0", 3, 102},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(WStringToUtf8(c.line));
        EXPECT_TRUE(Execute(c.line).empty());
        EXPECT_EQ(Level(player, 0), c.bolt);
        EXPECT_EQ(Level(player, 2), c.nova);
    }
}

// Numbers of a saved game or a data file's line that would corrupt the game
// (infinite or negative experience, negative points, sums past the int) are
// refused with the usage line or kept in range, at both levels that run
// such lines; a refused line changes nothing.
TEST_F(LogicCommandsTest, HostileAmountsAreRefusedOrKeptInRange)
{
    const std::wstring xpUsage = L"usage: add-xp value [ignore-skill-points] [silent] [player0|player1]";
    const std::wstring pointsUsage = L"usage: add-skill-points id amount";
    // The three numbers are the whole state expected after the row, not the change it makes, so a
    // refused line repeats the numbers of the row above.
    struct Case
    {
        const wchar_t* line;
        Lines lines;
        float xp;
        int skillPoints;
        uint32_t score;
    };
    // The largest experience is 1073741824, or 2 to the power of 30, which a float holds exactly.
    // 3e38 is finite but far above it, and 1e39 is beyond what a float can hold. Points stop at
    // 1000000 in total, so the second million adds nothing. For the score, 4294967296 is one more
    // than 32 bits can hold; 4294967290 plus 100 would wrap round to 94, but stays at 4294967295.
    const Case cases[] = {
        {L"add-xp 3e38 ignore-skill-points silent player0", {xpUsage}, 0.0f, 0, 0},
        {L"add-xp -3e38 ignore-skill-points silent player0", {xpUsage}, 0.0f, 0, 0},
        {L"add-xp 1e39 player0", {xpUsage}, 0.0f, 0, 0},
        {L"add-xp -1 player0", {xpUsage}, 0.0f, 0, 0},
        {L"add-xp 1073741824 ignore-skill-points silent player0", {}, 1073741824.0f, 0, 0},
        // Twice the most is still the most.
        {L"add-xp 1073741824 ignore-skill-points silent player0", {}, 1073741824.0f, 0, 0},
        {L"add-skill-points player0 -5", {pointsUsage}, 1073741824.0f, 0, 0},
        {L"add-skill-points player0 2147483647", {pointsUsage}, 1073741824.0f, 0, 0},
        {L"add-skill-points player0 99999999999999999999",
         {L"failed to parse 99999999999999999999 as integer"},
         1073741824.0f,
         0,
         0},
        {L"add-skill-points player0 1000000", {}, 1073741824.0f, 1000000, 0},
        {L"add-skill-points player0 1000000", {}, 1073741824.0f, 1000000, 0},
        {L"set-score -5", {L"usage: set-score score"}, 1073741824.0f, 1000000, 0},
        {L"set-score 4294967296", {L"usage: set-score score"}, 1073741824.0f, 1000000, 0},
        {L"set-score 4294967290", {}, 1073741824.0f, 1000000, 4294967290u},
        {L"add-score -1", {L"usage: add-score points"}, 1073741824.0f, 1000000, 4294967290u},
        // The sum stops at the largest score instead of wrapping round.
        {L"add-score 100", {}, 1073741824.0f, 1000000, 4294967295u},
        {L"set-aspect player0 level 1e30",
         {L"usage: set-aspect id aspect value"},
         1073741824.0f,
         1000000,
         4294967295u},
        {L"force-buy-ability player0 fire nova -1",
         {L"usage: force-buy-ability id tree-code abi-code [count]"},
         1073741824.0f,
         1000000,
         4294967295u},
    };
    // Both levels run the same rows, because the limits belong to the commands and must not depend
    // on where a line comes from.
    for (ECommandTrust trust : {ECommandTrust::SaveGame, ECommandTrust::Data})
    {
        // Experience, points and score go back to zero, since the rows of the second pass expect
        // to begin where those of the first did.
        player->mXp = 0.0f;
        player->mSkillPoints = 0;
        logic->mScore = 0;
        for (const Case& c : cases)
        {
            const std::wstring line = c.line;
            // The save-game level runs only the commands a save writes.
            if (trust == ECommandTrust::SaveGame &&
                (line.rfind(L"add-score", 0) == 0 || line.rfind(L"set-aspect", 0) == 0))
                continue;
            SCOPED_TRACE(WStringToUtf8(line) + (trust == ECommandTrust::Data ? " (data)" : " (save)"));
            // Compared as joined text, because the console wraps the longer usage lines.
            EXPECT_EQ(Joined(Execute(line, trust)), Joined(c.lines));
            EXPECT_FLOAT_EQ(player->mXp, c.xp);
            EXPECT_EQ(player->mSkillPoints, c.skillPoints);
            // The save-game pass leaves out the add-score rows, so its score stays at 4294967290
            // while the later rows expect 4294967295. The score can therefore be compared only in
            // the pass that runs all the rows.
            if (trust == ECommandTrust::Data)
            {
                EXPECT_EQ(logic->mScore, c.score);
            }
        }
        // The refused count of -1 must not have taught a single lesson.
        EXPECT_EQ(Level(player, 2), 0);
        // The experience took the player to the end of the level table, no
        // further.
        EXPECT_EQ(player->GetLevel(), 4);
    }
}

// The ability file is shared by everyone who knows it: the trigger a line
// gives one player is that player's own.
TEST_F(LogicCommandsTest, SetAbilityKeepsTheTriggerPerPlayer)
{
    Execute(L"new-player 1");
    CPlayer* second = players->GetPlayer(1);
    ASSERT_NE(second, nullptr);
    GiveTree(second);
    // This is the shared object that belongs to the file. Its trigger is compared below with the
    // one kept in the player's own record.
    CAbility* nova = System::Resource::CResourceManager::GetSingleton()->GetAbility("abilities/nova.xml");
    ASSERT_NE(nova, nullptr);
    // The screen messages are counted from here, as earlier steps may already have written some.
    const size_t messages = CMessageSystem::GetSingleton()->GetMessages().size();

    EXPECT_TRUE(Execute(L"set-ability player0 abilities/nova.xml abc").empty());
    // The new trigger "abc" must not reach the shared ability, or each player who knows nova would
    // have to press it.
    EXPECT_EQ(nova->mTrigger, "c");
    // The index is -1 when the player does not know the ability; otherwise it is the place in
    // mAbilities, which is why it is asserted before it is used as one.
    const int index = player->mAbilityPerformer.FindAbilityIndex(nova);
    ASSERT_GE(index, 0);
    EXPECT_EQ(player->mAbilities[static_cast<size_t>(index)].GetTrigger(), "abc");
    // The second player has the same tree, yet giving nova to the first one does not make it known
    // to him.
    EXPECT_EQ(second->mAbilityPerformer.FindAbilityIndex(nova), -1);
    const std::vector<std::wstring>& all = CMessageSystem::GetSingleton()->GetMessages();
    ASSERT_EQ(all.size(), messages + 1);
    EXPECT_EQ(all.back(), L"abc abilities/nova.xml");

    // A second line of that trigger replaces the ability it casts.
    const size_t known = player->mAbilities.size();
    Execute(L"set-ability player0 abilities/relic.xml abc");
    // The count stays the same because the record for "abc" was exchanged: relic came in and nova
    // went out.
    EXPECT_EQ(player->mAbilities.size(), known);
    EXPECT_EQ(player->mAbilityPerformer.FindAbilityIndex(nova), -1);

    // A saved game's line says nothing on the screen.
    EXPECT_TRUE(Execute(L"set-ability player1 abilities/nova.xml abd silent").empty());
    EXPECT_GE(second->mAbilityPerformer.FindAbilityIndex(nova), 0);
    // Two more than at the start: one message for nova and one for relic. The line with "silent"
    // taught the second player nova without adding a third.
    EXPECT_EQ(CMessageSystem::GetSingleton()->GetMessages().size(), messages + 2);
}

// Bolt and flame share their key sequence: one of them is active.
TEST_F(LogicCommandsTest, ActiveAndSlotAbilities)
{
    Execute(L"force-buy-ability player0 fire flame");
    // Returns 0 or 1 for a known ability and -1 for one the player has no record of, so "inactive"
    // cannot be mistaken for "not learnt".
    const auto active = [&](size_t node)
    {
        for (const SAbilityRecord& record : player->mAbilities)
            if (record.node == &tree.mNodes[node])
                return record.active;
        return -1;
    };
    // Learning flame makes it the active one and puts bolt, which has the same trigger, to rest.
    EXPECT_EQ(active(0), 0);
    EXPECT_EQ(active(1), 1);
    EXPECT_TRUE(Execute(L"set-active-ability 0 fire bolt").empty());
    EXPECT_EQ(active(0), 1);
    // Choosing bolt must also switch flame off; with both active, the keys "ab" would stand for
    // two abilities.
    EXPECT_EQ(active(1), 0);

    CAbility* flame = System::Resource::CResourceManager::GetSingleton()->GetAbility("abilities/flame.xml");
    // Bar 0 and slot 2 are the same numbers as in the command lines below, so both count from 0.
    const GUI::CAbilitySlot* slot = logic->mGameScreens.mBars[0].mSlots[2].Get();
    ASSERT_NE(slot, nullptr);
    EXPECT_TRUE(Execute(L"set-slot-ability 0 2 fire flame").empty());
    EXPECT_EQ(slot->mAbility, flame);
    EXPECT_EQ(Execute(L"set-slot-ability 0 1 fire"),
              Lines{L"usage: set-slot-ability player-number slot-number tree ability"});
    EXPECT_EQ(Execute(L"set-slot-ability 0 2 fire bolt"), Lines{});
    // Assigning to a filled slot replaces what it held, and no clearing is needed first.
    EXPECT_NE(slot->mAbility, flame);
}

TEST_F(LogicCommandsTest, TheDifficultyFactorTakesPositiveNumbersOnly)
{
    struct Case
    {
        const wchar_t* line;
        bool refused;
        float factor;
    };
    // Refused rows expect the factor of the last accepted one, so 1.5 has to survive zero, a
    // negative number, a word and a missing value. Both accepted factors are exact in binary,
    // which allows a comparison without tolerance.
    const Case cases[] = {
        {L"set-difficulty-factor 1.5", false, 1.5f}, {L"set-difficulty-factor 0", true, 1.5f},
        {L"set-difficulty-factor -2", true, 1.5f},   {L"set-difficulty-factor hard", true, 1.5f},
        {L"set-difficulty-factor", true, 1.5f},      {L"set-difficulty-factor 3", false, 3.0f},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(WStringToUtf8(c.line));
        EXPECT_EQ(Execute(c.line), c.refused ? Lines{L"usage: set-difficulty-factor factor"} : Lines{});
        EXPECT_EQ(logic->GetDifficultyFactor(), c.factor);
    }
}

TEST_F(LogicCommandsTest, ScoresTypedAtTheOpenConsoleAreNotEarned)
{
    // A factor that gives fractions, so that the rounding of earned points can be seen.
    Execute(L"set-difficulty-factor 1.5");
    struct Case
    {
        const wchar_t* line;
        bool consoleShown;
        Lines lines;
        uint32_t score;
    };
    // 5 points times 1.5 are 7.5, and the fraction is dropped: 10 becomes 17. With the console
    // open, set-score comments but still sets 40, while add-score first clears the score and then
    // adds, so 5 points leave 7 and not 47. The line without points clears it as well, even though
    // it ends in the usage text.
    const Case cases[] = {
        {L"set-score 10", false, {}, 10u},
        {L"add-score 5", false, {}, 17u},
        {L"show-score", false, {L"17"}, 17u},
        {L"set-score 40", true, {L"What are you doing?"}, 40u},
        {L"add-score 5", true, {L"Me no english, no touch."}, 7u},
        {L"add-score", true, {L"Me no english, no touch.", L"usage: add-score points"}, 0u},
        // 1.5 times the largest number stops at the largest score.
        {L"add-score 4294967295", false, {}, 4294967295u},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(WStringToUtf8(c.line));
        SetConsoleShown(c.consoleShown);
        Lines lines = Execute(c.line);
        // Takes out empty lines wherever they stand, as these replies may be separated by them.
        lines.erase(std::remove(lines.begin(), lines.end(), L""), lines.end());
        EXPECT_EQ(lines, c.lines);
        EXPECT_EQ(logic->mScore, c.score);
    }
}

TEST_F(LogicCommandsTest, ArcadeModeSetsTheTimeManipulator)
{
    CTimeManipulator* time = CTimeManipulator::GetSingleton();
    struct Case
    {
        const wchar_t* line;
        Lines lines;
        bool arcade;
        int mode;
    };
    // A missing word prints the usage and still turns the mode on, and "yes" counts as on, just as
    // with god-mode. The "off" rows in between give each "on" something to change.
    const Case cases[] = {
        {L"set-arcade-mode on", {L"Arcade mode on"}, true, CTimeManipulator::Faster},
        {L"set-arcade-mode off", {L"Arcade mode off"}, false, CTimeManipulator::Normal},
        {L"set-arcade-mode",
         {L"usage: set-arcade-mode [on|off]", L"Arcade mode on"},
         true,
         CTimeManipulator::Faster},
        {L"set-arcade-mode off", {L"Arcade mode off"}, false, CTimeManipulator::Normal},
        {L"set-arcade-mode yes", {L"Arcade mode on"}, true, CTimeManipulator::Faster},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(WStringToUtf8(c.line));
        EXPECT_EQ(Execute(c.line), c.lines);
        EXPECT_EQ(logic->mArcadeMode, c.arcade);
        // The flag in the game logic and the speed in the time manipulator are separate state, so
        // both are checked after each row.
        EXPECT_EQ(time->GetMode(), c.mode);
    }
}

TEST_F(LogicCommandsTest, SetBossNeedsAnEnemyASchemeOrNoneAndARadius)
{
    SpawnWalker(L"boss");
    Execute(std::wstring(L"spawn-physical ") + kVillager + L" villager");
    CBossManager* bosses = CBossManager::GetSingleton();
    struct Case
    {
        const wchar_t* line;
        Lines lines;
        size_t bosses;
    };
    // The villager exists but is no enemy, and gets the same answer as a name that does not exist.
    // The word "far" is read as 0 and is then refused as a radius, hence the printed 0.000000. The
    // count in the last two rows goes from 1 to 2 although both name the same physical: a second
    // line adds an entry and does not replace the first.
    const Case cases[] = {
        {L"set-boss boss wanderer", {L"usage: set-boss physical-id ai-scheme trigger-radius [playlist]"}, 0},
        {L"set-boss nobody wanderer 5", {L"invalid physical id: nobody"}, 0},
        {L"set-boss villager wanderer 5", {L"invalid physical id: villager"}, 0},
        {L"set-boss boss dancer 5", {L"invalid ai scheme: dancer"}, 0},
        {L"set-boss boss wanderer 0", {L"invalid trigger radius: 0.000000"}, 0},
        {L"set-boss boss wanderer far", {L"invalid trigger radius: 0.000000"}, 0},
        {L"set-boss boss wanderer -2", {L"invalid trigger radius: -2.000000"}, 0},
        {L"set-boss boss wanderer 4.5 data/music/boss.xml", {L"ok!"}, 1},
        // A saved boss without a scheme of its own.
        {L"set-boss boss \"\" 3", {L"ok!"}, 2},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(WStringToUtf8(c.line));
        EXPECT_EQ(Execute(c.line), c.lines);
        EXPECT_EQ(bosses->GetBosses().size(), c.bosses);
    }
    // Makes the indexes 0 and 1 valid; the entries stand in the order in which they were added.
    ASSERT_EQ(bosses->GetBosses().size(), 2u);
    EXPECT_EQ(bosses->GetBosses()[0].aiScheme, "wanderer");
    EXPECT_EQ(bosses->GetBosses()[0].name, L"boss");
    EXPECT_EQ(bosses->GetBosses()[0].radius, 4.5f);
    EXPECT_EQ(bosses->GetBosses()[0].playlist, "data/music/boss.xml");
    EXPECT_EQ(bosses->GetBosses()[1].aiScheme, "");
    EXPECT_EQ(bosses->GetBosses()[1].playlist, "");

    EXPECT_TRUE(Execute(L"start-boss-fight boss").empty());
    // The active boss is the physical itself, not one of the two entries made for it above.
    EXPECT_EQ(bosses->mActiveBoss.Get(), physicals->FindPhysical(L"boss"));
}

TEST_F(LogicCommandsTest, QuestFlagsAndTheBestiary)
{
    Quests::CQuestManager* quests = Quests::CQuestManager::GetSingleton();
    Execute(L"define-quest-flag door-open");
    EXPECT_TRUE(quests->IsFlagDefined(L"door-open"));
    // Defining a flag that is already there succeeds too.
    EXPECT_TRUE(quests->DefineFlag(L"door-open")) << "a defined flag is raised";
    Execute(L"undef-quest-flag door-open");
    // The flag was defined twice and undefined once, and is gone, so definitions are not counted.
    EXPECT_FALSE(quests->IsFlagDefined(L"door-open"));

    CBestiary* bestiary = CBestiary::GetSingleton();
    const size_t before = bestiary->GetMonsters().size();
    EXPECT_TRUE(Execute(std::wstring(L"bestiary-add ") + kWalker).empty());
    EXPECT_EQ(bestiary->GetMonsters().size(), before + 1);
    // No template, or no actor's: nothing is added.
    Execute(L"bestiary-add data/physicals/none.xml");
    EXPECT_EQ(bestiary->GetMonsters().size(), before + 1);
}

TEST_F(LogicCommandsTest, DebugCountersAndControls)
{
    const Lines lines = Execute(L"display-effect-debug-data");
    ASSERT_EQ(lines.size(), 4u);
    // Only this number can be worked out from outside. The other three are checked by their
    // wording alone, because the fixture cannot say how many such objects are alive.
    EXPECT_EQ(lines[0], L"Total CPhysical instances: " + std::to_wstring(physicals->GetPhysicals().size()));
    EXPECT_EQ(lines[1].rfind(L"Total CEffectSource instances: ", 0), 0u);
    EXPECT_EQ(lines[2].rfind(L"Total CAppliedEffect instances: ", 0), 0u);
    EXPECT_EQ(lines[3].rfind(L"Total CExecutionContext instances: ", 0), 0u);

    using System::Input::CBindManager;
    // Starts from none, to show that switching with nothing to switch to is silent and harmless to
    // the steps after it.
    CBindManager::RemoveAllBindManagers();
    EXPECT_TRUE(Execute(L"switch-controls").empty());
    CBindManager::CreateBindManager(0, L"first");
    CBindManager::CreateBindManager(0, L"second");
    CBindManager::SetActualBindManager(0, 0);
    Execute(L"switch-controls");
    // With two managers for player 0 the index goes from 0 to 1, and the next switch wraps round
    // to 0 instead of running past the end.
    EXPECT_EQ(CBindManager::GetActualBindManagerIndex(0), 1);
    Execute(L"switch-controls");
    EXPECT_EQ(CBindManager::GetActualBindManagerIndex(0), 0);
    // The managers are reached through static calls and are not held by the fixture, so the test
    // removes its own before it ends.
    CBindManager::RemoveAllBindManagers();
}

TEST_F(LogicCommandsTest, SchemesAndKillsReachTheirActors)
{
    CEnemy* walker = SpawnWalker(L"walker1");
    ASSERT_NE(walker, nullptr);
    EXPECT_TRUE(Execute(L"set-ai-scheme walker1 wanderer").empty());
    EXPECT_TRUE(Execute(L"kill-actor walker1").empty());
    EXPECT_TRUE(walker->IsDead());
    // The flag that tells a kill from a mere removal; destroy-physical leaves it clear.
    EXPECT_TRUE(walker->mKilled);
    EXPECT_TRUE(Execute(L"clear-physicals").empty());
    EXPECT_TRUE(player->mDead);
    // Not swept at once: the registry removes them at its next step.
    EXPECT_EQ(physicals->FindPhysical(L"player0"), player);
    Sweep();
    // A single step is enough to empty the registry, and the player goes with the rest.
    EXPECT_TRUE(physicals->GetPhysicals().empty());
}

// Lines from data files (map effects, quests) name files inside the working
// tree only.
TEST_F(LogicCommandsTest, DataLinesNameFilesInsideTheTree)
{
    struct Case
    {
        const wchar_t* line;
        bool refused;
    };
    // The refused rows hold an absolute path or one that climbs out with "..", for commands that
    // read different kinds of file. The last row runs the same command as the first with a path
    // inside the tree, which shows that the path is refused and not the command.
    const Case cases[] = {
        {L"spawn-physical /tmp/x.xml w", true},
        {L"spawn-physical-rot ../x.xml 1 2 3", true},
        {L"set-ability player0 /tmp/bolt.xml ab", true},
        {L"play-cutscene ../intro.xml", true},
        {L"bestiary-add /tmp/walker.xml", true},
        {L"spawn-physical data/physicals/monsters/walker.xml w", false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(WStringToUtf8(c.line));
        const Lines lines = Execute(c.line, ECommandTrust::Data);
        // A spawn that is allowed prints nothing, so the list is tested for being empty before its
        // first line is read. Other messages do not count as a refusal; only this prefix does.
        const bool refused = !lines.empty() && lines[0].rfind(L"error: not allowed here: ", 0) == 0;
        EXPECT_EQ(refused, c.refused);
    }
}
