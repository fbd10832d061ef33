// Starts the real editor program on the current X display, looks at its
// window and its first frames, closes it and reads what it printed. The one
// test that runs on the shipped sample game: a copy of it in the test's
// working directory, where the program also keeps its user folder.

#include "support/DisplayReport.h"
#include "support/FixtureData.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace
{
using namespace std::chrono_literals;

// The process that owns the window, from its _NET_WM_PID; 0 when unknown.
long WindowPid(Display* display, Window window)
{
    const Atom pidAtom = XInternAtom(display, "_NET_WM_PID", True);
    if (pidAtom == None)
        return 0;
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    long pid = 0;
    if (XGetWindowProperty(display, window, pidAtom, 0, 1, False, XA_CARDINAL, &type, &format, &count, &after,
                           &data) == Success &&
        data)
    {
        if (format == 32 && count == 1)
            pid = *reinterpret_cast<long*>(data);
        XFree(data);
    }
    return pid;
}

// The window of that name that belongs to the process (and that `accept`
// takes, when given): other tests may show editor frames of the same name on
// the display at the same time.
Window FindWindowByName(Display* display, Window window, const std::string& name, long pid,
                        const std::function<bool(Window)>& accept = {})
{
    char* windowName = nullptr;
    if (XFetchName(display, window, &windowName) && windowName)
    {
        const bool match =
            name == windowName && WindowPid(display, window) == pid && (!accept || accept(window));
        XFree(windowName);
        if (match)
            return window;
    }
    Window root = 0, parent = 0;
    Window* children = nullptr;
    unsigned int count = 0;
    Window found = 0;
    if (XQueryTree(display, window, &root, &parent, &children, &count))
    {
        for (unsigned int i = 0; i < count && !found; ++i)
            found = FindWindowByName(display, children[i], name, pid, accept);
        if (children)
            XFree(children);
    }
    return found;
}

// The longest the program is waited for: it runs in a process of its own,
// whose frames this test cannot count, and a sanitized build on a busy
// machine starts and answers many times slower than a plain one. Only a
// failing wait takes this long.
constexpr std::chrono::milliseconds kProcessPatience = 120s;

// Walking the display's windows is not free: the program is looked at about
// twenty times a second.
bool WaitFor(const std::function<bool()>& predicate, std::chrono::milliseconds limit)
{
    return PollUntil(predicate, limit, 50ms);
}

// Starts the editor program in the working directory, everything it prints
// going to the log; the child's process id, or -1.
pid_t StartEditor(const std::filesystem::path& log)
{
    const pid_t pid = fork();
    if (pid == 0)
    {
        const int fd = open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        dup2(fd, STDERR_FILENO);
        dup2(fd, STDOUT_FILENO);
        setenv("GDK_BACKEND", "x11", 1);
        execl(HV_EDITOR_BINARY, HV_EDITOR_BINARY, static_cast<char*>(nullptr));
        _exit(127);
    }
    return pid;
}

// The positions of the lines in order; npos for a missing one.
std::vector<size_t> LinePositions(const std::string& text, const std::vector<std::string>& lines)
{
    std::vector<size_t> positions;
    for (const std::string& line : lines)
        positions.push_back(text.find(line + "\n"));
    return positions;
}
} // namespace

