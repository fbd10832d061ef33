/*
 * Drives the one CBestiary through EnableMonster, Load and Save, and compares its set of monsters,
 * its file and its diagnostics with exact texts. The file is a list of console commands: each
 * saved line is a "bestiary-add" call that, when run again, enters the same monster. The fixture
 * therefore registers a test command of that name, which resolves the template and calls back into
 * EnableMonster. The path in mFilePath decides whether a new monster is written at once or stays
 * in memory.
 */
#include "Logic/CBestiary.h"

#include "Logic/CActorTemplate.h"
#include "Logic/CLogic.h"
#include "Utils/StringUtils.h"
#include "resourcemanager/CResourceManager.h"
#include "support/ConsoleTestSupport.h"
#include "support/MapTestSupport.h"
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
// These paths serve both as the key for GetTemplate and as the exact text expected in the saved
// lines.
const char* const kWalkerTemplate = "data/physicals/monsters/walker.xml";
const char* const kVillager = "data/physicals/npcs/villager.xml";

// A template of another type gives null here, which EnableMonster refuses.
const CActorTemplate* Template(const std::string& file)
{
    return dynamic_cast<const CActorTemplate*>(
        System::Resource::CResourceManager::GetSingleton()->GetTemplate(file));
}

// Stands in for the logic table's "bestiary-add": the template named enters
// the bestiary.
void CmdBestiaryAdd(size_t argc, const std::vector<std::wstring>& argv)
{
    // Recorded before the argument check, so a call with too few arguments would count in Calls()
    // as well.
    ConsoleTest::RecordCall(argc, argv);
    // argv[0] is the command's own name, so the path is argv[1] and two entries are needed.
    if (argc >= 2)
        CBestiary::GetSingleton()->EnableMonster(Template(WStringToUtf8(argv[1])));
}

const CommandEntry kBestiaryCommands[] = {
    {L"bestiary-add", "$MAN_BESTIARY_ADD", &CmdBestiaryAdd},
    {nullptr, nullptr, nullptr},
};

class CBestiaryTest : public testing::Test
{
protected:
    CBestiaryTest()
    {
        MapTest::Start();
        ConsoleTest::RegisterTestCommands(kBestiaryCommands);
    }

    // The same path that CLogic gives the bestiary, so a file written here beforehand is the one
    // it loads.
    static std::string SavePath() { return (ConsoleTest::UserFolder() / "bestiary.save").string(); }
};
} // namespace

TEST_F(CBestiaryTest, KillsAreSavedSortedOneLineEach)
{
    CBestiary* bestiary = CBestiary::GetSingleton();
    // With a path set, every successful EnableMonster rewrites the file; no explicit Save is
    // needed.
    bestiary->mFilePath = SavePath();
    EXPECT_TRUE(bestiary->EnableMonster(Template(kVillager)));
    EXPECT_EQ(ConsoleTest::ReadFile(SavePath()), "bestiary-add data/physicals/npcs/villager.xml\n");
    // The walker sorts first, so its line comes first.
    EXPECT_TRUE(bestiary->EnableMonster(Template(kWalkerTemplate)));
    // A second entry of the same template answers false and adds no line.
    EXPECT_FALSE(bestiary->EnableMonster(Template(kWalkerTemplate)));
    EXPECT_EQ(ConsoleTest::ReadFile(SavePath()), "bestiary-add data/physicals/monsters/walker.xml\n"
                                                 "bestiary-add data/physicals/npcs/villager.xml\n");
}

TEST_F(CBestiaryTest, WithoutATemplateOrAFileNothingIsSaved)
{
    CBestiary* bestiary = CBestiary::GetSingleton();
    RecordedDiagnostics diagnostics;
    EXPECT_FALSE(bestiary->EnableMonster(nullptr));
    EXPECT_EQ(diagnostics.Text(), "Cannot enable monster in bestiary, its template is NULL\n");
    // Before a file is known, monsters are kept in memory only.
    EXPECT_TRUE(bestiary->EnableMonster(Template(kWalkerTemplate)));
    // Without a path Save fails, yet the monster entered above is kept.
    EXPECT_FALSE(bestiary->Save());
    EXPECT_EQ(bestiary->GetMonsters().size(), 1u);
}

