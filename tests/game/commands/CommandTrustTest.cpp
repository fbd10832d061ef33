#include "commands/CommandTrust.h"
#include "commands/MapCommands.h"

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
        // A screenshot is a new file each time.
        {L"print-screen", true, false},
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
        {L"play-sound /no/such.wav", true, false},
        {L"play-music ../x.ogg", true, false},
        {L"stop-music ../x.ogg", true, false},
        {L"create-wall /etc/x.xml", true, false},
        // A character whose low byte is "/" or "." is no folder step.
        {L"exec \u012E\u012E\u012Fx ignore_warnings", true, true},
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
        std::string name;
        bool contained;
        bool bare;
    };
    const Case cases[] = {
        {"x", true, true},
        {"data/maps/x.xml", true, false},
        {"/x", false, false},
        {"../x", false, false},
        {"a/../x", false, false},
        {"a/..", false, false},
        {"c:x", false, false},
        {"..", false, false},
        {"a..b", true, true},
        {"\\\\server\\x", false, false},
        // The file system reads a path up to its first zero byte.
        {std::string("x\0/../../etc", 12), false, false},
        {std::string("x\0", 2), false, false},
        {WStringToUtf8(L"\u012E\u012E\u012Fx"), true, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name.c_str());
        EXPECT_EQ(IsContainedPath(c.name), c.contained);
        EXPECT_EQ(IsBareName(c.name), c.bare);
    }
}

// Low-byte narrowing made U+012E "." and U+012F "/": the check passed the
// wide name, and the file opened was "../x". The name now opens the file it
// names, at every level.
TEST_F(CommandTrustTest, AWideNameOpensTheFileItNamesAndNoOther)
{
    const std::wstring name = L"\u012E\u012E\u012Fx";
    WriteFile("data/console/" + WStringToUtf8(name) + ".console", "test-record named\n");
    WriteFile("data/x.console", "test-record outside\n");
    for (ECommandTrust trust : {ECommandTrust::Full, ECommandTrust::Data})
    {
        Calls().clear();
        CCommands::GetSingleton()->Execute(L"exec " + name, trust);
        EXPECT_EQ(RecordedWords(), std::vector<std::wstring>{L"named"});
    }
    EXPECT_EQ(MapPathFromName(L"\u012E\u012E\u012F\u012E\u012E\u012Fetc\u012Fpasswd"),
              "data/maps/" + WStringToUtf8(L"\u012E\u012E\u012F\u012E\u012E\u012Fetc\u012Fpasswd"));
    EXPECT_EQ(MapPathFromName(L"\u012E\u012E/etc/passwd"), WStringToUtf8(L"\u012E\u012E") + "/etc/passwd");
}