TEST(EditorProcess, StartsDrawsTheEngineFrameAndShutsDownInOrder)
{
    Display* display = XOpenDisplay(nullptr);
    ASSERT_NE(display, nullptr)
        << "the editor tests need an X display (run them through scripts/with-display.sh)";
    // Windows of other tests come and go while the tree is walked: a window
    // gone meanwhile is an X error, which must not end this process; the
    // failed call's result says enough.
    XSetErrorHandler([](Display*, XErrorEvent*) { return 0; });

    FixtureData::InstallShippedGame();
    FixtureData::InstallEditorFiles();
    const std::filesystem::path log = std::filesystem::absolute("editor.log");
    const pid_t pid = StartEditor(log);
    ASSERT_GE(pid, 0);

    const Window root = DefaultRootWindow(display);
    Window frame = 0;
    EXPECT_TRUE(WaitFor([&] { return (frame = FindWindowByName(display, root, "HV Editor", pid)) != 0; },
                        kProcessPatience));

    if (frame)
    {
        // The canvas takes the left three quarters; once the engine has drawn
        // its first frame there, its pixels are the engine's dark-blue clear
        // colour.
        unsigned long pixel = 0;
        const bool drawn = WaitFor(
            [&]
            {
                // Reading a window that is not shown yet is an X error.
                XWindowAttributes shown;
                if (!XGetWindowAttributes(display, frame, &shown) || shown.map_state != IsViewable)
                    return false;
                XImage* image = XGetImage(display, frame, 300, 300, 1, 1, AllPlanes, ZPixmap);
                if (!image)
                    return false;
                pixel = XGetPixel(image, 0, 0);
                XDestroyImage(image);
                const unsigned long blue = pixel & 0xFF;
                return ((pixel >> 16) & 0xFF) == 0 && ((pixel >> 8) & 0xFF) == 0 && blue >= 127 &&
                       blue <= 128;
            },
            kProcessPatience);
        EXPECT_TRUE(drawn) << std::hex << pixel;

        XWindowAttributes attributes;
        ASSERT_TRUE(XGetWindowAttributes(display, frame, &attributes));
        EXPECT_EQ(attributes.width, 1000);
        EXPECT_EQ(attributes.height, 750);
        int x = 0, y = 0;
        Window child = 0;
        XTranslateCoordinates(display, frame, root, 0, 0, &x, &y, &child);
        EXPECT_EQ(x, 50);
        EXPECT_EQ(y, 50);
    }

    kill(pid, SIGTERM);
    int status = 0;
    EXPECT_TRUE(WaitFor([&] { return waitpid(pid, &status, WNOHANG) == pid; }, kProcessPatience));
    EXPECT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    XCloseDisplay(display);

    const std::string text = ReadWholeFile(log);
    const std::vector<std::string> startup = {"CSingletonCleaner::CSingletonCleaner()",
                                              "CGame::CGame()",
                                              "CGameOptions::CGameOptions()",
                                              "CConsole::CConsole()",
                                              "CDrawableManager::CDrawableManager()",
                                              "CLogic::CLogic()",
                                              "CDropManager::CDropManager()",
                                              "CEditor::CEditor()",
                                              "CSingletonCleaner::~CSingletonCleaner()",
                                              "CGame::Cleanup()"};
    const std::vector<size_t> positions = LinePositions(text, startup);
    for (size_t i = 0; i < positions.size(); ++i)
    {
        EXPECT_NE(positions[i], std::string::npos) << startup[i] << " missing from:\n" << text;
        if (i > 0 && positions[i] != std::string::npos && positions[i - 1] != std::string::npos)
        {
            EXPECT_LT(positions[i - 1], positions[i])
                << startup[i - 1] << " should come before " << startup[i];
        }
    }
    // The engine object was created first, so it is cleaned up last.
    const size_t lastCleanup = text.rfind("::Cleanup()\n");
    EXPECT_EQ(lastCleanup, text.rfind("CGame::Cleanup()\n") + std::string("CGame").size());
    EXPECT_TRUE(std::filesystem::is_directory("user")) << "the user folder goes into the working directory";
}

namespace
{
// The editor program started in the working directory on the fixture game,
// its output in a log, driven by the keys a user presses and by the
// termination request a desktop's log-out sends.
class CEditorProcess
{
public:
    CEditorProcess()
    {
        mDisplay = XOpenDisplay(nullptr);
        if (!mDisplay)
        {
            ADD_FAILURE() << "the editor tests need an X display (run them through scripts/with-display.sh)";
            return;
        }
        XSetErrorHandler([](Display*, XErrorEvent*) { return 0; });
        FixtureData::InstallGame();
        FixtureData::InstallEditorFiles();
        mPid = StartEditor(mLog);
        EXPECT_GT(mPid, 0);
    }

    ~CEditorProcess()
    {
        // A process that hung is not left behind.
        if (mPid > 0 && !mExited)
        {
            kill(mPid, SIGKILL);
            waitpid(mPid, nullptr, 0);
        }
        if (mDisplay)
            XCloseDisplay(mDisplay);
    }
    CEditorProcess(const CEditorProcess&) = delete;
    CEditorProcess& operator=(const CEditorProcess&) = delete;

