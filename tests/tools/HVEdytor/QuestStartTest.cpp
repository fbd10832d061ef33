#include "Logic/Quests/CQuest.h"
#include "Logic/Quests/CQuestManager.h"
#include "support/RecordedDiagnostics.h"
#include "tools/support/CEditorHarness.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

// The real start-up (the editor's canvas starting the engine on the fixture
// game) loads the test quest and every quest under data/plot/achievements,
// and says nothing about them.
TEST(QuestStart, TheEngineStartLoadsEveryQuestWithoutAWarning)
{
    RecordedDiagnostics diagnostics;
    CEditorHarness harness;
    ASSERT_TRUE(harness.RunFrames(2));

    std::vector<std::string> files;
    for (const auto& quest : Quests::CQuestManager::GetSingleton()->GetQuests())
    {
        files.push_back(quest->GetFile());
        EXPECT_EQ(quest->GetStartNode().children, (std::vector<int32_t>{0})) << quest->GetFile();
    }
    EXPECT_EQ(files, (std::vector<std::string>{"data/plot/test-quest.xml",
                                               "data/plot/achievements/fixture-goal.xml"}));
    for (const std::string& line : diagnostics.Lines())
    {
        EXPECT_EQ(line.find("warning"), std::string::npos) << line;
        EXPECT_EQ(line.find("error"), std::string::npos) << line;
    }
}
