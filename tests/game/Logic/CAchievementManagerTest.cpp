/*
 * Checks how achievements are loaded, unlocked and saved by comparing the list in memory, the
 * console output and the files written. The manager is a singleton whose Load appends, so the
 * expected counts and indexes hold only if its list is empty when a test starts. The unlock tests
 * send console-style tokens through the fixture's Unlock and read the result from the user folder,
 * while the save tests call Save with a path of their own.
 */
#include "Logic/CAchievementManager.h"

#include "support/ConsoleTestSupport.h"
#include "support/FixtureData.h"
#include "support/RecordedDiagnostics.h"
#include "support/TempFolder.h"
#include "support/Unprivileged.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace
{
class CAchievementManagerTest : public testing::Test
{
protected:
    CAchievementManagerTest() { ConsoleTest::StartConsole(); }

    static std::vector<std::string> Names()
    {
        std::vector<std::string> names;
        for (const SAchievement& achievement : CAchievementManager::GetSingleton()->GetAchievements())
            names.push_back(achievement.name);
        return names;
    }

    // The command word is token 0 and the achievement name token 1, so a single token stands for a
    // call without its argument. An empty result means the command printed nothing.
    static std::wstring Unlock(const std::vector<std::wstring>& tokens)
    {
        // Taken before the call, so output from earlier commands in the same test is left out.
        const size_t mark = ConsoleTest::OutputMark();
        CAchievementManager::GetSingleton()->Unlock(tokens.size(), tokens);
        return ConsoleTest::Joined(ConsoleTest::OutputSince(mark));
    }

    // Member initialisers run before the constructor body, so the singleton is fetched before
    // StartConsole is called.
    CAchievementManager* manager = CAchievementManager::GetSingleton();
};
} // namespace

TEST_F(CAchievementManagerTest, LoadingAppendsAndRemembersTheFile)
{
    const std::string list = FixtureData::Install("achievements/list.xml");
    ASSERT_TRUE(manager->Load(list));
    EXPECT_EQ(manager->GetFile(), list);
    const std::vector<SAchievement>& all = manager->GetAchievements();
    ASSERT_EQ(all.size(), 3u);
    EXPECT_EQ(all[1].desc, "Twice");
    EXPECT_EQ(all[1].image, "data/GUI/ach/two.png");
    EXPECT_FALSE(all[0].completed);
    EXPECT_TRUE(all[1].completed);
    ASSERT_TRUE(manager->Load(FixtureData::Install("achievements/default.xml")));
    // The list file itself holds ACH_ONE twice, and neither loading nor appending merges
    // duplicates: 3 entries plus 1 make 4.
    EXPECT_EQ(Names(), (std::vector<std::string>{"ACH_ONE", "ACH_TWO", "ACH_ONE", "ACH_DEFAULT"}));
}

TEST_F(CAchievementManagerTest, AFileOfAnotherTypeChangesNothing)
{
    const std::string list = FixtureData::Install("achievements/list.xml");
    ASSERT_TRUE(manager->Load(list));
    // Recording starts after the successful load, so the text compared below comes from the
    // rejected file alone.
    RecordedDiagnostics diagnostics;
    EXPECT_FALSE(manager->Load(FixtureData::Install("achievements/wrong-type.xml")));
    EXPECT_EQ(diagnostics.Text(),
              "ERROR loading achievements: invalid XML type: quest (\"achievements\" expected)\n");
    EXPECT_EQ(manager->GetAchievements().size(), 3u);
    EXPECT_EQ(manager->GetFile(), list);
}

TEST_F(CAchievementManagerTest, UnlockCompletesTheFirstOfThatNameAndSavesEveryAchievement)
{
    ASSERT_TRUE(manager->Load(FixtureData::Install("achievements/list.xml")));
    EXPECT_EQ(Unlock({L"add-achievement", L"ACH_ONE"}), L"");
    const std::string saved =
        ConsoleTest::ReadFile((ConsoleTest::UserFolder() / "achievements.xml").string());
    EXPECT_EQ(saved,
              ConsoleTest::ReadFile(FixtureData::Path("achievements/unlocked-one.golden.xml").string()));
    // Completing it again saves it again, unchanged.
    EXPECT_EQ(Unlock({L"add-achievement", L"ACH_ONE"}), L"");
    EXPECT_EQ(ConsoleTest::ReadFile((ConsoleTest::UserFolder() / "achievements.xml").string()), saved);
}

