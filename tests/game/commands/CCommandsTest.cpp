/*
 * Checks the console's interpreter: how a line is split, how a name finds its command, where help
 * texts come from, and how blocks between "[" and "]" are recorded and later run. A plain line
 * runs inside Execute, while a recorded one waits until its block is closed and FrameStarted is
 * called. Most tests use test-record, whose tokens end up in Calls() and RecordedWords(), and
 * compare printed lines from an output mark onwards. The fixture starts the console before each
 * test.
 */
#include "commands/CCommands.h"
#include "CLocalizator.h"
#include "Logic/CLogic.h"
#include "support/ConsoleTestSupport.h"
#include "support/FixtureData.h"

#include <gtest/gtest.h>

using namespace ConsoleTest;

namespace
{
// An empty token list means the line yields nothing at all, which differs from a list holding one
// empty token.
struct TokenCase
{
    const wchar_t* line;
    std::vector<std::wstring> tokens;
};

class CCommandsTest : public testing::Test
{
protected:
    void SetUp() override
    {
        StartConsole();
        mCommands = CCommands::GetSingleton();
    }

    // Runs lines as a script or the console would.
    void Run(std::initializer_list<const wchar_t*> lines)
    {
        for (const wchar_t* line : lines)
            mCommands->Execute(line, ECommandTrust::Full);
    }

    CCommands* mCommands = nullptr;
};
} // namespace

TEST(CCommandsTokenize, SplitsAtBlanksAndQuotes)
{
    // Only the space separates tokens, so a tab stays part of its word. A quote opens a quoted
    // token only at the start of a token, which is why pl"ain keeps its quote. The closing quote
    // ends the token even with no space after it, and a missing one lets the token run to the end
    // of the line. Quotes with nothing between them still give an empty token.
    const TokenCase cases[] = {
        {L"", {}},
        {L"   ", {}},
        {L"  one   two three  ", {L"one", L"two", L"three"}},
        {L"say \"two  blanks\" end", {L"say", L"two  blanks", L"end"}},
        {L"say \"no closing quote here", {L"say", L"no closing quote here"}},
        {L"a\tb \tc", {L"a\tb", L"\tc"}},
        {L"x \"\" y", {L"x", L"", L"y"}},
        {L"pl\"ain", {L"pl\"ain"}},
        {L"\"quoted\"after", {L"quoted", L"after"}},
        {L"\"", {L""}},
    };
    for (const TokenCase& c : cases)
        EXPECT_EQ(CCommands::Tokenize(c.line), c.tokens) << WStringToUtf8(c.line);
}

TEST_F(CCommandsTest, RegistryStartsWithItsOwnCommandsAndExec)
{
    const std::vector<CommandEntry>& entries = mCommands->GetCommands();
    // Stops the test here if the registry is too short, since the loop below indexes four entries.
    ASSERT_GE(entries.size(), 4u);
    const std::wstring names[] = {L"help", L"man", L"delay", L"exec"};
    const std::string keys[] = {"$MAN_HELP", "$MAN_MAN", "$MAN_DELAY", "$MAN_EXEC"};
    for (size_t i = 0; i < 4; ++i)
    {
        EXPECT_EQ(std::wstring(entries[i].name), names[i]);
        EXPECT_EQ(std::string(entries[i].help), keys[i]);
    }
    // Blocks advance only through FrameStarted, so without this registration the game loop would
    // never run them.
    EXPECT_TRUE(CGame::GetSingleton()->mFrameListeners.Contains(mCommands));
}

TEST_F(CCommandsTest, EmptyLinesAndCommentsPrintNothingUnknownCommandsSaySo)
{
    const size_t mark = OutputMark();
    // A line of nothing but spaces, tabs and line ends counts as empty, though Tokenize by itself
    // keeps a tab as a token. A comment may have spaces before its "#".
    Run({L"", L"   \t  \r\n", L"#no-such-command at all", L"   # spaced comment"});
    EXPECT_TRUE(OutputSince(mark).empty());
    Run({L"no-such-command at all"});
    EXPECT_EQ(OutputSince(mark), std::vector<std::wstring>{L"Unrecognized command: no-such-command"});
    EXPECT_TRUE(Calls().empty());
}