    // The program's shown window of that title other than `other`; 0 when
    // none shows within the time.
    Window WaitForWindow(const std::string& title, Window other = 0)
    {
        Window found = 0;
        WaitFor(
            [&]
            {
                found = ShownWindow(title, other);
                return found != 0;
            },
            kProcessPatience);
        return found;
    }

    bool IsShown(Window window)
    {
        XWindowAttributes attributes;
        return XGetWindowAttributes(mDisplay, window, &attributes) && attributes.map_state == IsViewable;
    }
    // Whether the window is gone from the screen within the time.
    bool WaitUntilHidden(Window window)
    {
        return WaitFor([&] { return !IsShown(window); }, kProcessPatience);
    }

    // Presses the keys together and lets them go, in the window, as the
    // keyboard does once the window has the focus. The keys go wherever the
    // display has the focus when it takes them: they are pressed once it
    // reports the focus in the window, and not at all (failing the test)
    // when it never does.
    void PressKeys(Window window, std::initializer_list<KeySym> keys)
    {
        XSetInputFocus(mDisplay, window, RevertToPointerRoot, CurrentTime);
        if (!AwaitDisplay([&] { return FocusedWindow() == window; }))
        {
            ADD_FAILURE() << "the display never gave window " << window << " the keyboard focus";
            return;
        }
        for (const KeySym key : keys)
            XTestFakeKeyEvent(mDisplay, XKeysymToKeycode(mDisplay, key), True, CurrentTime);
        for (auto key = std::rbegin(keys); key != std::rend(keys); ++key)
            XTestFakeKeyEvent(mDisplay, XKeysymToKeycode(mDisplay, *key), False, CurrentTime);
        XSync(mDisplay, False);
    }

    void Terminate() { kill(mPid, SIGTERM); }

    // Whether the program ended within the time; its status then.
    bool WaitForExit(int& status)
    {
        mExited = WaitFor([&] { return waitpid(mPid, &status, WNOHANG) == mPid; }, kProcessPatience);
        return mExited;
    }
    bool IsRunning() const { return !mExited && kill(mPid, 0) == 0; }

    std::string Log() const { return ReadWholeFile(mLog); }

private:
    Window FocusedWindow()
    {
        Window focus = 0;
        int revert = 0;
        XGetInputFocus(mDisplay, &focus, &revert);
        return focus;
    }
    Window ShownWindow(const std::string& title, Window other)
    {
        return FindWindowByName(mDisplay, DefaultRootWindow(mDisplay), title, mPid,
                                [&](Window window) { return window != other && IsShown(window); });
    }

    Display* mDisplay = nullptr;
    pid_t mPid = -1;
    bool mExited = false;
    const std::filesystem::path mLog = std::filesystem::absolute("editor.log");
};

// Where the termination request comes, and how its question is answered.
struct TerminateUnderDialogCase
{
    const char* name;
    enum Dialog
    {
        ResizeWarning,
        MapSize,
        NewsSaveQuestion
    } dialog;
    KeySym answer; // to the close's save question: n (No, with Alt) or Escape (Cancel)
};

void PrintTo(const TerminateUnderDialogCase& c, std::ostream* out)
{
    *out << c.name;
}

class EditorProcessTerminateTest : public testing::TestWithParam<TerminateUnderDialogCase>
{
};
} // namespace

