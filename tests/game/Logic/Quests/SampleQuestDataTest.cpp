// The shipped plot as the game reads it: the test quest and the achievement
// quests, the achievements list, the villager's dialogue and the boss map.
#include "CLocalizator.h"
#include "GUI/CNotepad.h"
#include "Logic/CAchievementManager.h"
#include "Logic/CDialogTree.h"
#include "Logic/CNPC.h"
#include "Logic/CPhysicalManager.h"
#include "Logic/CPhysicalTemplate.h"
#include "Logic/Quests/CQuest.h"
#include "Logic/Quests/CQuestManager.h"
#include "Logic/Quests/CreateQuestEvent.h"
#include "Logic/boss/CBossManager.h"
#include "Map/CMapManager.h"
#include "resourcemanager/CResourceManager.h"
#include "support/ConsoleTestSupport.h"
#include "support/FixtureData.h"
#include "support/RecordedDiagnostics.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace
{
// Both commands only record their call, so a test reads from ConsoleTest::Calls() what the plot
// asked for and in which order; no flag is defined and no achievement given. The row of nulls
// closes the table.
const CommandEntry kPlotCommands[] = {
    {L"define-quest-flag", "$MAN_DEFINE_QUEST_FLAG", &ConsoleTest::RecordCall},
    {L"add-achievement", "$MAN_ADD_ACHIEVEMENT", &ConsoleTest::RecordCall},
    {nullptr, nullptr, nullptr},
};

class SampleQuestDataTest : public testing::Test
{
protected:
    // GoogleTest builds the fixture anew for each test, so these steps run before every one of
    // them. The order counts: the game's files come first, as the locale is read from a relative
    // data/ path, and the console is started before commands are registered with it.
    SampleQuestDataTest()
    {
        FixtureData::InstallShippedGame();
        ConsoleTest::StartConsole();
        ConsoleTest::RegisterTestCommands(kPlotCommands);
        CLocalizator::GetSingleton()->LoadLocale("data/locale/en/quests.xml");
    }
};
} // namespace

TEST_F(SampleQuestDataTest, TheTestQuestWantsThreeWalkersThenTheVillagersGreeting)
{
    // Declared ahead of the loading, so that what the quest files make the loader print is caught
    // for the check below.
    RecordedDiagnostics diagnostics;
    Quests::CQuestManager* quests = Quests::CQuestManager::GetSingleton();
    // generic_string gives forward slashes on every platform, the form in which the tests write
    // their own paths.
    for (const auto& entry : std::filesystem::recursive_directory_iterator("data/plot/achievements"))
        quests->LoadQuest(entry.path().generic_string());
    ASSERT_EQ(quests->GetQuests().size(), 2u);
    EXPECT_EQ(diagnostics.Text().find("warning"), std::string::npos) << diagnostics.Text();

    // The recorded calls are compared as a whole, so an achievement added again by the second or
    // third walker would fail as surely as a missing one.
    for (int i = 0; i < 3; ++i)
        quests->DispatchEvent(*Quests::MakeQuestEvent(Quests::CQuestEvent::PhysicalDeathByGenre, L"walker"));
    // The first walker makes the achievement, the third the quest flag.
    EXPECT_EQ(ConsoleTest::Calls(),
              (std::vector<std::vector<std::wstring>>{{L"add-achievement", L"$ACH_FIRST_BLOOD"},
                                                      {L"define-quest-flag", L"walkers-culled"}}));
    // The greeting counts only after the cull: the third walker brings the quest to node 0, and
    // this statement takes it on to node 1.
    quests->DispatchEvent(*Quests::MakeQuestEvent(Quests::CQuestEvent::StatementDisplay, L"villager-hello"));
    EXPECT_EQ(quests->GetQuests()[0]->GetCurrentNode(), 1);
    const GUI::CNotepad::SCaption* caption = GUI::CNotepad::GetSingleton()->FindCaption(L"Walkers");
    ASSERT_NE(caption, nullptr);
    EXPECT_EQ(caption->pages.size(), 2u);
}

TEST_F(SampleQuestDataTest, TheShippedAchievementsAndTheirPicturesAreThere)
{
    CAchievementManager* achievements = CAchievementManager::GetSingleton();
    ASSERT_TRUE(achievements->Load("data/achievements.xml"));
    ASSERT_EQ(achievements->GetAchievements().size(), 2u);
    EXPECT_EQ(achievements->GetAchievements()[0].name, "$ACH_FIRST_BLOOD");
    for (const SAchievement& achievement : achievements->GetAchievements())
    {
        EXPECT_TRUE(std::filesystem::is_regular_file(achievement.image)) << achievement.image;
        EXPECT_FALSE(achievement.completed);
    }
    // Written back, the shipped file is what the writer writes.
    EXPECT_EQ(achievements->Serialize(), ConsoleTest::ReadFile("data/achievements.xml"));
}

TEST_F(SampleQuestDataTest, TheVillagerTalksFromItsDialogueFile)
{
    CPhysicalTemplate* villagers =
        System::Resource::CResourceManager::GetSingleton()->GetTemplate("data/physicals/npcs/villager.xml");
    ASSERT_NE(villagers, nullptr);
    // A null here means that nothing was created or that the template makes something other than a
    // CNPC; the assertion stops the test in both cases.
    auto* villager = dynamic_cast<CNPC*>(villagers->CreatePhysical(L"villager"));
    ASSERT_NE(villager, nullptr);
    const CDialogTree& tree = villager->mDialogTree;
    EXPECT_EQ(tree.mFiles, (std::vector<std::string>{"data/dialogs/villager.xml"}));
    // The numbers are node ids: the start leads to 0, the hello, which offers 1 and 2.
    ASSERT_EQ(tree.GetStartNode().children, (std::vector<int32_t>{0}));
    const SDialogNode* hello = tree.GetNode(0);
    ASSERT_NE(hello, nullptr);
    EXPECT_EQ(hello->uniqueId, L"villager-hello");
    EXPECT_EQ(hello->string, L"Hello, traveller.");
    ASSERT_EQ(hello->children, (std::vector<int32_t>{1, 2}));
    // The same flag that the quest defines at the third walker, so quest and dialogue must keep
    // the one spelling.
    EXPECT_EQ(tree.GetNode(2)->requiredFlag, L"walkers-culled");
    EXPECT_EQ(tree.GetNode(4)->itemId, L"villager-charm");
    // Comes last because tree refers into the villager itself.
    CPhysicalManager::GetSingleton()->KillAll(true);
}

TEST_F(SampleQuestDataTest, TheBossMapRegistersItsBoss)
{
    ASSERT_TRUE(Map::CMapManager::GetSingleton()->LoadMap("data/maps/boss.xml", true, ""));
    const std::vector<CBossManager::SBoss>& bosses = CBossManager::GetSingleton()->GetBosses();
    // Stops the test on an empty list, which bosses[0] below would read past.
    ASSERT_EQ(bosses.size(), 1u);
    // Its name has a text in the locale, which the boss bar shows.
    EXPECT_EQ(bosses[0].name, L"hex-queen");
    EXPECT_EQ(bosses[0].playlist, "data/music/boss.xml");
    EXPECT_TRUE(std::filesystem::is_regular_file("data/music/boss.xml"));
    CPhysicalManager::GetSingleton()->KillAll(true);
}
