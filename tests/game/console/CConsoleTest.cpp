#include "CLocalizator.h"
#include "IFrameListener.h"
#include "Rendering/CDrawableManager.h"
#include "input/Keys.h"
#include "support/ConsoleTestSupport.h"
#include "support/FixtureData.h"
#include "support/GameWindow.h"
#include "support/RecordedDiagnostics.h"
#include "support/ScopedWorkingDir.h"
#include "support/TempFolder.h"
#include "support/TestImages.h"

#include <gtest/gtest.h>

using namespace ConsoleTest;

namespace
{
class CConsoleTest : public testing::Test
{
protected:
    void SetUp() override
    {
        StartConsole();
        mConsole = CConsole::GetSingleton();
        mGame = CGame::GetSingleton();
        // A little over one fixed step per frame: every Update runs exactly
        // one step for the length of any test here.
        mGame->SetFrameTimeSource([] { return 0.0251f; });
    }

    // Keys take the engine's own road: queued as window events and handed to
    // the key listeners in the next frame step.
    void Press(int code, bool shift = false, bool control = false, bool alt = false)
    {
        System::Event event;
        event.Type = System::Event::KeyPressed;
        event.Key = {code, alt, control, shift};
        mGame->QueueEvent(event);
        mGame->Update();
    }

    void Type(const std::string& keys)
    {
        for (char c : keys)
            Press(c == ' ' ? static_cast<int>(Key::Space) : c == '-' ? static_cast<int>(Key::Dash) : c);
    }

    void Steps(int count)
    {
        for (int i = 0; i < count; ++i)
            mGame->Update();
    }

    // The visible text split into its lines.
    std::vector<std::wstring> VisibleLines() const { return SplitLines(mConsole->GetVisibleText()); }

    CConsole* mConsole = nullptr;
    CGame* mGame = nullptr;
};

struct WrapCase
{
    std::wstring text;
    std::vector<size_t> lengths;
};

// Counts the frame steps it is given; runs only in normal play.
class WorldListener : public IFrameListener
{
public:
    void FrameStarted(float) override { ++mSteps; }
    int mSteps = 0;
};
} // namespace

TEST_F(CConsoleTest, PrintCutsLinesAtSeventyAndAtLineFeeds)
{
    // Lines without a blank, cut where the width ends.
    const WrapCase cases[] = {
        {std::wstring(150, L'x'), {70, 70, 10}},
        {std::wstring(70, L'x'), {70}},
        {std::wstring(140, L'x'), {70, 70}},
        {std::wstring(141, L'x'), {70, 70, 1}},
        {L"one\n\ntwo", {3, 0, 3}},
        {L"ends with a feed\n", {16, 0}},
        {L"", {0}},
        {std::wstring(75, L'y') + L"\nz", {70, 5, 1}},
    };
    for (const WrapCase& c : cases)
    {
        const size_t mark = OutputMark();
        mConsole->Print(c.text);
        std::vector<size_t> lengths;
        std::wstring joined;
        for (const std::wstring& line : OutputSince(mark))
        {
            lengths.push_back(line.size());
            joined += line;
        }
        EXPECT_EQ(lengths, c.lengths) << c.text.size();
        std::wstring withoutFeeds = c.text;
        std::erase(withoutFeeds, L'\n');
        EXPECT_EQ(joined, withoutFeeds);
    }
}

// A line of words breaks between two of them, never inside one; the blank
// at the break ends the first line.
TEST_F(CConsoleTest, PrintBreaksALineOfWordsBetweenWords)
{
    const size_t mark = OutputMark();
    mConsole->Print(
        L"Console ready. Type help for the list of commands, man and a command name for its help.");
    EXPECT_EQ(OutputSince(mark), (std::vector<std::wstring>{
                                     L"Console ready. Type help for the list of commands, man and a command ",
                                     L"name for its help."}));
}

