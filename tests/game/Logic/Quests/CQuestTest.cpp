#include "Logic/Quests/CQuest.h"

#include "GUI/CNotepad.h"
#include "Logic/CLogic.h"
#include "Logic/Quests/CQuestManager.h"
#include "Logic/Quests/CreateQuestEvent.h"
#include "support/ConsoleTestSupport.h"
#include "support/FixtureData.h"
#include "support/RecordedDiagnostics.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using Quests::CQuest;
using Quests::CQuestEvent;
using Quests::CQuestManager;

namespace
{
// Something the test does to a quest: offer an event of a kind, or define a
// quest flag (kind kDefineFlag).
struct SStep
{
    static constexpr int kDefineFlag = -1;
    int kind;
    std::wstring value;
};

struct SWalkCase
{
    const char* name;
    const char* file;
    std::vector<SStep> steps;
    // What the quest's actions recorded after each step.
    std::vector<std::vector<std::wstring>> recordedAfter;
    int32_t currentNode;
};

class CQuestTest : public testing::Test
{
protected:
    CQuestTest() { ConsoleTest::StartConsole(); }

    // A quest read from its fixture under tests/data/quests.
    std::unique_ptr<CQuest> Load(const std::string& name)
    {
        const std::string path = FixtureData::Install("quests/" + name);
        auto quest = std::make_unique<CQuest>();
        EXPECT_TRUE(quest->LoadFromXml(path)) << path;
        return quest;
    }

    static void Offer(CQuest& quest, int kind, const std::wstring& value)
    {
        quest.HandleEvent(*Quests::MakeQuestEvent(kind, value));
    }
};

const SWalkCase kWalkCases[] = {
    {"ACountOfThreeIsMetOverThreeDispatches",
     "count-three.xml",
     {{0, L"guard"}, {0, L"guard"}, {0, L"other"}, {0, L"guard"}},
     {{}, {}, {}, {L"entered-0"}},
     0},
    {"OnlyTheFirstPassingChildIsEntered",
     "first-child.xml",
     {{0, L"a"}, {0, L"a"}},
     {{L"first"}, {L"first"}},
     1},
    {"OneEventWalksDownAChainOfMetNodes", "chain.xml", {{1, L"orc"}}, {{L"A", L"B"}}, 1},
    {"AnEventOfAnotherKindDoesNotMatch", "chain.xml", {{0, L"orc"}}, {{}}, CQuest::kStartNode},
    {"AFlagCountsFromTheNextEventOn",
     "flag.xml",
     {{0, L"x"}, {SStep::kDefineFlag, L"gate-open"}, {0, L"x"}},
     {{}, {}, {L"flagged"}},
     0},
    {"ACountOfZeroIsMetByAnyEvent", "count-zero.xml", {{4, L"anything"}}, {{L"any"}}, 0},
    {"AGlobalNodeIsEnteredWhenNoChildAccepts",
     "global.xml",
     {{0, L"x"}, {2, L"y"}, {3, L"key"}, {3, L"key"}},
     // A walk ends where no child accepts, so the global node follows the
     // child entered.
     {{L"global"},
      {L"global", L"global"},
      {L"global", L"global", L"child", L"global"},
      {L"global", L"global", L"child", L"global", L"global"}},
     0},
    {"NodesStoredPastTheOthersLeaveEmptyIds", "sparse.xml", {{4, L"key"}}, {{L"five"}}, 5},
};

class CQuestWalkTest : public CQuestTest, public testing::WithParamInterface<SWalkCase>
{
};
} // namespace

TEST_P(CQuestWalkTest, EventsMoveTheQuestAsItsRequirementsSay)
{
    const SWalkCase& walk = GetParam();
    std::unique_ptr<CQuest> quest = Load(walk.file);
    ASSERT_EQ(walk.steps.size(), walk.recordedAfter.size());
    for (size_t i = 0; i < walk.steps.size(); ++i)
    {
        const SStep& step = walk.steps[i];
        if (step.kind == SStep::kDefineFlag)
            CQuestManager::GetSingleton()->DefineFlag(step.value) = true;
        else
            Offer(*quest, step.kind, step.value);
        EXPECT_EQ(ConsoleTest::RecordedWords(), walk.recordedAfter[i]) << "after step " << i;
    }
    EXPECT_EQ(quest->GetCurrentNode(), walk.currentNode);
}

INSTANTIATE_TEST_SUITE_P(Quests, CQuestWalkTest, testing::ValuesIn(kWalkCases),
                         [](const testing::TestParamInfo<SWalkCase>& info) { return info.param.name; });