TEST_F(CCommandsTest, CommandsGetTheirTokensAndCaseMatters)
{
    Run({L"  test-record one \"two words\"  ", L"TEST-RECORD upper"});
    ASSERT_EQ(Calls().size(), 1u);
    // Token 0 is the command's own name, so the arguments start at index 1.
    EXPECT_EQ(Calls()[0], (std::vector<std::wstring>{L"test-record", L"one", L"two words"}));
    EXPECT_EQ(CConsole::GetSingleton()->GetOutput().back(), L"Unrecognized command: TEST-RECORD");
}

TEST_F(CCommandsTest, HelpTextsComeFromTheLocaleAndAreNeverFormats)
{
    CLocalizator::GetSingleton()->LoadLocale(FixtureData::Install("locale/console-test.xml"));
    // Four ways to ask for the same page; words after the name are ignored, and exec itself does
    // not run. The page has two lines, and each becomes an output line of its own.
    for (const wchar_t* line : {L"exec ?", L"exec --help", L"help exec", L"man exec extra words"})
    {
        const size_t mark = OutputMark();
        mCommands->Execute(line, ECommandTrust::Full);
        EXPECT_EQ(OutputSince(mark), (std::vector<std::wstring>{L"exec name", L"runs a script"}))
            << WStringToUtf8(line);
    }
    size_t mark = OutputMark();
    // This text holds %d and %S, which must come out as written: used as a format string, it would
    // read arguments that were not passed.
    Run({L"help ?"});
    EXPECT_EQ(OutputSince(mark), std::vector<std::wstring>{L"help with %d and %S inside"});

    mark = OutputMark();
    // The help words are caught before the command's function is called, so nothing is recorded,
    // even with a further word after them.
    Run({L"test-record ?", L"test-record --help now"});
    EXPECT_TRUE(Calls().empty());
    EXPECT_EQ(OutputSince(mark), std::vector<std::wstring>(2, L"This command has no mercy nor help page."));

    mark = OutputMark();
    // Only the unknown name is reported; a "#" after help prints nothing.
    Run({L"help no-such-command", L"help #comment"});
    EXPECT_EQ(OutputSince(mark), std::vector<std::wstring>{L"Unrecognized command: no-such-command"});
}

TEST_F(CCommandsTest, HelpAloneListsEveryCommandInLinesOfSeventy)
{
    // Each long name takes 38 characters with its blank, so the two need 76 and cannot share a
    // line of 70. That forces at least one break whatever else is registered. The row of nulls
    // ends the table.
    static const CommandEntry many[] = {
        {L"a-rather-long-command-name-number-one", "$MAN_X", &RecordCall},
        {L"a-rather-long-command-name-number-two", "$MAN_X", &RecordCall},
        {L"short", "$MAN_X", &RecordCall},
        {nullptr, nullptr, nullptr},
    };
    mCommands->RegisterCommands(many);
    const size_t mark = OutputMark();
    Run({L"help"});
    const std::vector<std::wstring> lines = OutputSince(mark);
    ASSERT_GE(lines.size(), 3u);
    EXPECT_EQ(lines[0], L"Printing commands:");
    std::wstring all;
    for (size_t i = 1; i < lines.size(); ++i)
    {
        EXPECT_LE(lines[i].size(), 70u);
        all += lines[i];
    }
    // The joined lines must equal every name followed by one blank, in registry order, so no name
    // is lost, repeated or split across lines.
    std::wstring expected;
    for (const CommandEntry& entry : mCommands->GetCommands())
        expected += std::wstring(entry.name) + L" ";
    EXPECT_EQ(all, expected);
    // A line ends only where its next name would not have fitted.
    for (size_t i = 1; i + 1 < lines.size(); ++i)
        EXPECT_GT(lines[i].size() + lines[i + 1].find(L' ') + 1, 70u) << i;
}

