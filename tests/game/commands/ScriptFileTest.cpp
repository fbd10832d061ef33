/*
 * Checks how the exec command finds a script, reads it and runs its lines, and how scripts behave
 * with blocks, nesting and stops. Most tests write small scripts, run them through
 * CCommands::Execute and compare the words that test-record and its relatives recorded, in order.
 * Lines between brackets are only recorded by exec and run later, when FrameStarted is called, so
 * tests of blocks drive the steps by hand. The last tests run the installed game scripts instead
 * and look at what they print.
 */
#include "commands/ScriptFile.h"
#include "CLocalizator.h"
#include "support/ConsoleTestSupport.h"
#include "support/FixtureData.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

using namespace ConsoleTest;

namespace
{
// Scripts live in a temporary working folder of their own, so both places a
// name is looked up can be laid out freely.
class ScriptFileTest : public testing::Test
{
protected:
    void SetUp() override
    {
        StartConsole();
        mCommands = CCommands::GetSingleton();
        mOldWorkingFolder = std::filesystem::current_path();
        std::filesystem::current_path(mFolder.Path());
    }
    // Goes back before mFolder is destroyed, as members outlive TearDown; the process must not be
    // left standing in a removed folder.
    void TearDown() override { std::filesystem::current_path(mOldWorkingFolder); }

    void WriteScript(const std::string& name, const std::string& text)
    {
        // The name "inner" becomes data/console/inner.console below the temporary folder, which is
        // where "exec inner" finds it.
        WriteFile(mFolder / ("data/console/" + name + ".console"), text);
    }

    TempFolder mFolder;
    std::filesystem::path mOldWorkingFolder;
    CCommands* mCommands = nullptr;
};

// Rewrites the script that runs it; the running script must not notice.
void RewriteScript(size_t argc, const std::vector<std::wstring>& argv)
{
    // The path is relative, so it reaches the running script only while the fixture's folder is
    // the working folder. The new text differs in every line, so a script read line by line would
    // record "rewritten".
    WriteFile("data/console/self-rewriting.console", "test-record rewritten\ntest-record rewritten\n");
    RecordCall(argc, argv);
}

const CommandEntry kRewriteCommand[] = {
    {L"test-rewrite", "$MAN_TEST_REWRITE", &RewriteScript},
    {nullptr, nullptr, nullptr},
};

// A line refused to keep the designer's work stops the scripts running.
void StopScripts(size_t argc, const std::vector<std::wstring>& argv)
{
    // Recording comes first, so the stopping line itself shows up among the recorded words.
    RecordCall(argc, argv);
    CCommands::GetSingleton()->StopScripts();
}

const CommandEntry kStopCommand[] = {
    {L"test-stop", "$MAN_TEST_STOP", &StopScripts},
    {nullptr, nullptr, nullptr},
};
} // namespace

// Nothing of what a refused script was making is made after the refusal:
// neither its own next lines nor those of the scripts that ran it. The next
// script runs whole, also after a stop asked by a line typed at the console,
// which no script ran.
TEST_F(ScriptFileTest, AStopEndsTheScriptAndTheScriptsThatRanIt)
{
    ConsoleTest::RegisterTestCommands(kStopCommand);
    WriteScript("inner", "test-record inner-before\ntest-stop here\ntest-record inner-after\n");
    WriteScript("outer", "test-record outer-before\nexec inner\ntest-record outer-after\n");
    mCommands->Execute(L"exec outer", ECommandTrust::Full);
    // The stop in "inner" skips inner-after, and also outer-after in the script that called it.
    EXPECT_EQ(RecordedWords(), (std::vector<std::wstring>{L"outer-before", L"inner-before", L"here"}));

    WriteScript("next", "test-record next-one\ntest-record next-two\n");
    mCommands->Execute(L"exec next", ECommandTrust::Full);
    EXPECT_EQ(RecordedWords().back(), L"next-two");
    // Three words from the stopped run and two from this one.
    EXPECT_EQ(RecordedWords().size(), 5u);

    // No script is running to consume this stop. Were it kept for later, the following exec would
    // end early and "next-one" or "next-two" would be missing.
    mCommands->Execute(L"test-stop typed", ECommandTrust::Full);
    mCommands->Execute(L"exec next", ECommandTrust::Full);
    EXPECT_EQ(RecordedWords(),
              (std::vector<std::wstring>{L"outer-before", L"inner-before", L"here", L"next-one", L"next-two",
                                         L"typed", L"next-one", L"next-two"}));
}