// The second child is not even offered the event: its counter stays.
TEST_F(CQuestTest, AChildAfterTheFirstPassingOneIsNotOffered)
{
    std::unique_ptr<CQuest> quest = Load("first-child.xml");
    Offer(*quest, 0, L"a");
    EXPECT_EQ(quest->GetNode(2)->requirements[0]->count, 2u);
    EXPECT_EQ(quest->GetNode(1)->requirements[0]->count, 0u);
}

TEST_F(CQuestTest, IdsNoNodeNamedAreEmptyNodes)
{
    std::unique_ptr<CQuest> quest = Load("sparse.xml");
    ASSERT_EQ(quest->GetNodes().size(), 6u);
    for (int32_t id = 2; id <= 4; ++id)
    {
        const Quests::SQuestNode* node = quest->GetNode(id);
        ASSERT_NE(node, nullptr);
        EXPECT_TRUE(node->requirements.empty() && node->actions.empty() && node->children.empty()) << id;
    }
    EXPECT_EQ(quest->GetNode(6), nullptr);
}

// A ring of nodes without requirements would walk round for ever on one
// event: the walk stops at the first node it would enter twice.
TEST_F(CQuestTest, ARingOfOpenNodesStopsWhereItWouldEnterANodeAgain)
{
    std::unique_ptr<CQuest> quest = Load("cycle.xml");
    RecordedDiagnostics diagnostics;
    Offer(*quest, 0, L"anyone");
    EXPECT_EQ(ConsoleTest::RecordedWords(), (std::vector<std::wstring>{L"A", L"B"}));
    EXPECT_EQ(quest->GetCurrentNode(), 1);
    EXPECT_TRUE(diagnostics.Contains("warning: quest tests/data/quests/cycle.xml: node 0 entered again"))
        << diagnostics.Text();
    // The next event goes on from where the walk stopped.
    Offer(*quest, 0, L"anyone");
    EXPECT_EQ(ConsoleTest::RecordedWords(), (std::vector<std::wstring>{L"A", L"B", L"A", L"B"}));
}

// Ids that name no node, negative or huge ids, and nodes without an id are
// left out at load, each with a warning naming the file; what is left works.
TEST_F(CQuestTest, IdsThatNameNoNodeAreLeftOutWithAWarning)
{
    RecordedDiagnostics diagnostics;
    std::unique_ptr<CQuest> quest = Load("bad-ids.xml");
    const std::string text = diagnostics.Text();
    for (const char* expected :
         {"<startNode> 7 names no node", "<startNode> -2 names no node", "<globalNode> 99999 names no node",
          "<globalNode> \"x\" is no node id", "<child> 42 names no node", "the id \"\" (0 to 100000",
          "the id \"-3\"", "the id \"2000000000\"", "the id \"twelve\""})
        EXPECT_NE(text.find(expected), std::string::npos) << expected << "\n" << text;
    size_t warnings = 0;
    for (const std::string& line : diagnostics.Lines())
        if (line.rfind("warning", 0) == 0)
        {
            ++warnings;
            EXPECT_EQ(line.rfind("warning: quest tests/data/quests/bad-ids.xml: ", 0), 0u) << line;
        }
    EXPECT_EQ(warnings, 9u) << text;

    // The table did not grow to the huge id, and node 0 is the one with id 0.
    EXPECT_EQ(quest->GetNodes().size(), 2u);
    EXPECT_EQ(quest->GetStartNode().children, (std::vector<int32_t>{0}));
    EXPECT_TRUE(quest->GetGlobalNodes().empty());
    EXPECT_EQ(quest->GetNode(0)->children, (std::vector<int32_t>{1}));

    // The one event passes node 0 and then its child 1.
    Offer(*quest, 0, L"guard");
    EXPECT_EQ(ConsoleTest::RecordedWords(), (std::vector<std::wstring>{L"zero", L"one"}));
    EXPECT_EQ(quest->GetCurrentNode(), 1);
}

// A known requirement type needs its parameter: without it the requirement
// can never be met. An unknown type always holds.
TEST_F(CQuestTest, ARequirementWithoutItsParameterIsNeverMet)
{
    RecordedDiagnostics diagnostics;
    std::unique_ptr<CQuest> quest = Load("missing-params.xml");
    EXPECT_TRUE(diagnostics.Contains("node 0: requirement \"PhysicalDeathById\" has no parameter"));
    EXPECT_TRUE(diagnostics.Contains("node 1: requirement \"FlagDefined\" has no parameter"));
    CQuestManager::GetSingleton()->DefineFlag(L"") = true;
    Offer(*quest, 0, L"");
    EXPECT_EQ(ConsoleTest::RecordedWords(), (std::vector<std::wstring>{L"unknown-type"}));
}