TEST_F(CCommandsTest, TheFirstRegistrationOfANameRuns)
{
    // Command functions take no state: what ran goes to a static list.
    static std::vector<int> ran;
    // The list is static and outlives the test body, so a repeated run in the same process would
    // otherwise start with old entries.
    ran.clear();
    static const CommandEntry first[] = {
        {L"dup", "$MAN_DUP", [](size_t, const std::vector<std::wstring>&) { ran.push_back(1); }},
        {nullptr, nullptr, nullptr}};
    static const CommandEntry second[] = {
        {L"dup", "$MAN_DUP", [](size_t, const std::vector<std::wstring>&) { ran.push_back(2); }},
        {nullptr, nullptr, nullptr}};
    mCommands->RegisterCommands(first);
    mCommands->RegisterCommands(second);
    Run({L"dup"});
    EXPECT_EQ(ran, std::vector<int>{1});
    // The second row is not dropped: both stay in the registry, and the lookup takes the earlier
    // one.
    size_t count = 0;
    for (const CommandEntry& entry : mCommands->GetCommands())
        count += std::wstring(entry.name) == L"dup";
    EXPECT_EQ(count, 2u);
}

TEST_F(CCommandsTest, BlockRunsInLaterStepsPacedByDelay)
{
    // Closing the block runs nothing. The first step runs "one" and reaches the delay; the next
    // three bring 0.75 of the 1 second, and the fourth completes it, so "two" runs in the fifth
    // step. The step that meets the delay does not count towards it, and sums of 0.25 are exact in
    // binary.
    Run({L"[", L"test-record one", L"delay 1", L"test-record two", L"]"});
    EXPECT_TRUE(Calls().empty());
    EXPECT_EQ(mCommands->GetPendingBlockCount(), 1u);

    mCommands->FrameStarted(0.25f);
    EXPECT_EQ(RecordedWords(), std::vector<std::wstring>{L"one"});
    for (int step = 0; step < 3; ++step)
        mCommands->FrameStarted(0.25f);
    EXPECT_EQ(RecordedWords(), std::vector<std::wstring>{L"one"});
    mCommands->FrameStarted(0.25f);
    EXPECT_EQ(RecordedWords(), (std::vector<std::wstring>{L"one", L"two"}));
    EXPECT_EQ(mCommands->GetPendingBlockCount(), 0u);
}

TEST_F(CCommandsTest, NestedBlocksFlattenIntoOne)
{
    // The inner "]" closes only the inner level, so one block is pending instead of two. A delay
    // of 0 does not cost a step: both words come in the same one.
    Run({L"[", L"[", L"test-record a", L"]", L"delay 0", L"test-record b", L"]"});
    EXPECT_EQ(mCommands->GetPendingBlockCount(), 1u);
    EXPECT_FALSE(mCommands->IsRecording());
    mCommands->FrameStarted(0.025f);
    EXPECT_EQ(RecordedWords(), (std::vector<std::wstring>{L"a", L"b"}));
    EXPECT_EQ(mCommands->GetPendingBlockCount(), 0u);
}

TEST_F(CCommandsTest, BlockKeepsTheVariablesOfItsClosingLine)
{
    // $X is 1 on the opening line and 7 on the closing one, so the 7 recorded below shows whose
    // variables are kept. $A becomes $B and stops there, although $B has a value of its own; $Y
    // has none and stays as written.
    const CommandVariables opening = {{L"$X", L"1"}};
    const CommandVariables closing = {
        {L"$X", L"7"}, {L"$CMD", L"test-record"}, {L"$A", L"$B"}, {L"$B", L"x"}};
    mCommands->ExecuteLine(nullptr, opening, L"[", ECommandTrust::Full);
    mCommands->ExecuteLine(nullptr, opening, L"$CMD $X $Y $A", ECommandTrust::Full);
    mCommands->ExecuteLine(nullptr, closing, L"]", ECommandTrust::Full);
    mCommands->FrameStarted(0.025f);
    ASSERT_EQ(Calls().size(), 1u);
    // Token 0 too, each token once, unknown names stay.
    EXPECT_EQ(Calls()[0], (std::vector<std::wstring>{L"test-record", L"7", L"$Y", L"$B"}));
}