// The game logic runs the user's bestiary when it is made; the file is run
// whole, at its own level (only "bestiary-add"), and written back sorted.
TEST_F(CBestiaryTest, TheGameLogicLoadsTheFileAndItIsRewrittenSorted)
{
    // The input is unsorted, holds the villager twice and has a forbidden command in the middle,
    // so that the lines after "quit" prove the run goes on.
    ConsoleTest::WriteFile(SavePath(), "bestiary-add data/physicals/npcs/villager.xml\n"
                                       "quit\n"
                                       "bestiary-add data/physicals/monsters/walker.xml\n"
                                       "bestiary-add data/physicals/npcs/villager.xml\n");
    const size_t mark = ConsoleTest::OutputMark();
    // Called only for its side effect; the file has to exist before this first use.
    CLogic::GetSingleton();
    CBestiary* bestiary = CBestiary::GetSingleton();
    EXPECT_EQ(bestiary->mFilePath, SavePath());
    EXPECT_EQ(bestiary->GetMonsters(), (std::set<std::string>{kWalkerTemplate, kVillager}));
    // Both villager lines and the walker line run, which makes three calls for two monsters; the
    // refused "quit" is not recorded.
    EXPECT_EQ(ConsoleTest::Calls().size(), 3u);
    EXPECT_NE(ConsoleTest::Joined(ConsoleTest::OutputSince(mark)).find(L"error: not allowed here: quit"),
              std::wstring::npos);
    EXPECT_EQ(ConsoleTest::ReadFile(SavePath()), "bestiary-add data/physicals/monsters/walker.xml\n"
                                                 "bestiary-add data/physicals/npcs/villager.xml\n");
}

// A first start has no bestiary yet: that is no error worth a line.
TEST_F(CBestiaryTest, AFirstStartIsSilent)
{
    const size_t mark = ConsoleTest::OutputMark();
    RecordedDiagnostics diagnostics;
    // Load keeps the path even when the file is missing, so later kills have a place to go, but it
    // creates nothing itself.
    CBestiary::GetSingleton()->Load(SavePath());
    EXPECT_TRUE(ConsoleTest::OutputSince(mark).empty());
    EXPECT_EQ(diagnostics.Text(), "");
    EXPECT_FALSE(fs::exists(SavePath()));
    EXPECT_EQ(CBestiary::GetSingleton()->mFilePath, SavePath());
}

// Save used to answer true when the file did not open.
TEST_F(CBestiaryTest, AFailedWriteIsReportedAndKeepsTheOldFile)
{
    TempFolder folder;
    const std::string old = "bestiary-add data/physicals/npcs/villager.xml\n";
    const std::string target = folder.Write("locked/bestiary.save", old);
    CBestiary* bestiary = CBestiary::GetSingleton();
    // Entered while no path is set, so it stays in memory; a Save that got through would replace
    // the villager's line with the walker's.
    bestiary->EnableMonster(Template(kWalkerTemplate));
    bestiary->mFilePath = target;
    fs::permissions(folder.Path(), fs::perms::all);
    // Read and execute without write: entries can be looked up, but an ordinary user cannot
    // create, rename or remove one.
    fs::permissions(folder.Path() / "locked", fs::perms::owner_read | fs::perms::owner_exec |
                                                  fs::perms::group_read | fs::perms::group_exec |
                                                  fs::perms::others_read | fs::perms::others_exec);
    // A privileged user ignores permission bits, so Save has to run without those rights. An empty
    // result means they could not be given up, which is kept apart from a wrong answer of Save.
    const std::optional<bool> reported = RunUnprivileged(
        [&]
        {
            RecordedDiagnostics diagnostics;
            const bool saved = bestiary->Save();
            return !saved && diagnostics.Text().rfind("error: CBestiary::Save: ", 0) == 0;
        });
    // Restored before the assertions, because a fatal one leaves the test and would leave the
    // folder locked.
    fs::permissions(folder.Path() / "locked", fs::perms::owner_all);
    ASSERT_TRUE(reported.has_value()) << "could not give the rights up";
    EXPECT_TRUE(*reported);
    EXPECT_EQ(ConsoleTest::ReadFile(target), old);
}