// The blanks at a cut end the line before it only as far as the width: no
// line passes 70 characters, however many blanks stand at the cut, and the
// echo keeps the text whole.
TEST_F(CConsoleTest, BlanksAtACutNeverCarryALinePastSeventy)
{
    const std::wstring x70(70, L'x');
    // Seventeen words of three letters: 67 characters.
    std::wstring words = L"abc";
    for (int word = 1; word < 17; ++word)
        words += L" abc";
    const struct
    {
        const char* what;
        std::wstring text;
        std::vector<std::wstring> lines;
    } cases[] = {
        {"five blanks after a full line", x70 + L"     ", {x70}},
        {"five blanks after a full line, then a word", x70 + L"     end", {x70, L"end"}},
        {"one blank after a full line, then a word", x70 + L" end", {x70, L"end"}},
        {"blanks that start inside the width",
         std::wstring(68, L'x') + L"     end",
         {std::wstring(68, L'x') + L"  ", L"end"}},
        {"a cut inside a word too long, then blanks", std::wstring(140, L'x') + L"   a", {x70, x70, L"a"}},
        {"words, then blanks across the width", words + L"     end", {words + L"   ", L"end"}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        RecordedDiagnostics diagnostics;
        const size_t mark = OutputMark();
        mConsole->Print(c.text);
        const std::vector<std::wstring> lines = OutputSince(mark);
        EXPECT_EQ(lines, c.lines);
        for (const std::wstring& line : lines)
            EXPECT_LE(line.size(), mConsole->GetLineWidth());
        EXPECT_EQ(diagnostics.Text(), WStringToUtf8(c.text) + "\n");
    }
}

TEST_F(CConsoleTest, PrintfFormatsWideAndNarrowStringsAndEchoesToStderr)
{
    RecordedDiagnostics diagnostics;
    const size_t mark = OutputMark();
    const int result = mConsole->Printf(L"%s|%ls|%S|%d|%u|%.2f|%lf", L"wide", L"za\u017c\u00f3\u0142\u0107",
                                        "narrow", -3, 7u, 1.5, 2.25);
    EXPECT_EQ(mConsole->Printf(L""), 0);
    const std::string echoed = diagnostics.Text();
    EXPECT_EQ(result, 24);
    EXPECT_EQ(OutputSince(mark),
              std::vector<std::wstring>{L"wide|za\u017c\u00f3\u0142\u0107|narrow|-3|7|1.50|2.250000"});
    EXPECT_EQ(echoed, "wide|za\xc5\xbc\xc3\xb3\xc5\x82\xc4\x87|narrow|-3|7|1.50|2.250000\n");
}

TEST_F(CConsoleTest, PrintfCutsVeryLongTextInsteadOfLosingIt)
{
    const std::wstring huge(40000, L'q');
    const size_t mark = OutputMark();
    mConsole->Printf(L"%ls", huge.c_str());
    size_t total = 0;
    for (const std::wstring& line : OutputSince(mark))
        total += line.size();
    EXPECT_EQ(total, CConsole::kMaxPrintfLength);
}

TEST(CConsoleWelcome, WelcomeTextIsPrintedAsItStands)
{
    CLocalizator::GetSingleton()->LoadLocale(FixtureData::Install("locale/console-test.xml"));
    StartConsole();
    const std::deque<std::wstring>& output = CConsole::GetSingleton()->GetOutput();
    ASSERT_FALSE(output.empty());
    EXPECT_EQ(output.front(), L"Welcome %s%n%ls at 100%");
}

TEST_F(CConsoleTest, PromptStandsOnTheSixteenthLine)
{
    Steps(1);
    std::vector<std::wstring> lines = VisibleLines();
    ASSERT_EQ(lines.size(), 16u);
    EXPECT_EQ(lines[15].substr(0, 1), L"]");

    for (int i = 0; i < 20; ++i)
        mConsole->Printf(L"line %d", i);
    Steps(1);
    lines = VisibleLines();
    ASSERT_EQ(lines.size(), 16u);
    EXPECT_EQ(lines[0], L"line 5");
    EXPECT_EQ(lines[14], L"line 19");
}

TEST_F(CConsoleTest, LongInputShowsItsLastSixtyEightCharacters)
{
    std::wstring input;
    for (int i = 0; i < 100; ++i)
        input += static_cast<wchar_t>(L'a' + i % 26);
    mConsole->SetInput(input);
    Steps(1);
    std::wstring prompt = VisibleLines().back();
    if (!prompt.empty() && prompt.back() == L'_')
        prompt.pop_back();
    EXPECT_EQ(prompt, L"]" + input.substr(32));
}

TEST_F(CConsoleTest, CursorBlinksInTheSecondHalfOfEachSecond)
{
    // Steps of 0.025 s: the cursor is off for 20 steps, then on for 20.
    std::vector<bool> shown;
    for (int i = 0; i < 80; ++i)
    {
        mConsole->FrameStarted(0.025f);
        shown.push_back(mConsole->GetVisibleText().back() == L'_');
    }
    for (int i : {0, 10, 18, 40, 58})
        EXPECT_FALSE(shown[static_cast<size_t>(i)]) << i;
    for (int i : {20, 30, 38, 60, 78})
        EXPECT_TRUE(shown[static_cast<size_t>(i)]) << i;
}

TEST_F(CConsoleTest, TypedKeysFillTheInputLineOnlyWhileShown)
{
    Type("abc");
    EXPECT_EQ(mConsole->GetInput(), L"");

    Press(Key::F11);
    EXPECT_TRUE(mConsole->IsShown());
    Type("help");
    Press(Key::Space);
    Press(Key::Num1);
    Press(Key::Num1, true);
    Press(Key::Num9, true);
    Press(Key::Num0, true);
    Press(Key::Slash, true);
    Press(Key::Dash, true);
    Press(Key::E, true);
    Press(Key::LBracket);
    Press(Key::LBracket, true);
    Press(Key::Quote, true);
    Press(Key::Multiply);
    Press(Key::F1);
    Press(Key::Left);
    EXPECT_EQ(mConsole->GetInput(), L"help 1!()?_E[*");
    Press(Key::Back);
    Press(Key::Back);
    EXPECT_EQ(mConsole->GetInput(), L"help 1!()?_E");
    // The text is composed at the start of the step that then takes the keys.
    Steps(1);
    std::wstring prompt = VisibleLines().back();
    if (!prompt.empty() && prompt.back() == L'_')
        prompt.pop_back();
    EXPECT_EQ(prompt, L"]help 1!()?_E");
}

// With Control or Alt a key is a shortcut of the program the engine runs in
// (the editor's Ctrl+S saves, Ctrl+Z undoes): it types nothing.
TEST_F(CConsoleTest, KeysHeldWithControlOrAltTypeNothing)
{
    Press(Key::F11);
    Type("ab");
    Press(Key::S, false, true);
    Press(Key::Z, false, true);
    Press(Key::S, true, true);
    Press(Key::Num1, false, true);
    Press(Key::X, false, false, true);
    Press(Key::Space, false, false, true);
    EXPECT_EQ(mConsole->GetInput(), L"ab");
    Type("c");
    EXPECT_EQ(mConsole->GetInput(), L"abc");
}

TEST_F(CConsoleTest, ReturnPrintsRunsAndRemembersTheLine)
{
    Press(Key::F11);
    Type("man exec");
    size_t mark = OutputMark();
    RecordedDiagnostics diagnostics;
    Press(Key::Return);
    const std::string echoed = diagnostics.Text();
    std::vector<std::wstring> out = OutputSince(mark);
    ASSERT_GE(out.size(), 1u);
    EXPECT_EQ(out[0], L"]man exec");
    EXPECT_EQ(echoed.rfind("]man exec\n", 0), 0u);
    EXPECT_EQ(mConsole->GetInput(), L"");
    EXPECT_EQ(mConsole->GetHistory(), std::deque<std::wstring>{L"man exec"});

    mark = OutputMark();
    Type("test-record typed");
    Press(Key::Return);
    Press(Key::Return);
    Press(Key::Return);
    EXPECT_EQ(RecordedWords(), std::vector<std::wstring>{L"typed"});
    EXPECT_EQ(OutputSince(mark), (std::vector<std::wstring>{L"]test-record typed", L"]", L"]"}));
    EXPECT_EQ(mConsole->GetHistory(), (std::deque<std::wstring>{L"man exec", L"test-record typed", L""}));
}

TEST_F(CConsoleTest, HistoryCollapsesRepeatsKeepsTenAndWalksBothWays)
{
    for (const wchar_t* line : {L"a", L"b", L"b", L"c"})
        mConsole->AddToHistory(line);
    EXPECT_EQ(mConsole->GetHistory(), (std::deque<std::wstring>{L"a", L"b", L"c"}));

    Press(Key::F11);
    std::vector<std::wstring> seen;
    for (int key : {Key::Up, Key::Up, Key::Up, Key::Up, Key::Down, Key::Down, Key::Down})
    {
        Press(key);
        seen.push_back(mConsole->GetInput());
    }
    EXPECT_EQ(seen, (std::vector<std::wstring>{L"c", L"b", L"a", L"a", L"b", L"c", L"c"}));

    for (int i = 0; i < 11; ++i)
        mConsole->AddToHistory(L"line " + std::to_wstring(i));
    ASSERT_EQ(mConsole->GetHistory().size(), 10u);
    EXPECT_EQ(mConsole->GetHistory().front(), L"line 1");
    EXPECT_EQ(mConsole->GetHistory().back(), L"line 10");
}

TEST_F(CConsoleTest, TabCompletesCommandNames)
{
    // "play-music" and "play-sound" are the general table's.
    static const CommandEntry play[] = {
        {L"play-cutscene", "$MAN_PLAY_CUTSCENE", &RecordCall},
        {nullptr, nullptr, nullptr},
    };
    ConsoleTest::RegisterTestCommands(play);
    Press(Key::F11);

    size_t mark = OutputMark();
    Type("pl");
    Press(Key::Tab);
    EXPECT_EQ(mConsole->GetInput(), L"play-");
    EXPECT_EQ(OutputSince(mark), std::vector<std::wstring>{L"play-music play-sound play-cutscene "});

    struct Case
    {
        const wchar_t* input;
        const wchar_t* completed;
    };
    const Case cases[] = {
        {L"man exe", L"man exec "},
        {L"help play-m", L"help play-music "},
        {L"  dela  ", L"delay "},
        {L"zzz", L"zzz"},
        {L"   ", L""},
        {L"man ", L"man "},
        {L"help  ", L"help "},
        {L"play-sound", L"play-sound "},
    };
    for (const Case& c : cases)
    {
        mConsole->SetInput(c.input);
        mark = OutputMark();
        Press(Key::Tab);
        EXPECT_EQ(mConsole->GetInput(), c.completed) << WStringToUtf8(c.input);
    }
}

TEST_F(CConsoleTest, FunctionKeysRunTheirScriptsOpenOrClosed)
{
    FixtureData::InstallGame();
    size_t mark = OutputMark();
    Press(Key::F5);
    std::vector<std::wstring> out = OutputSince(mark);
    ASSERT_FALSE(out.empty());
    EXPECT_EQ(out[0], L"Printing commands:");

    const std::filesystem::path old = std::filesystem::current_path();
    TempFolder empty;
    std::filesystem::current_path(empty.Path());
    Press(Key::F11);
    mark = OutputMark();
    for (int key : {Key::F5, Key::F6, Key::F7, Key::F8})
        Press(key);
    std::filesystem::current_path(old);
    EXPECT_EQ(OutputSince(mark),
              (std::vector<std::wstring>{L"File not found. (F5)", L"File not found. (F6)",
                                         L"File not found. (F7)", L"File not found. (F8)"}));
    EXPECT_EQ(mConsole->GetInput(), L"");
}

TEST_F(CConsoleTest, SlidesOpenAndClosedAndStopsTheWorldWhileDown)
{
    WorldListener world;
    mGame->AddFrameListener(&world);
    Steps(1);
    EXPECT_FLOAT_EQ(mConsole->GetBackgroundY(), -300.0f);
    EXPECT_FLOAT_EQ(mConsole->GetBackgroundWidth(), 800.0f);
    EXPECT_FLOAT_EQ(mConsole->GetBackgroundHeight(), 300.0f);
    EXPECT_EQ(mConsole->GetCharSize(), 18u);

    // 800 x 600: a 300-pixel background moves 22.5 pixels a step.
    Press(Key::F11);
    EXPECT_FLOAT_EQ(mConsole->GetBackgroundY(), -300.0f);
    Steps(1);
    EXPECT_FLOAT_EQ(mConsole->GetBackgroundY(), -300.0f + 22.5f);
    Steps(12);
    EXPECT_FALSE(mGame->mConsoleOpen);
    EXPECT_LT(mConsole->GetBackgroundY(), 0.0f);
    const int stepsBeforeOpen = world.mSteps;
    Steps(1);
    EXPECT_TRUE(mGame->mConsoleOpen);
    EXPECT_FLOAT_EQ(mConsole->GetBackgroundY(), 0.0f);
    EXPECT_EQ(mGame->GetRunState(), CGame::RunConsoleOpen);
    Steps(5);
    EXPECT_EQ(world.mSteps, stepsBeforeOpen + 1);

    // Closing: the flag stays until the background is fully up.
    Press(Key::F11);
    EXPECT_TRUE(mGame->mConsoleOpen);
    Steps(13);
    EXPECT_TRUE(mGame->mConsoleOpen);
    Steps(1);
    EXPECT_FALSE(mGame->mConsoleOpen);
    EXPECT_FLOAT_EQ(mConsole->GetBackgroundY(), -300.0f);
    mGame->RemoveFrameListener(&world);
}

TEST(CConsoleCharSize, FollowsTheSmallerScaleOfTheWindow)
{
    EXPECT_EQ(CConsole::CharSizeFor(800, 600), 18u);
    EXPECT_EQ(CConsole::CharSizeFor(1024, 768), 23u);
    EXPECT_EQ(CConsole::CharSizeFor(1280, 1024), 28u);
    EXPECT_EQ(CConsole::CharSizeFor(1600, 600), 18u);
    EXPECT_EQ(CConsole::CharSizeFor(0, 0), 0u);
}

TEST(CConsoleHistoryFile, RoundTripSkipsEmptyLinesAndKeepsTheLastTen)
{
    std::string text = "first\n\nfirst\n";
    for (int i = 0; i < 11; ++i)
        text += "cmd " + std::to_string(i) + "\n";
    text += "cmd 10\n";
    const std::string path = UserFolder() / "last_commands.console";
    WriteFile(path, text);
    StartConsole();
    CConsole* console = CConsole::GetSingleton();
    EXPECT_EQ(console->GetHistoryPath(), path);
    ASSERT_EQ(console->GetHistory().size(), 10u);
    EXPECT_EQ(console->GetHistory().front(), L"cmd 1");
    EXPECT_EQ(console->GetHistory().back(), L"cmd 10");

    console->AddToHistory(L"");
    console->AddToHistory(L"echo caf\u00e9");
    console->Cleanup();
    std::string expected;
    for (int i = 3; i < 11; ++i)
        expected += "cmd " + std::to_string(i) + "\n";
    // A character is written as UTF-8, as every wide text leaves the engine.
    expected += "\necho caf\xC3\xA9\n";
    EXPECT_EQ(ReadFile(path), expected);
}

TEST(CConsoleHistoryFile, MissingUserFolderIsReportedThenCreatedOnSave)
{
    const std::string folder = UserFolder() / "not/there/yet";
    PrepareOptions(folder);
    RecordedDiagnostics diagnostics;
    CConsole* console = CConsole::GetSingleton();
    const std::string err = diagnostics.Take();
    EXPECT_NE(
        err.find("CConsole: unable to load m_LastCommands from file `" + folder + "/last_commands.console'"),
        std::string::npos);
    EXPECT_TRUE(console->GetHistory().empty());

    console->AddToHistory(L"exec startup");
    console->Cleanup();
    EXPECT_EQ(ReadFile(folder + "/last_commands.console"), "exec startup\n");

    // A user folder that is a file: reported, nothing thrown.
    WriteFile(UserFolder() / "plain-file", "x");
    CGameOptions::GetSingleton()->SetUserFolder(UserFolder() / "plain-file");
    diagnostics.Take();
    console->Cleanup();
    EXPECT_NE(diagnostics.Text().find("Console: unable to save m_LastCommands to file `"), std::string::npos);
}

namespace
{
// The game's canvas under the console: a colour found neither in the
// background image nor in the text.
const sf::Color kCanvas(40, 160, 60);

// The console over a real window of the video size, driven through the
// engine's own frame steps and key events.
class CConsoleDrawing : public FixtureGameTest
{
protected:
    CConsoleDrawing() : mWindow(800, 600) {}

    void Start()
    {
        StartConsole();
        mConsole = CConsole::GetSingleton();
        mGame = CGame::GetSingleton();
        mGame->SetFrameTimeSource([] { return 0.0251f; });
    }

    void PressF11()
    {
        System::Event event;
        event.Type = System::Event::KeyPressed;
        event.Key = {Key::F11, false, false, false};
        mGame->QueueEvent(event);
        mGame->Update();
    }

    // Frame steps until the console has come to rest open or closed; false
    // when it has not after far more steps than a slide takes.
    bool StepUntilOpen(bool open)
    {
        for (int i = 0; i < 100; ++i)
        {
            if (mGame->mConsoleOpen == open && mConsole->GetBackgroundY() == (open ? 0.0f : -300.0f))
                return true;
            mGame->Update();
        }
        return false;
    }

    sf::Image Render()
    {
        mWindow.Clear(kCanvas);
        CDrawableManager::GetSingleton()->DrawAll(&mWindow.Window());
        return mWindow.Capture();
    }

    static bool IsText(const sf::Color& c) { return c.r < 40 && c.g < 40 && c.b < 40; }

    // Pixels of the rows [top, bottom) that are the canvas, and that are text.
    struct RowCount
    {
        int canvas = 0;
        int text = 0;
    };
    static RowCount CountRows(const sf::Image& image, unsigned top, unsigned bottom)
    {
        RowCount count;
        for (unsigned y = top; y < bottom; ++y)
            for (unsigned x = 0; x < image.getSize().x; ++x)
            {
                const sf::Color c = image.getPixel(x, y);
                count.canvas += c == kCanvas;
                count.text += IsText(c);
            }
        return count;
    }

    GameWindow mWindow;
    CConsole* mConsole = nullptr;
    CGame* mGame = nullptr;
};
} // namespace

TEST_F(CConsoleDrawing, CoversTheTopHalfWhenOpenWithBlackTextAndNothingWhenClosed)
{
    CLocalizator::GetSingleton()->LoadLocale("data/locale/en/fonts.xml");
    RecordedDiagnostics diagnostics;
    Start();
    EXPECT_EQ(diagnostics.Text().find("Unable to load"), std::string::npos);
    mConsole->Printf(L"ABCDEFGHIJKLMNOPQRSTUVWXYZ");

    // Closed, from creation on: not a pixel of the console in the window, the
    // prompt included.
    EXPECT_EQ(TestImages::PaintedBounds(Render(), kCanvas), sf::IntRect());
    mGame->Update();
    EXPECT_EQ(TestImages::PaintedBounds(Render(), kCanvas), sf::IntRect());

    // Halfway down, the visible band is the bottom of the background.
    PressF11();
    for (int i = 0; i < 5; ++i)
        mGame->Update();
    const float y = mConsole->GetBackgroundY();
    ASSERT_GT(y, -250.0f);
    ASSERT_LT(y, -50.0f);
    sf::Image image = Render();
    const unsigned band = static_cast<unsigned>(300.0f + y);
    EXPECT_EQ(CountRows(image, 0, band - 1).canvas, 0);
    EXPECT_EQ(CountRows(image, band + 1, 600).canvas, 800 * static_cast<int>(600 - band - 1));

    // Fully open: the top half is covered, the lower half untouched, and the
    // text is drawn on the background: the printed line near the top and the
    // prompt on the sixteenth line, above the background's lower edge.
    ASSERT_TRUE(StepUntilOpen(true));
    image = Render();
    const RowCount top = CountRows(image, 0, 300);
    EXPECT_EQ(top.canvas, 0);
    EXPECT_EQ(CountRows(image, 300, 600).canvas, 800 * 300);
    EXPECT_GT(CountRows(image, 0, 3 * 18).text, 100);
    const RowCount prompt = CountRows(image, 15 * 18, 16 * 18);
    EXPECT_GT(prompt.text, 5);
    EXPECT_EQ(CountRows(image, 300, 600).text, 0);

    // Typed characters show on the prompt line from the next step on (keys
    // are handed out after the frame listeners).
    System::Event event;
    event.Type = System::Event::KeyPressed;
    event.Key = {Key::M, false, false, false};
    for (int i = 0; i < 10; ++i)
        mGame->QueueEvent(event);
    mGame->Update();
    mGame->Update();
    ASSERT_EQ(mConsole->GetInput(), L"mmmmmmmmmm");
    EXPECT_GT(CountRows(Render(), 15 * 18, 16 * 18).text, prompt.text + 50);

    // Closed again: the window is the canvas alone.
    PressF11();
    ASSERT_TRUE(StepUntilOpen(false));
    EXPECT_EQ(TestImages::PaintedBounds(Render(), kCanvas), sf::IntRect());

    // Cleanup takes both drawables out of their layers, once.
    mConsole->Cleanup();
    mConsole->Cleanup();
    EXPECT_TRUE(CDrawableManager::GetSingleton()->GetLayer(CConsole::kBackgroundZ).empty());
    EXPECT_TRUE(CDrawableManager::GetSingleton()->GetLayer(CConsole::kTextZ).empty());
    PressF11();
    EXPECT_TRUE(StepUntilOpen(true));
    EXPECT_EQ(TestImages::PaintedBounds(Render(), kCanvas), sf::IntRect());
}

TEST_F(CConsoleDrawing, MissingImageAndFontAreReportedAndTheConsoleWorksOn)
{
    TempFolder empty;
    ScopedWorkingDir inEmpty(empty.Path());
    RecordedDiagnostics diagnostics;
    Start();
    const std::string err = diagnostics.Text();
    EXPECT_NE(err.find("error: CConsole::CConsole(): Unable to load backgroundImage, continuing anyway\n"),
              std::string::npos);
    EXPECT_NE(err.find("error: CConsole::CConsole(): Unable to load font, continuing anyway\n"),
              std::string::npos);

    PressF11();
    ASSERT_TRUE(StepUntilOpen(true));
    mConsole->Printf(L"still here");
    mGame->Update();
    EXPECT_NE(mConsole->GetVisibleText().find(L"still here"), std::wstring::npos);
    EXPECT_EQ(TestImages::PaintedBounds(Render(), kCanvas), sf::IntRect());
}