TEST_F(CCommandsTest, DelayErrors)
{
    size_t mark = OutputMark();
    Run({L"delay 1", L"delay"});
    EXPECT_EQ(OutputSince(mark),
              std::vector<std::wstring>(2, L"usage: delay time; usable only from a block"));

    // A time that cannot be read and a surplus argument are both reported when the block runs, not
    // while it is recorded. Neither one pauses the block, so both messages and the word between
    // them belong to a single step.
    Run({L"[", L"delay soon", L"test-record after", L"delay 1 2", L"]"});
    mark = OutputMark();
    mCommands->FrameStarted(0.025f);
    EXPECT_EQ(OutputSince(mark), (std::vector<std::wstring>{L"usage: delay time; unable to parse time value",
                                                            L"usage: delay time; usable only from a block"}));
    EXPECT_EQ(RecordedWords(), std::vector<std::wstring>{L"after"});
}

TEST_F(CCommandsTest, UnmatchedCloseIsReportedAndChangesNothing)
{
    const size_t mark = OutputMark();
    Run({L"]"});
    EXPECT_EQ(OutputSince(mark), std::vector<std::wstring>{L"ERROR: found unmatched ']'"});
    EXPECT_FALSE(mCommands->IsRecording());

    // A block recorded after the error works as usual: "one" runs in the first step, the second
    // brings 0.25 of the 0.5 seconds, and the third completes it.
    Run({L"[", L"test-record one", L"delay 0.5", L"test-record two", L"]"});
    mCommands->FrameStarted(0.25f);
    mCommands->FrameStarted(0.25f);
    EXPECT_EQ(RecordedWords(), std::vector<std::wstring>{L"one"});
    mCommands->FrameStarted(0.25f);
    EXPECT_EQ(RecordedWords(), (std::vector<std::wstring>{L"one", L"two"}));
}

TEST_F(CCommandsTest, RecordingTakesEveryLineUntilItCloses)
{
    size_t mark = OutputMark();
    // While recording, nothing is looked up, so the unknown name is reported only once the block
    // runs. The spaces around the words vanish because the line is split at that point.
    Run({L"[", L"", L"  test-record  spaced  ", L"no-such-command", L"]"});
    EXPECT_TRUE(OutputSince(mark).empty());
    mark = OutputMark();
    mCommands->FrameStarted(0.025f);
    EXPECT_EQ(RecordedWords(), std::vector<std::wstring>{L"spaced"});
    EXPECT_EQ(OutputSince(mark), std::vector<std::wstring>{L"Unrecognized command: no-such-command"});
}

TEST_F(CCommandsTest, BlocksAdvanceInEveryRunStateThroughTheFrameLoop)
{
    CGame* game = CGame::GetSingleton();
    // One fixed step per frame.
    game->SetFrameTimeSource([] { return 0.0251f; });
    // Each delay is over by the next update, so every update lets exactly one more word through,
    // and each word names the state the game is in at that moment.
    Run({L"[", L"test-record paused", L"delay 0.01", L"test-record frozen", L"delay 0.01",
         L"test-record pause-menu", L"]"});
    game->mPaused = true;
    game->Update();
    EXPECT_EQ(RecordedWords(), std::vector<std::wstring>{L"paused"});
    game->mPaused = false;
    game->mFrozen = true;
    game->Update();
    EXPECT_EQ(RecordedWords(), (std::vector<std::wstring>{L"paused", L"frozen"}));
    // mFrozen is not reset here, so the pause menu is entered with both flags having been set.
    game->mPaused = true;
    CLogic::GetSingleton()->SetState(L"pause-menu", L"set-logic-state");
    game->Update();
    EXPECT_EQ(RecordedWords(), (std::vector<std::wstring>{L"paused", L"frozen", L"pause-menu"}));
}
