// The commands a saved game restores its world and story with: each does
// what its line says, and a line it cannot carry out is refused with a line
// of its own, changing nothing.
#include "commands/SaveGameCommands.h"

#include "GUI/CNotepad.h"
#include "Logic/CDoor.h"
#include "Logic/CEnemy.h"
#include "Logic/CEquipment.h"
#include "Logic/CLair.h"
#include "Logic/CLogic.h"
#include "Logic/CPhysicalManager.h"
#include "Logic/CPhysicalTemplate.h"
#include "Logic/Quests/CPhysicalDeathByGenre.h"
#include "Logic/Quests/CQuest.h"
#include "Logic/Quests/CQuestManager.h"
#include "Logic/conditions/CCondition.h"
#include "Map/CMap.h"
#include "Map/CMapManager.h"
#include "Map/SceneNode.h"
#include "Utils/StringUtils.h"
#include "commands/CCommands.h"
#include "commands/CommandToken.h"
#include "support/ConsoleTestSupport.h"
#include "support/FixtureData.h"
#include "support/MapTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace
{
// The object numbers of tests/data/saves/world.xml.
constexpr int kNest = 4;
// These numbers are zero-based indexes into the map's object list. The command lines repeat them
// as plain text, so a change to the order of objects in world.xml has to be followed in both
// places.
constexpr int kGate = 6;
constexpr int kSleeper = 8;

// Loads the saved world with none of its objects spawned, so that each test brings in just the
// physicals it needs through the commands themselves.
class SaveGameCommandsTest : public testing::Test
{
protected:
    SaveGameCommandsTest()
    {
        MapTest::Start();
        // The copy has to be written before LoadMap, which reads it by this relative path.
        ConsoleTest::WriteFile("saves/world.xml",
                               ConsoleTest::ReadFile(FixtureData::Path("saves/world.xml").string()));
        CLogic::GetSingleton();
        map = nullptr;
        // If the load fails, map stays null. A fatal assertion cannot be used in a constructor, so
        // the tests that need the map begin by asserting that it is there.
        if (Map::CMapManager::GetSingleton()->LoadMap("saves/world.xml", Map::EObjectSpawn::None, "entry"))
            map = MapTest::Current();
    }

    // The console's lines of a line run at the save-game trust.
    // The console's lines of a line run at the save-game trust, joined:
    // the console wraps long ones.
    static std::wstring Saved(const std::wstring& line)
    {
        // Runs at SaveGame trust, not full trust, so the limits put on a saved game's lines apply
        // as well.
        return ConsoleTest::Joined(ConsoleTest::Execute(line, ECommandTrust::SaveGame));
    }

    static CPhysical* Find(const std::wstring& name)
    {
        // Gives null for a name nobody has, which the tests use to show that a refused spawn made
        // nothing.
        return CPhysicalManager::GetSingleton()->FindPhysical(name);
    }

    // The index is not checked: map must be loaded and the number must be from 0 to 8 for this
    // world.
    const Map::CObjectDescriptor& Object(int number) const { return *map->GetObjects()[number]; }

    Map::CMap* map = nullptr;
};

TEST_F(SaveGameCommandsTest, AMapObjectSpawnedByItsNumberHasItsParameters)
{
    ASSERT_NE(map, nullptr);
    EXPECT_TRUE(CPhysicalManager::GetSingleton()->GetNamedPhysicals().count(L"gate") == 0)
        << "with none the map spawns no object";
    // The last token ties the physical to a map object. Object 4 is made from the nest template
    // and object 6 from the gate template, so both match and the lines stay silent.
    EXPECT_TRUE(Saved(L"spawn-physical-rot data/physicals/lairs/nest.xml nest 6.5 2.5 0 4").empty());
    EXPECT_TRUE(Saved(L"spawn-physical-rot data/physicals/doors/gate.xml gate 7.5 0.5 90 6").empty());
    CLair* nest = dynamic_cast<CLair*>(Find(L"nest"));
    CDoor* gate = dynamic_cast<CDoor*>(Find(L"gate"));
    ASSERT_TRUE(nest && gate);
    // The 3 comes from the map object's parameters; a nest spawned without them has -1, as the
    // cases below show.
    EXPECT_EQ(nest->mMonsterCount, 3);
    EXPECT_EQ(nest->mSceneNode->mObjectSerial, Object(kNest).mSerial);
    // The pointers are equal, so the door shares the map object's condition and holds no copy.
    // Latching the condition by object number reaches the door for this reason.
    EXPECT_EQ(gate->mCondition.Get(), Object(kGate).mParams->GetCondition(CPhysicalTemplate::kCondParam));
    EXPECT_EQ(gate->mRotation, 90);

    // A number that names no object, or an object of another template: the
    // physical comes all the same, without parameters.
    struct Case
    {
        const wchar_t* line;
        const wchar_t* name;
        const wchar_t* told;
    };
    // 99 and -1 lie outside the object list. 4 is a valid number but names a nest, so its
    // parameters would not fit a walker.
    const Case cases[] = {
        {L"spawn-physical-rot data/physicals/lairs/nest.xml far 1 1 0 99", L"far",
         L"spawn-physical-rot: the map has no object 99"},
        {L"spawn-physical-rot data/physicals/lairs/nest.xml minus 1 1 0 -1", L"minus",
         L"spawn-physical-rot: the map has no object -1"},
        {L"spawn-physical-rot data/physicals/monsters/walker.xml other 1 1 0 4", L"other",
         L"map object 4 is no data/physicals/monsters/walker.xml: spawned without its parameters"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(WStringToUtf8(c.line));
        EXPECT_EQ(Saved(c.line), std::wstring(c.told));
        CPhysical* made = Find(c.name);
        ASSERT_NE(made, nullptr);
        // A serial of -1 means the scene node belongs to no map object, so nothing can later
        // mistake the physical for object 4.
        EXPECT_EQ(made->mSceneNode->mObjectSerial, -1);
        if (CLair* lair = dynamic_cast<CLair*>(made))
        {
            EXPECT_EQ(lair->mMonsterCount, -1);
        }
    }
    // Only three arguments are given, while the template, x, y and rot are all required.
    EXPECT_EQ(Saved(L"spawn-physical-rot data/physicals/lairs/nest.xml n 1"),
              L"usage: spawn-physical-rot scheme [id] x y rot [map-object]");
}

TEST_F(SaveGameCommandsTest, ALairGetsItsStateAndItsMonstersBack)
{
    ASSERT_NE(map, nullptr);
    Saved(L"spawn-physical-rot data/physicals/lairs/nest.xml nest 6.5 2.5 0 4");
    CLair* nest = dynamic_cast<CLair*>(Find(L"nest"));
    ASSERT_NE(nest, nullptr);
    // In order: lair object 4, 1 spawn left, a limit of 3 and a rate of 0.25.
    EXPECT_TRUE(Saved(L"set-lair-state 4 1 3 0.25").empty());
    EXPECT_EQ(nest->mMonsterCount, 1);
    EXPECT_EQ(nest->mSpawnLimit, 3);
    EXPECT_FLOAT_EQ(nest->mSpawnRate, 0.25f);
    // The wave timer starts again within half an interval of the new rate.
    EXPECT_LE(std::abs(nest->mSpawnTimer), 2.0f);

    // The empty quoted token holds the place of the name, so the position and rotation after it
    // are still read from the right tokens.
    EXPECT_TRUE(Saved(L"spawn-lair-monster 4 data/physicals/monsters/walker.xml \"\" 6.5 3.5 180").empty());
    ASSERT_EQ(nest->mSpawned.size(), 1u);
    CActor* monster = nest->mSpawned[0];
    // Three things have to agree for a kept monster: the lair's list, its count of the living, and
    // the monster's pointer back to the lair.
    EXPECT_EQ(nest->mAlive, 1);
    EXPECT_EQ(monster->mSpawner, nest);
    EXPECT_EQ(monster->mPosition, sf::Vector2f(6.5f, 3.5f));
    EXPECT_EQ(monster->mRotation, 180);
    // Its death frees its place in the lair.
    monster->mDead = true;
    // The dead monster is only taken out when a frame starts, so the count would not drop without
    // this call. The monster pointer must not be used after it.
    CPhysicalManager::GetSingleton()->FrameStarted(0.025f);
    EXPECT_EQ(nest->mAlive, 0);
    EXPECT_TRUE(nest->mSpawned.empty());

    // Lines it cannot carry out change nothing; a monster whose lair is
    // missing still comes, as one of no lair.
    struct Case
    {
        const wchar_t* line;
        const wchar_t* told;
    };
    // The number checks cover both ends: -2 is below the -1 allowed for spawns left, and 40000 is
    // above the limit of 32767. "nan" needs a check of its own, as a plain "less than 0"
    // comparison is false for it. Objects 1 and 3 exist but are no living lairs, whereas 12 is no
    // object at all.
    const Case cases[] = {
        {L"set-lair-state 4 1 3", L"usage: set-lair-state lair-object spawns-left limit rate"},
        {L"set-lair-state 4 -2 3 1", L"set-lair-state: spawns left (-1 or more), limit (0 to 32767) and rate "
                                     L"(0 or more) are numbers: -2 3 1"},
        {L"set-lair-state 4 1 40000 1",
         L"set-lair-state: spawns left (-1 or more), limit (0 to 32767) and rate (0 or more) are numbers: 1 "
         L"40000 1"},
        {L"set-lair-state 4 1 3 nan", L"set-lair-state: spawns left (-1 or more), limit (0 to 32767) and "
                                      L"rate (0 or more) are numbers: 1 3 "
                                      L"nan"},
        {L"set-lair-state 4 x 3 1", L"set-lair-state: spawns left (-1 or more), limit (0 to 32767) and rate "
                                    L"(0 or more) are numbers: x 3 1"},
        {L"set-lair-state 1 1 3 1", L"set-lair-state: map object 1 is no living lair"},
        {L"set-lair-state 12 1 3 1", L"set-lair-state: the map has no object 12"},
        {L"spawn-lair-monster 4 data/physicals/monsters/walker.xml a 1 1",
         L"usage: spawn-lair-monster lair-object template name x y rot"},
        {L"spawn-lair-monster 3 data/physicals/monsters/walker.xml orphan 1 1 0",
         L"spawn-lair-monster: map object 3 is no living lair"},
        {L"spawn-lair-monster 4 data/physicals/obstacles/crate.xml box 1 1 0",
         L"spawn-lair-monster: data/physicals/obstacles/crate.xml makes no monster a lair could keep"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(WStringToUtf8(c.line));
        EXPECT_EQ(Saved(c.line), std::wstring(c.told));
        // The values set before the loop must survive each refusal, and no monster may have joined
        // the lair.
        EXPECT_EQ(nest->mMonsterCount, 1);
        EXPECT_EQ(nest->mSpawnLimit, 3);
        EXPECT_TRUE(nest->mSpawned.empty());
    }
    // The orphan line printed a complaint and still made its monster, with no spawner set.
    ASSERT_NE(Find(L"orphan"), nullptr);
    EXPECT_EQ(static_cast<CActor*>(Find(L"orphan"))->mSpawner, nullptr);
}

TEST_F(SaveGameCommandsTest, ALatchedConditionHoldsAndItsDoorStandsOpen)
{
    ASSERT_NE(map, nullptr);
    Saved(L"spawn-physical-rot data/physicals/doors/gate.xml gate 7.5 0.5 0 6");
    CDoor* gate = dynamic_cast<CDoor*>(Find(L"gate"));
    ASSERT_NE(gate, nullptr);
    // The door has to start closed, or finding it open after the latch would prove nothing.
    EXPECT_EQ(gate->mState, CDoor::Closed);
    EXPECT_TRUE(Saved(L"set-condition-latch object 6").empty());
    EXPECT_TRUE(gate->mCondition->mLatch);
    // No frame runs between the command and this check, so the command itself opens the door. The
    // shown state follows at once too, and the door does not appear to be still opening.
    EXPECT_EQ(gate->mState, CDoor::Open);
    EXPECT_EQ(gate->mShownState, CDoor::Open);
    // A "never" condition latched fails from now on.
    CCondition* sleeper = Object(kSleeper).mParams->GetCondition(CPhysicalTemplate::kCondParam);
    EXPECT_TRUE(Saved(L"set-condition-latch object 8").empty());
    EXPECT_FALSE(sleeper->Check());
    // Regions are numbered from zero like objects, so this is the second one in the map.
    CCondition* hall = map->GetRegions()[1]->mCondition.get();
    EXPECT_TRUE(Saved(L"set-condition-latch region 1").empty());
    EXPECT_TRUE(hall->Check());

    struct Case
    {
        const wchar_t* line;
        const wchar_t* told;
    };
    // Object 0 and region 0 exist but carry no condition. Object 9 and region 2 are each one past
    // the end, as the map has objects 0 to 8 and regions 0 and 1. A word in place of the number
    // gets the same answer as a number out of range.
    const Case cases[] = {
        {L"set-condition-latch object", L"usage: set-condition-latch object|region number"},
        {L"set-condition-latch door 6", L"usage: set-condition-latch object|region number"},
        {L"set-condition-latch object 0", L"set-condition-latch: map object 0 has no condition"},
        {L"set-condition-latch region 0", L"set-condition-latch: map region 0 has no condition"},
        {L"set-condition-latch object 9", L"set-condition-latch: the map has no object 9"},
        {L"set-condition-latch region 2", L"set-condition-latch: the map has no region 2"},
        {L"set-condition-latch region one", L"set-condition-latch: the map has no region one"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Saved(c.line), std::wstring(c.told)) << WStringToUtf8(c.line);
}

TEST_F(SaveGameCommandsTest, AQuestGoesOnFromItsNodeWithItsCounters)
{
    // Node 0 asks for three walker deaths, then defines a flag and leads to node 1, which writes a
    // notepad page. The flag and the page are visible traces, so the test can tell whether a node
    // was really entered or only set.
    ConsoleTest::WriteFile("plot/hunt.xml",
                           "<root type=\"quest\"><startNode>0</startNode>"
                           "<node><id>0</id><req><type>PhysicalDeathByGenre</type>"
                           "<param>walker</param><param>3</param></req>"
                           "<action>define-quest-flag entered</action><child>1</child></node>"
                           "<node><id>1</id><note><page>Hunt</page><content>Done</content></note>"
                           "</node></root>");
    Quests::CQuestManager* quests = Quests::CQuestManager::GetSingleton();
    quests->LoadQuest("plot/hunt.xml");
    // A newly read quest is appended, so it is the last one. The manager owns it, and this pointer
    // is only borrowed.
    Quests::CQuest* hunt = quests->GetQuests().back().get();

    // Entering was the saved game's: nothing runs or is written again.
    EXPECT_TRUE(Saved(L"set-quest-node plot/hunt.xml 1").empty());
    EXPECT_EQ(hunt->GetCurrentNode(), 1);
    EXPECT_EQ(GUI::CNotepad::GetSingleton()->FindCaption(L"Hunt"), nullptr);
    // -1 is accepted as the start node, where the quest stands before it has entered node 0. It is
    // the one negative number allowed; -5 is refused below.
    EXPECT_TRUE(Saved(L"set-quest-node plot/hunt.xml -1").empty());
    EXPECT_EQ(hunt->GetCurrentNode(), Quests::CQuest::kStartNode);
    // The tokens after the quest are node 0, requirement 0 and count 1. The count is what is still
    // wanted, so 1 out of 3 means two walkers have died already.
    EXPECT_TRUE(Saved(L"set-quest-counter plot/hunt.xml 0 0 1").empty());
    EXPECT_EQ(hunt->GetNode(0)->requirements[0]->count, 1u);

    struct Case
    {
        const wchar_t* line;
        const wchar_t* told;
    };
    // The count may run from 0 up to the 3 in the quest file, so 4 and -1 are both refused. Nodes
    // 2 and 3 lie past the quest's last node, and requirement 1 past the single one of node 0.
    const Case cases[] = {
        {L"set-quest-node plot/hunt.xml", L"usage: set-quest-node quest node"},
        {L"set-quest-node plot/none.xml 1", L"set-quest-node: no quest was read from plot/none.xml"},
        {L"set-quest-node plot/hunt.xml 2", L"set-quest-node: quest plot/hunt.xml has no node 2"},
        {L"set-quest-node plot/hunt.xml 100001", L"set-quest-node: quest plot/hunt.xml has no node 100001"},
        {L"set-quest-node plot/hunt.xml -5", L"set-quest-node: quest plot/hunt.xml has no node -5"},
        {L"set-quest-node plot/hunt.xml one", L"set-quest-node: quest plot/hunt.xml has no node one"},
        {L"set-quest-counter plot/hunt.xml 0 0", L"usage: set-quest-counter quest node requirement count"},
        {L"set-quest-counter plot/hunt.xml 0 0 4", L"set-quest-counter: the count 4 is none from 0 to 3"},
        {L"set-quest-counter plot/hunt.xml 0 0 -1", L"set-quest-counter: the count -1 is none from 0 to 3"},
        {L"set-quest-counter plot/hunt.xml 0 1 0",
         L"set-quest-counter: node 0 of quest plot/hunt.xml has no requirement 1"},
        {L"set-quest-counter plot/hunt.xml 3 0 0", L"set-quest-counter: quest plot/hunt.xml has no node 3"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(WStringToUtf8(c.line));
        EXPECT_EQ(Saved(c.line), std::wstring(c.told));
        // The node and the count stay as set before the loop, which the event sent after it relies
        // on.
        EXPECT_EQ(hunt->GetCurrentNode(), Quests::CQuest::kStartNode);
        EXPECT_EQ(hunt->GetNode(0)->requirements[0]->count, 1u);
    }

    // The one walker still wanted moves the quest on, through node 0 (its
    // action runs) to node 1 (its note is written).
    quests->DispatchEvent(Quests::CPhysicalDeathByGenre(L"walker"));
    EXPECT_EQ(hunt->GetCurrentNode(), 1);
    EXPECT_TRUE(quests->IsFlagDefined(L"entered"));
    EXPECT_NE(GUI::CNotepad::GetSingleton()->FindCaption(L"Hunt"), nullptr);
}

TEST_F(SaveGameCommandsTest, NotepadPagesAndQuestItemsComeBackWhateverTheirText)
{
    // Every character a page may hold, through the writer's token and back.
    const std::string caption = "The \"old\" mill";
    // The text mixes line breaks, a tab, a bare percent sign and a literal "%22". That last one
    // must come back as typed and not as a quote, so the writer has to escape the percent sign
    // itself.
    const std::string page = "Line one\nline two\r\n100% done, %22 as typed\t";
    const std::wstring line =
        StringToWString("add-notepad-page " + EscapeCommandText(caption) + " " + EscapeCommandText(page));
    // Three tokens are the command, the caption and the page: the spaces, quotes and line breaks
    // inside the texts must not split them further.
    EXPECT_EQ(CCommands::Tokenize(line).size(), 3u);
    EXPECT_TRUE(Saved(line).empty());
    // Each %22 decodes to a quote, giving the same caption as before, so the page joins the
    // existing entry and no third caption appears.
    EXPECT_TRUE(Saved(L"add-notepad-page \"The %22old%22 mill\" Second").empty());
    // The page is optional: a caption on its own makes an entry with an empty list of pages.
    EXPECT_TRUE(Saved(L"add-notepad-page Empty").empty());
    GUI::CNotepad* notepad = GUI::CNotepad::GetSingleton();
    ASSERT_EQ(notepad->GetCaptions().size(), 2u);
    EXPECT_EQ(notepad->GetCaptions()[0].caption, StringToWString(caption));
    EXPECT_EQ(notepad->GetCaptions()[0].pages, (std::vector<std::wstring>{StringToWString(page), L"Second"}));
    EXPECT_EQ(notepad->GetCaptions()[1].caption, L"Empty");
    EXPECT_TRUE(notepad->GetCaptions()[1].pages.empty());

    EXPECT_TRUE(Saved(L"add-quest-item villager-charm \"Villager's charm\"").empty());
    // "%25" becomes "%", while "%zz" and the cut-off "%2" are kept, giving "%%zz%2". Decoding goes
    // over the text once, so the percent sign it produces is not read as the start of another
    // code.
    EXPECT_TRUE(Saved(L"add-quest-item key %25%zz%2").empty());
    CEquipment* equipment = CEquipment::GetSingleton();
    ASSERT_EQ(equipment->GetItems().size(), 2u);
    EXPECT_EQ(equipment->GetItems()[0].name, L"Villager's charm");
    // A "%" without two hexadecimal digits after it stays as it stands.
    EXPECT_EQ(equipment->GetItems()[1].name, L"%%zz%2");

    EXPECT_EQ(Saved(L"add-notepad-page"), L"usage: add-notepad-page caption [page]");
    EXPECT_EQ(Saved(L"add-quest-item key"), L"usage: add-quest-item id name");
    // The line without a name was refused, so there are still two items.
    EXPECT_EQ(equipment->GetItems().size(), 2u);
}

TEST_F(SaveGameCommandsTest, NamesNoSaveCouldWriteBackAreRefusedBelowFullTrust)
{
    ASSERT_NE(map, nullptr);
    // Each line puts a double quote inside a name: of a physical, a lair monster, a quest flag or
    // a boss.
    for (const wchar_t* line :
         {L"spawn-physical-rot data/physicals/monsters/walker.xml the\"big\"walker 1 1 0",
          L"spawn-lair-monster 4 data/physicals/monsters/walker.xml a\"b 1 1 0", L"define-quest-flag a\"b",
          L"set-boss big\"walker melee-chaser 3"})
    {
        SCOPED_TRACE(WStringToUtf8(line));
        // Searching backwards from position 0 can only match at the very start, so this tests the
        // prefix and leaves the rest of the message open.
        EXPECT_EQ(Saved(line).rfind(L"error: not allowed here: ", 0), 0u);
    }
    // The refusal must come before any effect: neither the physical nor the flag may exist
    // afterwards.
    EXPECT_EQ(Find(L"the\"big\"walker"), nullptr);
    EXPECT_FALSE(Quests::CQuestManager::GetSingleton()->IsFlagDefined(L"a\"b"));
    // Typed at the console it is the user's own name.
    ConsoleTest::Execute(L"spawn-physical-rot data/physicals/monsters/walker.xml the\"big\"walker 1 1 0");
    // The same spawn line now goes through, so it was the trust level that decided, not the name
    // alone.
    EXPECT_NE(Find(L"the\"big\"walker"), nullptr);
}
} // namespace
