// Starts the real editor program on the current X display, looks at its
// window and its first frames, closes it and reads what it printed. The one
// test that runs on the shipped sample game: a copy of it in the test's
// working directory, where the program also keeps its user folder.

#include "support/FixtureData.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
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

// The window of that name that belongs to the process: other tests may show
// editor frames of the same name on the display at the same time.
Window FindWindowByName(Display* display, Window window, const std::string& name, long pid)
{
    char* windowName = nullptr;
    if (XFetchName(display, window, &windowName) && windowName)
    {
        const bool match = name == windowName && WindowPid(display, window) == pid;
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
            found = FindWindowByName(display, children[i], name, pid);
        if (children)
            XFree(children);
    }
    return found;
}

template <typename Predicate>
bool WaitFor(Predicate predicate, std::chrono::milliseconds limit)
{
    const auto end = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < end)
    {
        if (predicate())
            return true;
        std::this_thread::sleep_for(50ms);
    }
    return predicate();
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
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0)
    {
        const int fd = open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        dup2(fd, STDERR_FILENO);
        dup2(fd, STDOUT_FILENO);
        setenv("GDK_BACKEND", "x11", 1);
        execl(HV_EDITOR_BINARY, HV_EDITOR_BINARY, static_cast<char*>(nullptr));
        _exit(127);
    }

    const Window root = DefaultRootWindow(display);
    Window frame = 0;
    EXPECT_TRUE(
        WaitFor([&] { return (frame = FindWindowByName(display, root, "HV Editor", pid)) != 0; }, 30s));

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
            30s);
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
    EXPECT_TRUE(WaitFor([&] { return waitpid(pid, &status, WNOHANG) == pid; }, 30s));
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
