#ifndef CEDITORHARNESS_H
#define CEDITORHARNESS_H

#include "tools/support/CRecordingPrompts.h"

#include <wx/gdicmn.h>
#include <wx/string.h>
#include <wx/treebase.h>
#include <wx/weakref.h>

#include <functional>
#include <ostream>
#include <set>
#include <string>
#include <vector>

class CEditorWnd;
namespace GUI
{
class CGUIObject;
}
class wxMenuItem;
class wxDialog;
class wxTreeCtrl;
class wxWindow;

// The real editor frame inside a test process, under the display the test
// runs on: starts the toolkit, creates the main frame as the program does
// (which starts the engine in its canvas), and drives it through the
// toolkit's own events. Message boxes and file dialogs go to `Prompts()`.
// The working directory gets the fixture game (whose data/ fills the palette)
// and the editor's own files; the canvas paints without the program's frame
// delay, and every paint is one engine step (or a little more) of engine time.
//
// One harness per test: the test program's main owns the singleton cleaner
// and tears the engine down after every test.
class CEditorHarness
{
public:
    // The game the working directory gets: the small fixture game, or the
    // sample game the program ships (a new user's game).
    enum class EGame
    {
        Fixture,
        Shipped
    };

    explicit CEditorHarness(EGame game = EGame::Fixture);
    ~CEditorHarness();
    CEditorHarness(const CEditorHarness&) = delete;
    CEditorHarness& operator=(const CEditorHarness&) = delete;

    // The frame; fails the test when it has been closed.
    CEditorWnd& Frame();
    bool IsFrameOpen() const { return mFrame != nullptr; }
    CRecordingPrompts& Prompts() { return mPrompts; }

    // The engine time of one painted frame: above the engine's step of 25 ms,
    // so that every paint is one engine step or a little more, whatever the
    // wall clock says.
    static constexpr float kFrameTime = 0.03f;
    // The canvas's paints in that much of the game's time.
    static constexpr int FramesIn(float gameSeconds)
    {
        return static_cast<int>(gameSeconds / kFrameTime + 0.5f);
    }
    // Runs the toolkit's event loop (idle, paint, at least one engine step
    // per paint) until the canvas has painted `frames` more times; false when
    // the canvas stops painting (see RunUntil).
    bool RunFrames(int frames);
    // Runs the event loop until the condition holds. The canvas is woken on
    // every check, so frames follow one another as in a busy editor, unless
    // the test lets it rest. False when the condition still fails once the
    // canvas has painted `frames` more times: something the game does in its
    // own time is waited for in the game's steps, which a busy machine only
    // makes slower. False also once the canvas has painted nothing for ten
    // seconds (it rests, or the frame is gone).
    bool RunUntil(const std::function<bool()>& done, int frames);
    // The same for what the toolkit or the display does in their own time (a
    // dialog shown, a process ended) as well as the game: false only once
    // ten seconds of the wall's time have passed and ten of the game's.
    bool RunUntil(const std::function<bool()>& done);
    // Whether the loops above leave the canvas to rest when it would.
    void LetCanvasRest(bool rest) { mLetCanvasRest = rest; }
    int PaintCount() const { return mPaintCount; }
    // Runs the event loop until the window is on screen and the display's
    // report of it has been handled (the toolkit takes a late report of a
    // window's mapping as a show, so a window hidden before it arrives comes
    // back as shown); false on timeout.
    bool RunUntilMapped(wxWindow* window);
    // Runs the event loop until the display reports the top-level window at
    // that size and the toolkit has laid the window out at it: a size asked
    // of the toolkit reaches the display later, and the display's report of
    // a size asked before it would lay the window out at that one again.
    // False on timeout.
    bool RunUntilSized(wxWindow* window, const wxSize& size);

    // Answers the next modal dialog by showing it as the program does: once
    // it is on screen, `onScreen` (if any) gets it, and then its button of
    // that id is clicked as a user's click does.
    void AnswerOnScreen(int buttonId, std::function<void(wxDialog&)> onScreen = {});
    // Clicks the button: the toolkit's button sees the click and reports it
    // as the user's.
    static void ClickButton(wxWindow* button);
    // Asks the top-level window to close as its close box and Alt+F4 do: the
    // toolkit gets the window manager's request to delete it from the X
    // server, in the event loop.
    static void CloseByItsBox(wxWindow* window);

    wxString StatusText() const;

    // Clicks a tool of the XML source window (Apply or Cancel) as a user's
    // click on its toolbar does; the window must have been shown.
    void ClickXmlSourceTool(int id);