TEST_F(ScriptFileTest, NameAsGivenComesBeforeTheConsoleFolder)
{
    // A file without folder or extension, right in the working folder, competes with
    // data/console/startup.console for the same name.
    WriteFile("startup", "test-record plain-file\n");
    WriteScript("startup", "test-record console-folder\n");
    mCommands->Execute(L"exec startup", ECommandTrust::Full);
    EXPECT_EQ(RecordedWords(), std::vector<std::wstring>{L"plain-file"});

    std::filesystem::remove("startup");
    mCommands->Execute(L"exec startup", ECommandTrust::Full);
    EXPECT_EQ(RecordedWords(), (std::vector<std::wstring>{L"plain-file", L"console-folder"}));

    // A folder of that name is no script: the console folder is tried next.
    std::filesystem::create_directory("startup");
    mCommands->Execute(L"exec startup", ECommandTrust::Full);
    // The third call is the console folder's script again, reached past the directory.
    EXPECT_EQ(Calls().size(), 3u);

    WriteFile(mFolder / "sub/dir/any.txt", "test-record by-path");
    mCommands->Execute(L"exec sub/dir/any.txt", ECommandTrust::Full);
    EXPECT_EQ(RecordedWords().back(), L"by-path");
}

TEST_F(ScriptFileTest, MissingScriptsAndUsage)
{
    const size_t mark = OutputMark();
    mCommands->Execute(L"exec F5", ECommandTrust::Full);
    mCommands->Execute(L"exec F5 ignore_warnings", ECommandTrust::Full);
    mCommands->Execute(L"exec", ECommandTrust::Full);
    // Three commands give two lines: ignore_warnings silences the report of the second, and the
    // bare exec prints the usage.
    EXPECT_EQ(OutputSince(mark),
              (std::vector<std::wstring>{L"File not found. (F5)", L"usage: exec folder_name/file_name"}));
}

TEST_F(ScriptFileTest, LinesRunInOrderLikeTypedLines)
{
    // One text covers a comment, CR LF and plain line ends, an empty line, blanks around a command
    // and a last line without a feed. Only the three commands may leave a trace.
    WriteScript("lines",
                "# a comment\r\n\ntest-record one\r\n  test-record two  \ntest-record last-without-feed");
    mCommands->Execute(L"exec lines", ECommandTrust::Full);
    EXPECT_EQ(RecordedWords(), (std::vector<std::wstring>{L"one", L"two", L"last-without-feed"}));
}

TEST_F(ScriptFileTest, BlocksOfAScriptRunInLaterSteps)
{
    WriteScript("block", "[\ntest-record word\ndelay 1\n]\n");
    mCommands->Execute(L"exec block", ECommandTrust::Full);
    // The exec only stored the block. Its closing bracket also ended the recording, so lines typed
    // next would run at once.
    EXPECT_TRUE(Calls().empty());
    EXPECT_FALSE(mCommands->IsRecording());
    mCommands->FrameStarted(0.025f);
    EXPECT_EQ(RecordedWords(), std::vector<std::wstring>{L"word"});
    // The delay is the block's last line, with nothing after it to wait for, so the block is
    // already gone.
    EXPECT_EQ(mCommands->GetPendingBlockCount(), 0u);
}

TEST_F(ScriptFileTest, ScriptIsReadWholeBeforeItsLinesRun)
{
    ConsoleTest::RegisterTestCommands(kRewriteCommand);
    WriteScript("self-rewriting", "test-rewrite first\ntest-record second\ntest-record third\n");
    mCommands->Execute(L"exec self-rewriting", ECommandTrust::Full);
    // "first" is recorded by the rewriting command itself after the file has changed; the two
    // words after it come from the old text.
    EXPECT_EQ(RecordedWords(), (std::vector<std::wstring>{L"first", L"second", L"third"}));
    EXPECT_EQ(ReadFile("data/console/self-rewriting.console"),
              "test-record rewritten\ntest-record rewritten\n");
}

TEST_F(ScriptFileTest, ScriptRunningItselfStopsAtTheNestingLimit)
{
    WriteScript("again", "test-record level\nexec again\n");
    const size_t mark = OutputMark();
    mCommands->Execute(L"exec again", ECommandTrust::Full);
    // Each level records one word before it calls the next, so the calls count the levels that
    // ran. The exec beyond the limit is refused with a single error, and all levels then return.
    EXPECT_EQ(Calls().size(), static_cast<size_t>(kMaxScriptNesting));
    EXPECT_EQ(OutputSince(mark),
              std::vector<std::wstring>{L"ERROR: exec again: nested more than 32 deep, not run"});
    // Nesting unwinds: the next run starts from the top again.
    mCommands->Execute(L"exec again", ECommandTrust::Full);
    EXPECT_EQ(Calls().size(), 2u * kMaxScriptNesting);
}