// A desktop's log-out (SIGTERM) while a modal dialog is up: the dialog ends
// as cancelled and the close asks once; No ends the program cleanly, Cancel
// leaves it running and a later request closes it. Before, the frame went
// under the dialog: its command went on in a frame that was gone (a crash),
// or the dialog's modal loop ran on for a dialog that was gone (every window
// gone, the process left, deaf to another SIGTERM).
TEST_P(EditorProcessTerminateTest, TheDialogEndsAndTheCloseAsksOnce)
{
    const TerminateUnderDialogCase& c = GetParam();
    CEditorProcess editor;
    const Window frame = editor.WaitForWindow("HV Editor");
    ASSERT_NE(frame, 0u);
    // A new map; for the save question, resized, so it has unsaved changes.
    editor.PressKeys(frame, {XK_Control_L, XK_n});
    Window size = editor.WaitForWindow("Map size");
    ASSERT_NE(size, 0u);
    editor.PressKeys(size, {XK_Return});
    ASSERT_TRUE(editor.WaitUntilHidden(size));
    if (c.dialog == TerminateUnderDialogCase::NewsSaveQuestion)
    {
        editor.PressKeys(frame, {XK_Control_L, XK_r});
        const Window warning = editor.WaitForWindow("Warning");
        ASSERT_NE(warning, 0u);
        editor.PressKeys(warning, {XK_Return});
        size = editor.WaitForWindow("Map size");
        ASSERT_NE(size, 0u);
        editor.PressKeys(size, {XK_Return});
        ASSERT_TRUE(editor.WaitUntilHidden(size));
    }

    switch (c.dialog)
    {
    case TerminateUnderDialogCase::ResizeWarning:
        editor.PressKeys(frame, {XK_Control_L, XK_r});
        break;
    case TerminateUnderDialogCase::MapSize:
    case TerminateUnderDialogCase::NewsSaveQuestion:
        editor.PressKeys(frame, {XK_Control_L, XK_n});
        break;
    }
    const char* const title = c.dialog == TerminateUnderDialogCase::ResizeWarning ? "Warning"
                              : c.dialog == TerminateUnderDialogCase::MapSize     ? "Map size"
                                                                                  : "Question";
    const Window dialog = editor.WaitForWindow(title);
    ASSERT_NE(dialog, 0u);

    editor.Terminate();
    Window question = editor.WaitForWindow("Question", dialog);
    ASSERT_NE(question, 0u);
    // The dialog went before the close asked: the program's one request to
    // the display hid it before it showed the question.
    const bool dialogEnded = !editor.IsShown(dialog);
    EXPECT_TRUE(dialogEnded) << "the close asked under the dialog";
    editor.PressKeys(question, c.answer == XK_Escape ? std::initializer_list<KeySym>{XK_Escape}
                                                     : std::initializer_list<KeySym>{XK_Alt_L, c.answer});
    if (!dialogEnded)
    {
        // The dialog left up is answered as the user would, once the frame
        // has gone: OK, or No to New's question.
        ASSERT_TRUE(editor.WaitUntilHidden(question));
        ASSERT_TRUE(editor.WaitUntilHidden(frame));
        editor.PressKeys(dialog, c.dialog == TerminateUnderDialogCase::NewsSaveQuestion
                                     ? std::initializer_list<KeySym>{XK_Alt_L, XK_n}
                                     : std::initializer_list<KeySym>{XK_Return});
    }
    else if (c.answer == XK_Escape)
    {
        // Kept, the editor runs on, and the next request closes it.
        ASSERT_TRUE(editor.WaitUntilHidden(question));
        EXPECT_TRUE(editor.IsRunning());
        EXPECT_NE(editor.WaitForWindow("HV Editor"), 0u);
        editor.Terminate();
        question = editor.WaitForWindow("Question", question);
        ASSERT_NE(question, 0u);
        editor.PressKeys(question, {XK_Alt_L, XK_n});
    }
    int status = 0;
    ASSERT_TRUE(editor.WaitForExit(status)) << "the program did not end:\n" << editor.Log();
    EXPECT_TRUE(WIFEXITED(status)) << "ended by signal " << (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
    EXPECT_EQ(WEXITSTATUS(status), 0);
    const std::string log = editor.Log();
    EXPECT_NE(log.find("CGame::Cleanup()\n"), std::string::npos) << log;
    EXPECT_EQ(log.find("CRITICAL"), std::string::npos) << log;
}

INSTANTIATE_TEST_SUITE_P(
    Dialogs, EditorProcessTerminateTest,
    testing::Values(
        TerminateUnderDialogCase{"ResizeWarningThenNo", TerminateUnderDialogCase::ResizeWarning, XK_n},
        TerminateUnderDialogCase{"MapSizeThenNo", TerminateUnderDialogCase::MapSize, XK_n},
        TerminateUnderDialogCase{"NewsSaveQuestionThenNo", TerminateUnderDialogCase::NewsSaveQuestion, XK_n},
        TerminateUnderDialogCase{"ResizeWarningThenCancelThenNo", TerminateUnderDialogCase::ResizeWarning,
                                 XK_Escape}),
    [](const testing::TestParamInfo<TerminateUnderDialogCase>& info)
    { return std::string(info.param.name); });