    // Opens the map file through File > Open, answering its file dialog; the
    // current map must have no unsaved changes (nothing asks to save it).
    // Fails the test when the status line does not say it loaded.
    void OpenMap(const std::string& path);

    // The menu item with that label (without its accelerator) in the menu of
    // that title; null when there is none.
    wxMenuItem* FindMenuItem(const wxString& menu, const wxString& label) const;
    // Delivers the item's command to the frame as choosing it does.
    void ChooseMenuItem(const wxString& menu, const wxString& label);

    // The item whose tree path (texts from the root down, "/"-joined) is the
    // path; invalid when there is none.
    wxTreeItemId FindTreeItem(wxTreeCtrl* tree, const wxString& path) const;
    // Every item's tree path, depth first, the root first.
    std::vector<wxString> TreePaths(wxTreeCtrl* tree) const;
    // The tree paths of the items the tree highlights, in its order.
    static std::vector<wxString> SelectedTreePaths(const wxTreeCtrl* tree);
    // Makes exactly these items the tree's selection, one after another as a
    // user's click and control-clicks do, each raising its selection events.
    void SelectTreeItems(wxTreeCtrl* tree, const std::vector<wxString>& paths);
    // A left click on the item's label, pressed and released as a user's
    // click: the tree's own handling sees it, and so does the frame.
    void ClickTreeItem(wxTreeCtrl* tree, const wxString& path);

    // Shows a notebook page as clicking its tab does (page-change events).
    void ShowPage(int page);
    // Presses and releases a key (a GDK key value, with GDK modifier masks)
    // in the frame: the toolkit sees it as keyboard input, so menu
    // accelerators fire and the focused control gets its key events. The
    // display's keyboard focus is not involved, so tests on a shared display
    // do not disturb each other.
    void PressKey(unsigned keyValue, unsigned modifiers = 0);
    // The press and the release alone: a key held over frames.
    void KeyDown(unsigned keyValue, unsigned modifiers = 0);
    void KeyUp(unsigned keyValue, unsigned modifiers = 0);
    // The canvas takes the keyboard focus; its keys then reach the engine too.
    void FocusCanvas();
    // Whether the window has the keyboard focus within the frame (whatever
    // window of the display is active).
    bool HasFocusInFrame(wxWindow* window);
    // Sends a mouse event of that type to the canvas.
    void SendCanvasMouse(int eventType, int x = 10, int y = 10);
    // The window's focus event as the toolkit delivers it when the keyboard
    // focus leaves it (false) or comes back (true), whichever window of the
    // display is active.
    static void SendFocus(wxWindow* window, bool gained);
    // A line typed at the engine's console, opened with F11 (and shown)
    // and closed again; the canvas must have the focus. Capitals and
    // symbols are typed with Shift, as a person types them.
    void TypeAtConsole(const std::string& line);
    // One character typed into whatever has the keyboard.
    void TypeCharacter(char c);
    // The line's characters pressed key by key, then Return: at the open
    // console, the line runs.
    void TypeLine(const std::string& line);
    // A left click on the engine widget of that name under the visible
    // screen of that name, where the user sees it in the canvas.
    void ClickWidget(const char* screen, const char* widget);
    // A left click in the middle of the widget, where the user sees it.
    void ClickWidget(const GUI::CGUIObject* widget);
    // A left click at that point of the canvas, the pointer brought there
    // first.
    void ClickCanvasAt(int x, int y);
    // Clicks the open notepad's first caption; the page it then shows must
    // hold that caption's first note.
    void ExpectNotepadShowsItsFirstNote();
    // The names of the widget root's windows that are drawn.
    static std::set<std::string> VisibleScreens();

private:
    // RunUntil's loop: false once at least `leastMs` of the wall's time
    // have passed and the canvas has painted `frames` times, or nothing for
    // ten seconds.
    bool RunEventsUntil(const std::function<bool()>& done, int frames, long leastMs);
    // A key event of that GDK type (press or release) delivered to the frame.
    void SendKey(int type, unsigned keyValue, unsigned modifiers);

    CRecordingPrompts mPrompts;
    wxWeakRef<CEditorWnd> mFrame;
    int mPaintCount = 0;
    unsigned mKeyTime = 0;
    bool mLetCanvasRest = false;
};

// Toolkit strings in test failure messages, as text.
inline void PrintTo(const wxString& text, std::ostream* out)
{
    *out << '"' << text.utf8_string() << '"';
}

#endif
