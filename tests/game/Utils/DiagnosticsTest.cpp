#include "Utils/Diagnostics.h"

#include "Utils/EngineAssert.h"
#include "support/RecordedDiagnostics.h"
#include "support/TempFolder.h"

#include <SFML/Graphics/Image.hpp>
#include <SFML/System/Err.hpp>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <fcntl.h>
#include <functional>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

using testing::HasSubstr;

namespace
{
// Each entry writes its text exactly: no line feed added but by Line, and
// numbers formatted as the C library does.
TEST(Diagnostics, EachEntryWritesItsTextExactly)
{
    struct Case
    {
        const char* name;
        std::function<void()> print;
        std::string expected;
    };
    const Case cases[] = {
        {"printf", [] { Diagnostics::Printf("warning: %s - %d of %u, %.4fs\n", "CThing::Do", -2, 7u, 0.5); },
         "warning: CThing::Do - -2 of 7, 0.5000s\n"},
        {"printf without a line feed", [] { Diagnostics::Printf("Loading.. (%u/%u)\r", 1u, 3u); },
         "Loading.. (1/3)\r"},
        {"an empty format", [] { Diagnostics::Printf("%s", ""); }, ""},
        {"a line", [] { Diagnostics::Line("CGame::CGame()"); }, "CGame::CGame()\n"},
        {"an empty line", [] { Diagnostics::Line(""); }, "\n"},
        {"plain text", [] { Diagnostics::Write("ERROR: no line feed"); }, "ERROR: no line feed"},
        {"bytes beyond ASCII", [] { Diagnostics::Line("caf\xC3\xA9 \xFF"); }, "caf\xC3\xA9 \xFF\n"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        RecordedDiagnostics diagnostics;
        c.print();
        EXPECT_EQ(diagnostics.Text(), c.expected);
    }
}

TEST(Diagnostics, RecordersNestAndPutBackTheSinkTheyReplaced)
{
    RecordedDiagnostics outer;
    Diagnostics::Line("one");
    {
        RecordedDiagnostics inner;
        Diagnostics::Line("two");
        Diagnostics::Write("unfinished");
        EXPECT_EQ(inner.Lines(), (std::vector<std::string>{"two", "unfinished"}));
    }
    Diagnostics::Line("three");
    EXPECT_EQ(outer.Take(), "one\nthree\n");
    EXPECT_EQ(outer.Text(), "");
    EXPECT_TRUE(outer.Lines().empty());
}

// Without a recorder the program's sink writes the bytes to the standard
// error stream as they were given.
TEST(Diagnostics, WithoutARecorderTheTextReachesTheStandardErrorStreamUnchanged)
{
    TempFolder folder;
    const std::string path = folder / "stderr.txt";
    std::fflush(stderr);
    const int saved = dup(STDERR_FILENO);
    const int file = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    ASSERT_GE(saved, 0);
    ASSERT_GE(file, 0);
    dup2(file, STDERR_FILENO);
    close(file);

    Diagnostics::Printf("warning: %s - %d%%\n", "CThing::Do", 5);
    Diagnostics::Write("Loading.. (1/2)\r");
    Diagnostics::Line("CGame::CGame()");
    sf::err() << "the library's line" << std::endl;

    std::fflush(stderr);
    dup2(saved, STDERR_FILENO);
    close(saved);
    EXPECT_EQ(folder.Read("stderr.txt"),
              "warning: CThing::Do - 5%\nLoading.. (1/2)\rCGame::CGame()\nthe library's line\n");
}

// The multimedia library reports through a stream of its own; its lines are
// recorded like the engine's, a line at a time.
TEST(Diagnostics, TheLibrarysOwnLinesAreRecordedToo)
{
    RecordedDiagnostics diagnostics;
    sf::Image image;
    EXPECT_FALSE(image.loadFromFile("no/such/image.png"));
    EXPECT_THAT(diagnostics.Take(), HasSubstr("Failed to load image \"no/such/image.png\""));

    sf::err() << "half a line";
    EXPECT_EQ(diagnostics.Text(), "");
    sf::err() << ", then the rest\nand a start";
    EXPECT_EQ(diagnostics.Take(), "half a line, then the rest\n");
    sf::err() << std::flush;
    EXPECT_EQ(diagnostics.Text(), "and a start");
}

// The audio thread may print while the GUI thread does: every text arrives
// whole, and each thread's in its own order.
TEST(Diagnostics, TextFromSeveralThreadsArrivesWhole)
{
    constexpr int kThreads = 4;
    constexpr int kLines = 500;
    RecordedDiagnostics diagnostics;
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back(
            [t]
            {
                for (int i = 0; i < kLines; ++i)
                    Diagnostics::Printf("thread %d line %d\n", t, i);
            });
    for (std::thread& thread : threads)
        thread.join();

    const std::vector<std::string> lines = diagnostics.Lines();
    ASSERT_EQ(lines.size(), static_cast<size_t>(kThreads * kLines));
    std::vector<int> next(kThreads, 0);
    for (const std::string& line : lines)
    {
        int thread = -1;
        int index = -1;
        ASSERT_EQ(std::sscanf(line.c_str(), "thread %d line %d", &thread, &index), 2) << line;
        ASSERT_GE(thread, 0);
        ASSERT_LT(thread, kThreads);
        EXPECT_EQ(index, next[static_cast<size_t>(thread)]++) << line;
        EXPECT_EQ(line, "thread " + std::to_string(thread) + " line " + std::to_string(index));
    }
}

// A broken invariant stops the process; its line must be seen even while a
// test records the diagnostics.
TEST(DiagnosticsDeathTest, AFailedAssertionReachesTheStandardErrorStreamWhileRecording)
{
    EXPECT_DEATH(
        {
            RecordedDiagnostics diagnostics;
            HV_ASSERT(1 + 1 == 3);
        },
        "Assertion failed: 1 \\+ 1 == 3, file .*DiagnosticsTest.cpp, line [0-9]+");
}
} // namespace