TEST_F(CQuestTest, ADifficultyRequirementLooksAtTheGamesFactor)
{
    std::unique_ptr<CQuest> quest = Load("difficulty.xml");
    CLogic* logic = CLogic::GetSingleton();
    logic->SetDifficultyFactor(1.2f);
    Offer(*quest, CQuestEvent::DifficultySet, L"1.5");
    EXPECT_TRUE(ConsoleTest::RecordedWords().empty());
    logic->SetDifficultyFactor(1.5f);
    // The offered event's own value is not looked at.
    Offer(*quest, CQuestEvent::DifficultySet, L"3");
    EXPECT_EQ(ConsoleTest::RecordedWords(), (std::vector<std::wstring>{L"hard"}));
}

TEST_F(CQuestTest, NotesGoUnderTheirCaptionsInTheNotepad)
{
    std::unique_ptr<CQuest> quest = Load("notes.xml");
    Offer(*quest, 0, L"guard");
    Offer(*quest, 0, L"captain");
    GUI::CNotepad* notepad = GUI::CNotepad::GetSingleton();
    ASSERT_EQ(notepad->GetCaptions().size(), 2u);
    EXPECT_EQ(notepad->GetCaptions()[0].caption, L"Guards");
    EXPECT_EQ(notepad->GetCaptions()[0].pages,
              (std::vector<std::wstring>{L"The first guard is down.", L"Tell the captain.",
                                         L"The captain fell too."}));
    EXPECT_EQ(notepad->GetCaptions()[1].caption, L"Captain");
    EXPECT_EQ(notepad->FindCaption(L"captain"), nullptr);
}

TEST_F(CQuestTest, AFileOfAnotherTypeOrNoFileGivesAQuestThatNeverMoves)
{
    for (const char* name : {"not-a-quest.xml", "missing.xml"})
    {
        auto quest = std::make_unique<CQuest>();
        const std::string path = std::string(name) == "missing.xml"
                                     ? std::string("missing.xml")
                                     : FixtureData::Install("quests/" + std::string(name));
        EXPECT_FALSE(quest->LoadFromXml(path));
        EXPECT_TRUE(quest->GetStartNode().children.empty()) << name;
        Offer(*quest, 0, L"anyone");
        EXPECT_EQ(quest->GetCurrentNode(), CQuest::kStartNode);
    }
    EXPECT_TRUE(ConsoleTest::RecordedWords().empty());
}

// A new game starts the quest over: the start node, and counters as loaded.
TEST_F(CQuestTest, AResetStartsTheQuestOver)
{
    CQuestManager* manager = CQuestManager::GetSingleton();
    manager->AddQuest(Load("count-three.xml"));
    CQuest* quest = manager->GetQuests().back().get();
    for (int i = 0; i < 3; ++i)
        manager->DispatchEvent(*Quests::MakeQuestEvent(0, L"guard"));
    EXPECT_EQ(quest->GetCurrentNode(), 0);
    manager->ResetQuests();
    EXPECT_EQ(quest->GetCurrentNode(), CQuest::kStartNode);
    for (int i = 0; i < 2; ++i)
        manager->DispatchEvent(*Quests::MakeQuestEvent(0, L"guard"));
    EXPECT_EQ(quest->GetCurrentNode(), CQuest::kStartNode);
    manager->DispatchEvent(*Quests::MakeQuestEvent(0, L"guard"));
    EXPECT_EQ(quest->GetCurrentNode(), 0);
    EXPECT_EQ(ConsoleTest::RecordedWords(), (std::vector<std::wstring>{L"entered-0", L"entered-0"}));
}

// Quest actions come from data files: they run at the data level, which may
// not, for one, quit the program.
TEST_F(CQuestTest, ActionsRunAtTheDataFilesTrust)
{
    EXPECT_EQ(CCommands::GetSingleton()->GetCurrentTrust(), ECommandTrust::Full);
    ConsoleTest::WriteFile("quit.xml", "<root type=\"quest\"><startNode>0</startNode>"
                                       "<node><id>0</id><action>quit</action></node></root>");
    CQuest quest;
    ASSERT_TRUE(quest.LoadFromXml("quit.xml"));
    const size_t mark = ConsoleTest::OutputMark();
    Offer(quest, 0, L"anyone");
    EXPECT_NE(ConsoleTest::Joined(ConsoleTest::OutputSince(mark)).find(L"not allowed here: quit"),
              std::wstring::npos);
}