TEST_F(CAchievementManagerTest, UnlockReportsAMissingNameOrArgument)
{
    ASSERT_TRUE(manager->Load(FixtureData::Install("achievements/list.xml")));
    EXPECT_EQ(Unlock({L"add-achievement"}), L"usage: add-achievement achievement-name");
    EXPECT_EQ(Unlock({L"add-achievement", L"ACH_NONE"}), L"Error: achievement \"ACH_NONE\" not found!");
    // A failed unlock must not save, or the file would appear in the user folder.
    EXPECT_FALSE(fs::exists(ConsoleTest::UserFolder() / "achievements.xml"));
    // ACH_TWO was already completed in the loaded list, so this shows that neither failed call
    // changed a flag.
    for (const SAchievement& achievement : manager->GetAchievements())
        EXPECT_EQ(achievement.completed, achievement.name == "ACH_TWO");
}

// Values used to be written as they were: a quote, "<" or "&" broke the
// file, and the next start lost every achievement.
TEST_F(CAchievementManagerTest, AwkwardValuesSurviveASaveAndALoad)
{
    ConsoleTest::WriteFile("in.xml",
                           "<root type=\"achievements\"><achievement>"
                           "<name value=\"A&amp;B\" /><desc value=\"Say &quot;hi&quot; &lt;now&gt;\" />"
                           "<image value=\"a&lt;b&amp;&quot;.png\" /><completed value=\"1\" />"
                           "</achievement></root>");
    ASSERT_TRUE(manager->Load("in.xml"));
    // A copy, because the second Load appends to the same list and may move its elements.
    const SAchievement original = manager->GetAchievements()[0];
    EXPECT_EQ(original.name, "A&B");
    EXPECT_EQ(original.desc, "Say \"hi\" <now>");
    ASSERT_TRUE(manager->Save("out.xml"));
    ASSERT_TRUE(manager->Load("out.xml"));
    // Loading the saved file adds to the entry still in memory: index 0 is the original, index 1
    // the one read back.
    ASSERT_EQ(manager->GetAchievements().size(), 2u);
    const SAchievement& again = manager->GetAchievements()[1];
    EXPECT_EQ(again.name, original.name);
    EXPECT_EQ(again.desc, original.desc);
    EXPECT_EQ(again.image, original.image);
    EXPECT_TRUE(again.completed);
}

TEST_F(CAchievementManagerTest, AFailedSaveKeepsTheOldFile)
{
    TempFolder folder;
    const std::string old = "<root type=\"achievements\">\n</root>";
    const std::string target = folder.Write("locked/achievements.xml", old);
    ASSERT_TRUE(manager->Load(FixtureData::Install("achievements/list.xml")));
    fs::permissions(folder.Path(), fs::perms::all);
    // Without write permission on the directory no new file can be created in it, while the old
    // one stays readable.
    fs::permissions(folder.Path() / "locked", fs::perms::owner_read | fs::perms::owner_exec |
                                                  fs::perms::group_read | fs::perms::group_exec |
                                                  fs::perms::others_read | fs::perms::others_exec);
    // Root ignores permission bits, so the save has to run without those rights. An empty optional
    // means they could not be given up, which is kept apart from a wrong result of the save.
    const std::optional<bool> reported = RunUnprivileged(
        [&]
        {
            RecordedDiagnostics diagnostics;
            const bool saved = manager->Save(target);
            const std::string line =
                "ERROR saving achievements data: couldn't open file for writing: " + target;
            // Matches the start of the text, so further detail may follow the path.
            return !saved && diagnostics.Text().rfind(line, 0) == 0;
        });
    // Write permission comes back because removing the directory's contents needs it.
    fs::permissions(folder.Path() / "locked", fs::perms::owner_all);
    ASSERT_TRUE(reported.has_value()) << "could not give the rights up";
    EXPECT_TRUE(*reported);
    EXPECT_EQ(ConsoleTest::ReadFile(target), old);
    EXPECT_FALSE(folder.Exists("locked/achievements.xml.tmp"));
}