TEST_F(ScriptFileTest, UnclosedBlockOfAScriptIsDroppedNotLeftSwallowingLines)
{
    WriteScript("inner", "test-record inner\n[\ntest-record never\n");
    WriteScript("outer", "exec inner\ntest-record outer-after\n");
    const size_t mark = OutputMark();
    mCommands->Execute(L"exec outer", ECommandTrust::Full);
    // The block is dropped when "inner" ends, so "never" is not recorded and "outer" carries on
    // with its next line.
    EXPECT_EQ(OutputSince(mark),
              std::vector<std::wstring>{L"ERROR: exec inner: '[' without ']', block dropped"});
    EXPECT_FALSE(mCommands->IsRecording());
    mCommands->Execute(L"test-record typed", ECommandTrust::Full);
    EXPECT_EQ(RecordedWords(), (std::vector<std::wstring>{L"inner", L"outer-after", L"typed"}));
    EXPECT_EQ(mCommands->GetPendingBlockCount(), 0u);

    // Typed lines keep their blocks open across lines.
    mCommands->Execute(L"[", ECommandTrust::Full);
    mCommands->Execute(L"test-record block-line", ECommandTrust::Full);
    EXPECT_TRUE(mCommands->IsRecording());
    mCommands->Execute(L"]", ECommandTrust::Full);
    mCommands->FrameStarted(0.025f);
    EXPECT_EQ(RecordedWords().back(), L"block-line");
}

TEST_F(ScriptFileTest, BlocksReopeningThemselvesCannotHoldAStepForever)
{
    // The block runs "exec loop", which stores the same block anew, so there is always another one
    // to run within the step.
    WriteScript("loop", "[\ntest-record tick\nexec loop\n]\n");
    mCommands->Execute(L"exec loop", ECommandTrust::Full);
    const size_t mark = OutputMark();
    mCommands->FrameStarted(0.025f);
    const std::vector<std::wstring> errors = OutputSince(mark);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0], L"ERROR: over 10000 block lines in one step; the rest runs later");
    // Each pass spends two block lines, the tick and the exec, and only the tick is recorded:
    // 10000 lines make 5000 calls.
    EXPECT_EQ(Calls().size(), CCommands::kMaxBlockLinesPerStep / 2);
    EXPECT_GE(mCommands->GetPendingBlockCount(), 1u);

    // The rest goes on in the next steps, reported once while it lasts.
    mCommands->FrameStarted(0.025f);
    EXPECT_EQ(Calls().size(), CCommands::kMaxBlockLinesPerStep);
    // The mark still stands before the first step, so one line in total means the second step
    // added no report.
    EXPECT_EQ(OutputSince(mark).size(), 1u);
}

TEST(GameScripts, StartupAndFunctionKeyScriptsRunCleanly)
{
    FixtureData::InstallGame();
    StartConsole();
    CGameOptions::GetSingleton()->Load();
    CCommands* commands = CCommands::GetSingleton();
    for (const wchar_t* line : {L"exec startup", L"exec F5", L"exec F6", L"exec F7", L"exec F8"})
    {
        const size_t mark = OutputMark();
        commands->Execute(line, ECommandTrust::Full);
        // Sixty steps of 0.025 s give the script's blocks 1.5 s to play out, so errors printed by
        // delayed lines are caught too.
        for (int step = 0; step < 60; ++step)
            commands->FrameStarted(0.025f);
        for (const std::wstring& out : OutputSince(mark))
        {
            // Ordinary output is allowed here; only these error texts fail, and the message names
            // the script that printed them.
            EXPECT_EQ(out.find(L"Unrecognized command"), std::wstring::npos) << WStringToUtf8(line);
            EXPECT_EQ(out.find(L"File not found"), std::wstring::npos) << WStringToUtf8(line);
            EXPECT_EQ(out.find(L"This command has no mercy"), std::wstring::npos) << WStringToUtf8(line);
            EXPECT_EQ(out.find(L"ERROR"), std::wstring::npos) << WStringToUtf8(line);
        }
        EXPECT_FALSE(commands->IsRecording());
    }
    EXPECT_EQ(commands->GetPendingBlockCount(), 0u);
    EXPECT_EQ(CLocalizator::GetSingleton()->GetFont(CLocale::FontConsole), "data/fonts/DejaVuSansMono.ttf");
}

// F5 and F6 are also the editor's Run and Show XML Source: the scripts the
// program ships for them leave Run's report in view.
TEST(GameScripts, TheShippedScriptsOfTheEditorsKeysPrintNothing)
{
    FixtureData::InstallShippedGame();
    StartConsole();
    CCommands* commands = CCommands::GetSingleton();
    for (const wchar_t* line : {L"exec F5", L"exec F6"})
    {
        const size_t mark = OutputMark();
        commands->Execute(line, ECommandTrust::Full);
        // Stricter than the test above: not a single line may be printed by the time exec returns.
        // No step follows, so this is about the lines that run at once.
        EXPECT_EQ(OutputSince(mark), std::vector<std::wstring>()) << WStringToUtf8(line);
    }
}
