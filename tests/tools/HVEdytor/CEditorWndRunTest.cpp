#include "CEditorWnd.h"
#include "Map/CMap.h"
#include "Map/CMapManager.h"
#include "Utils/StringUtils.h"
#include "console/CConsole.h"
#include "support/MapTestSupport.h"
#include "support/RecordedDiagnostics.h"
#include "support/ScopedWorkingDir.h"
#include "support/TempFolder.h"
#include "tools/support/CEditorHarness.h"

#include <gtest/gtest.h>

#include <wx/statusbr.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace
{
std::vector<std::string> Lines(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

// Whether the process still runs: it exists and has not ended (a zombie
// has).
bool IsRunning(int pid)
{
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string text;
    if (!std::getline(stat, text))
        return false;
    const std::string::size_type name = text.rfind(')');
    return name != std::string::npos && name + 2 < text.size() && text[name + 2] != 'Z';
}

// Sets an environment variable for the scope; the old value comes back.
class ScopedEnv
{
public:
    ScopedEnv(const char* name, const char* value) : mName(name)
    {
        if (const char* old = std::getenv(name))
            mOld = old;
        if (value)
            setenv(name, value, 1);
        else
            unsetenv(name);
    }
    ~ScopedEnv()
    {
        if (mOld)
            setenv(mName, mOld->c_str(), 1);
        else
            unsetenv(mName);
    }
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    const char* mName;
    std::optional<std::string> mOld;
};

// The editor with the sample map open, working in a folder of the test's own
// from then on (where Run writes the game's map), with the game stub
// recording its command line there.
class CEditorWndRunTest : public testing::Test
{
protected:
    CEditorWndRunTest()
    {
        mHarness.OpenMap(mTemp.Write("maps/level.xml", ReadWholeFile("data/maps/test.xml")));
        mHarness.Prompts().mPrompts.clear();
        mWork.emplace(mTemp.Path());
    }
    ~CEditorWndRunTest() override
    {
        // A game the test left running goes with it.
        if (mHarness.IsFrameOpen() && mHarness.Frame().IsGameRunning())
            kill(mHarness.Frame().mGamePid, SIGKILL);
        mWork.reset();
    }

    CEditorWnd& Frame() { return mHarness.Frame(); }
    std::string Recorded() const { return mTemp / "argv.txt"; }

    // Runs the game; returns what the editor printed.
    std::string Run()
    {
        RecordedDiagnostics diagnostics;
        mHarness.ChooseMenuItem("Edit", "Run");
        return diagnostics.Text();
    }
    // The command line the stub recorded.
    std::vector<std::string> RecordedArguments()
    {
        EXPECT_TRUE(mHarness.RunUntil([this] { return fs::exists(Recorded()); })) << "the game did not start";
        return Lines(ReadWholeFile(Recorded()));
    }
    // Closes the frame answering No to the question to save; returns what
    // the editor printed.
    std::string CloseWithoutSaving()
    {
        mHarness.Prompts().mMessageAnswers.push_back(wxNO);
        RecordedDiagnostics diagnostics;
        Frame().Close(false);
        const std::string printed = diagnostics.Text();
        EXPECT_TRUE(mHarness.RunUntil([this] { return !mHarness.IsFrameOpen(); }));
        return printed;
    }

    CEditorHarness mHarness;
    TempFolder mTemp;
    std::optional<ScopedWorkingDir> mWork;
    ScopedEnv mRecord{"HV_GAME_STUB_RECORD", (mTemp / "argv.txt").c_str()};
};
} // namespace

TEST_F(CEditorWndRunTest, WithoutAGameExecutableItSaysSo)
{
    ScopedEnv none("HV_GAME_EXECUTABLE", nullptr);
    const std::string printed = Run();
    EXPECT_NE(printed.find(">> ./Halvorn.exe --quick-load-map ./editor_temp_map\n"
                           ">> file not found: ./Halvorn.exe\n"
                           ">> ./Quillmarch.exe --quick-load-map ./editor_temp_map\n"
                           ">> file not found: ./Quillmarch.exe\n"
                           ">> wxExecute(): created process' id = 0\n"),
              std::string::npos)
        << printed;
    const auto& prompts = mHarness.Prompts().mPrompts;
    ASSERT_EQ(prompts.size(), 1u);
    EXPECT_EQ(prompts[0].caption, "Error");
    // The program opens no console window: the cause is in the box too.
    EXPECT_EQ(prompts[0].text,
              "Something went wrong, check console for more info.\n\n"
              "file not found: ./Halvorn.exe\n"
              "file not found: ./Quillmarch.exe\n"
              "HV_GAME_EXECUTABLE is not set; it names the game's executable to run instead");
    EXPECT_EQ(prompts[0].style & (wxOK | wxCENTRE), wxOK | wxCENTRE);
    EXPECT_FALSE(Frame().IsGameRunning());
    EXPECT_EQ(ReadWholeFile("editor_temp_map"), MapTest::Written(*MapTest::Current()));

    // The console the message box points to holds the same report, and how
    // to name another executable (a long line wraps at the console's width).
    std::wstring console;
    for (const std::wstring& line : CConsole::GetSingleton()->GetOutput())
        console += line + L"\n";
    for (const wchar_t* line :
         {L">> ./Halvorn.exe --quick-load-map ./editor_temp_map\n", L">> file not found: ./Halvorn.exe\n",
          L">> file not found: ./Quillmarch.exe\n", L">> wxExecute(): created process' id = 0\n",
          L">> HV_GAME_EXECUTABLE is not set"})
        EXPECT_NE(console.find(line), std::wstring::npos) << WStringToUtf8(line);
}

TEST_F(CEditorWndRunTest, TheFirstGameExecutablePresentRunsOnTheMap)
{
    ScopedEnv none("HV_GAME_EXECUTABLE", nullptr);
    for (const char* name : {"Halvorn.exe", "Quillmarch.exe"})
        fs::copy_file(HV_GAME_STUB, mTemp / name);
    const std::string printed = Run();
    EXPECT_EQ(RecordedArguments(),
              (std::vector<std::string>{"./Halvorn.exe", "--quick-load-map", "./editor_temp_map"}));
    EXPECT_EQ(printed.find("Quillmarch"), std::string::npos) << printed;
    EXPECT_NE(
        printed.find(">> wxExecute(): created process' id = " + std::to_string(Frame().mGamePid) + "\n"),
        std::string::npos)
        << printed;
    EXPECT_TRUE(mHarness.Prompts().mPrompts.empty());
    EXPECT_TRUE(Frame().IsGameRunning());
    const int pid = Frame().mGamePid;
    ASSERT_GT(pid, 0);
    EXPECT_TRUE(IsRunning(pid));

    // Closing kills the game and removes the map written for it.
    EXPECT_NE(CloseWithoutSaving().find("Kill(): 0\n"), std::string::npos);
    EXPECT_TRUE(mHarness.RunUntil([pid] { return !IsRunning(pid); }));
    EXPECT_FALSE(fs::exists("editor_temp_map"));
}

TEST_F(CEditorWndRunTest, OneGameRunsAtATime)
{
    ScopedEnv stub("HV_GAME_EXECUTABLE", HV_GAME_STUB);
    Run();
    EXPECT_EQ(RecordedArguments(),
              (std::vector<std::string>{HV_GAME_STUB, "--quick-load-map", "./editor_temp_map"}));
    const int first = Frame().mGamePid;

    // While it runs, its map is left alone.
    fs::remove(Recorded());
    fs::remove("editor_temp_map");
    Run();
    const auto& prompts = mHarness.Prompts().mPrompts;
    ASSERT_EQ(prompts.size(), 1u);
    EXPECT_EQ(prompts[0].caption, "Message");
    EXPECT_EQ(prompts[0].text, "Close an existing game window first!");
    EXPECT_FALSE(fs::exists("editor_temp_map"));
    EXPECT_FALSE(fs::exists(Recorded()));
    EXPECT_EQ(Frame().mGamePid, first);

    // Once the game has ended, Run starts another.
    kill(first, SIGTERM);
    ASSERT_TRUE(mHarness.RunUntil([this] { return !Frame().IsGameRunning(); }));
    Run();
    EXPECT_EQ(RecordedArguments().size(), 3u);
    EXPECT_NE(Frame().mGamePid, first);
    EXPECT_TRUE(Frame().IsGameRunning());
    EXPECT_EQ(prompts.size(), 1u);
    const int second = Frame().mGamePid;
    CloseWithoutSaving();
    EXPECT_TRUE(mHarness.RunUntil([second] { return !IsRunning(second); }));
}

TEST_F(CEditorWndRunTest, AMapThatCannotBeWrittenStartsNoGame)
{
    ScopedEnv stub("HV_GAME_EXECUTABLE", HV_GAME_STUB);
    // Something else has the name of the game's map.
    fs::create_directories("editor_temp_map/inside");
    Run();
    EXPECT_EQ(mHarness.StatusText(), "Error saving map!");
    const auto& prompts = mHarness.Prompts().mPrompts;
    ASSERT_EQ(prompts.size(), 1u);
    EXPECT_EQ(prompts[0].caption, "Error");
    EXPECT_EQ(prompts[0].text, "Something went wrong, check console for more info.\n\n"
                               "cannot write the game's map ./editor_temp_map");
    EXPECT_FALSE(Frame().IsGameRunning());
    ASSERT_TRUE(mHarness.RunFrames(2));
    EXPECT_FALSE(fs::exists(Recorded()));

    // Not the editor's own: closing leaves it.
    CloseWithoutSaving();
    EXPECT_TRUE(fs::is_directory("editor_temp_map/inside"));
}
