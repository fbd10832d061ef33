#include "commands/CommandTrust.h"

#include "support/ConsoleTestSupport.h"
#include "support/ScopedWorkingDir.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

using namespace ConsoleTest;

namespace
{
class CommandTrustTest : public testing::Test
{
protected:
    CommandTrustTest() : mWorkingDir(mFolder.Path()) { StartConsole(); }

    // Whether the line ran: refused lines print the refusal and nothing else.
    bool Runs(const std::wstring& line, ECommandTrust trust)
    {
        const size_t mark = OutputMark();
        CCommands::GetSingleton()->Execute(line, trust);
        const std::vector<std::wstring> out = OutputSince(mark);
        return out.empty() || out[0].rfind(L"error: not allowed here: ", 0) != 0;
    }

    TempFolder mFolder;
    ScopedWorkingDir mWorkingDir;
};
} // namespace

TEST_F(CommandTrustTest, EachLevelRunsItsLines)
{
    struct Case
    {
        const wchar_t* line;
        bool full;
        bool data;
    };
    const Case cases[] = {
        {L"test-record x", true, true},
        {L"echo hello", true, true},
        {L"set-video-mode 1 1 0 32", true, false},
        {L"force-load-all", true, false},
        {L"vfs-clear", true, false},
        {L"vfs-save out.vfs", true, false},
        {L"list-vfs-contents", true, false},
        {L"save-map m.xml", true, false},
        {L"save-empty-map m.xml 2 2", true, false},
        {L"generate-random-map m.xml test 2 2 100", true, false},
        {L"print-screen", true, true},
        {L"print-screen /tmp/shot.png", true, false},
        {L"exec no-such-script ignore_warnings", true, true},
        {L"exec /x", true, false},
        {L"exec ../x", true, false},
        {L"exec sub/x", true, false},
        {L"start-new-game ../x", true, false},
        {L"load-map /etc/passwd", true, false},
        {L"load-map ../../m.xml", true, false},
        {L"load-resource image i file /etc/x.png", true, false},
        {L"load-playlist ../x.xml", true, false},
        {L"show-cursor", true, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.line);
        EXPECT_EQ(Runs(c.line, ECommandTrust::Full), c.full);
        EXPECT_EQ(Runs(c.line, ECommandTrust::Data), c.data);
        // The listed levels run nothing until their owners list commands.
        EXPECT_FALSE(Runs(c.line, ECommandTrust::SaveGame));
        EXPECT_FALSE(Runs(c.line, ECommandTrust::Bestiary));
    }
}

TEST_F(CommandTrustTest, ARefusedLineNamesItsCommandAndTheNextLineRuns)
{
    const size_t mark = OutputMark();
    CCommands::GetSingleton()->ExecuteLines({L"quit", L"test-record after"}, CommandVariables(),
                                            ECommandTrust::Data, L"test");
    EXPECT_EQ(OutputSince(mark), std::vector<std::wstring>{L"error: not allowed here: quit"});
    EXPECT_EQ(RecordedWords(), std::vector<std::wstring>{L"after"});
}

TEST_F(CommandTrustTest, ListedLevelsRunOnlyTheirCommands)
{
    CCommands::GetSingleton()->SetAllowedCommands(ECommandTrust::SaveGame, {L"test-record"});
    EXPECT_TRUE(Runs(L"test-record saved", ECommandTrust::SaveGame));
    EXPECT_FALSE(Runs(L"echo x", ECommandTrust::SaveGame));
    EXPECT_FALSE(Runs(L"test-record saved", ECommandTrust::Bestiary));
}

TEST_F(CommandTrustTest, ABlockKeepsTheLevelOfTheLineThatOpenedIt)
{
    CCommands* commands = CCommands::GetSingleton();
    commands->Execute(L"[", ECommandTrust::Data);
    commands->Execute(L"test-record in-block", ECommandTrust::Full);
    commands->Execute(L"vfs-save out.vfs", ECommandTrust::Full);
    commands->Execute(L"]", ECommandTrust::Full);
    const size_t mark = OutputMark();
    commands->FrameStarted(0.1f);
    EXPECT_EQ(RecordedWords(), std::vector<std::wstring>{L"in-block"});
    EXPECT_EQ(OutputSince(mark), std::vector<std::wstring>{L"error: not allowed here: vfs-save"});
    EXPECT_FALSE(mFolder.Exists("out.vfs"));
}

TEST_F(CommandTrustTest, AScriptRunsAtItsCallersLevel)
{
    WriteFile("data/console/writer.console", "test-record before\nvfs-save out.vfs\ntest-record after\n");
    CCommands::GetSingleton()->Execute(L"exec writer", ECommandTrust::Data);
    EXPECT_EQ(RecordedWords(), (std::vector<std::wstring>{L"before", L"after"}));
    EXPECT_FALSE(mFolder.Exists("out.vfs"));
    // Below full trust a script is only a bare name of data/console.
    WriteFile("writer", "test-record loose\n");
    Calls().clear();
    CCommands::GetSingleton()->Execute(L"exec writer", ECommandTrust::Data);
    EXPECT_EQ(RecordedWords(), (std::vector<std::wstring>{L"before", L"after"}));
}

TEST(CommandTrustPaths, ContainedPathsAndBareNames)
{
    struct Case
    {
        const wchar_t* name;
        bool contained;
        bool bare;
    };
    const Case cases[] = {
        {L"x", true, true},        {L"data/maps/x.xml", true, false},
        {L"/x", false, false},     {L"../x", false, false},
        {L"a/../x", false, false}, {L"a/..", false, false},
        {L"c:x", false, false},    {L"..", false, false},
        {L"a..b", true, true},     {L"\\\\server\\x", false, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(IsContainedPath(c.name), c.contained);
        EXPECT_EQ(IsBareName(c.name), c.bare);
    }
}
