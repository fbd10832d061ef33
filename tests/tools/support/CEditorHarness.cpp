#include "tools/support/CEditorHarness.h"

#include "CEditorWnd.h"
#include "CGame.h"
#include "CSFMLWnd.h"
#include "CXmlSourceDialog.h"
#include "GUI/CGUIObject.h"
#include "GUI/CNotepad.h"
#include "GUI/CRoot.h"
#include "GUI/CTextArea.h"
#include "PaletteTree.h"
#include "Utils/StringUtils.h"
#include "support/FixtureData.h"
#include "tools/support/DisplayCloseRequest.h"

#include <gtest/gtest.h>

#include <wx/app.h>
#include <wx/dialog.h>
#include <wx/evtloop.h>
#include <wx/log.h>
#include <wx/menu.h>
#include <wx/notebook.h>
#include <wx/statusbr.h>
#include <wx/stopwatch.h>
#include <wx/timer.h>
#include <wx/toolbar.h>
#include <wx/treectrl.h>

#include <gtk/gtk.h>

#include <csignal>
#include <stdexcept>

namespace
{
// Beside the place where the program opens its frame.
const wxPoint kHarnessPosition(1060, 810);

// The program's application object minus the singleton cleaner, which the
// test program owns.
class CTestApp : public wxApp
{
public:
    bool OnInit() override { return true; }

    // Every window a test opens appears where the harness frame does, so a
    // test that looks at the program's own window on the same display never
    // finds one over it (a window at the default position opens at the
    // display's top-left corner).
    int FilterEvent(wxEvent& event) override
    {
        if (event.GetEventType() == wxEVT_CREATE)
        {
            wxWindow* window = static_cast<wxWindowCreateEvent&>(event).GetWindow();
            if (window && window->IsTopLevel())
                window->Move(kHarnessPosition);
        }
        return Event_Skip;
    }
};

void FailOnToolkitAssert(const wxString& file, int line, const wxString& function, const wxString& condition,
                         const wxString& message)
{
    ADD_FAILURE() << "toolkit assertion " << condition.utf8_string() << " in " << function.utf8_string()
                  << " (" << file.utf8_string() << ":" << line << "): " << message.utf8_string();
}

void CollectTreePaths(const wxTreeCtrl* tree, const wxTreeItemId& item, const wxString& parentPath,
                      std::vector<wxString>& paths)
{
    const wxString path =
        parentPath.empty() ? tree->GetItemText(item) : parentPath + "/" + tree->GetItemText(item);
    paths.push_back(path);
    wxTreeItemIdValue cookie;
    for (wxTreeItemId child = tree->GetFirstChild(item, cookie); child.IsOk();
         child = tree->GetNextChild(item, cookie))
        CollectTreePaths(tree, child, path, paths);
}
} // namespace

CEditorHarness::CEditorHarness(EGame game)
{
    // The program reads the palette, its icons and help pages from the
    // working directory: the game and the editor's own files.
    if (game == EGame::Shipped)
        FixtureData::InstallShippedGame();
    else
        FixtureData::InstallGame();
    FixtureData::InstallEditorFiles();

    static int argc = 1;
    static char name[] = "editor_tests";
    static char* argv[] = {name, nullptr};

    IUserPrompts::Install(&mPrompts);
    wxApp::SetInstance(new CTestApp());
    if (!wxEntryStart(argc, argv))
    {
        ADD_FAILURE() << "the toolkit did not start (no display?)";
        return;
    }
    wxSetAssertHandler(FailOnToolkitAssert);
    // Toolkit log messages go to stderr rather than into modal boxes.
    delete wxLog::SetActiveTarget(new wxLogStderr());
    wxTheApp->CallOnInit();

    // The program's title and size, away from the program's own frame.
    CEditorWnd* frame = new CEditorWnd(L"HV Editor", kHarnessPosition, wxSize(1000, 750));
    mFrame = frame;
    // Frames as fast as the test asks for them, not at the program's pace;
    // and since they come faster than the engine's fixed step, every paint is
    // said to take a little more than one step, so each one carries out the
    // input queued before it whatever the wall clock says.
    frame->mCanvas->mFrameDelay = 0;
    CGame::GetSingleton()->SetFrameTimeSource([] { return kFrameTime; });
    frame->mCanvas->Bind(wxEVT_PAINT,
                         [this](wxPaintEvent& event)
                         {
                             ++mPaintCount;
                             event.Skip();
                         });
    frame->Show(true);
    wxTheApp->SetTopWindow(frame);
    EXPECT_TRUE(RunFrames(3)) << "the canvas did not paint";
}

CEditorHarness::~CEditorHarness()
{
    if (wxTheApp)
    {
        if (mFrame)
            mFrame->Destroy();
        RunUntil([] { return wxTopLevelWindows.empty(); });
        wxEntryCleanup();
        // The toolkit's handler of child exits, set when the frame started a
        // game, outlives the application that set it: in the next test's
        // application, which has started no process, it finds nothing to wake
        // and crashes the program as soon as any child (a helper the toolkit
        // starts, say) exits.
        std::signal(SIGCHLD, SIG_DFL);
    }
    IUserPrompts::Install(nullptr);
}

CEditorWnd& CEditorHarness::Frame()
{
    if (!mFrame)
        throw std::runtime_error("the editor frame is closed");
    return *mFrame;
}

bool CEditorHarness::RunFrames(int frames)
{
    const int target = mPaintCount + frames;
    return RunUntil([this, target] { return mPaintCount >= target; }, frames);
}

bool CEditorHarness::RunUntil(const std::function<bool()>& done, int frames)
{
    return RunEventsUntil(done, frames, 0);
}

bool CEditorHarness::RunUntil(const std::function<bool()>& done)
{
    return RunEventsUntil(done, FramesIn(10.0f), 10000);
}

bool CEditorHarness::RunEventsUntil(const std::function<bool()>& done, int frames, long leastMs)
{
    if (done())
        return true;
    // A canvas that painted nothing for this long is not going to: the
    // slowest sanitized frame on a busy machine takes a fraction of it.
    constexpr long kStillMs = 10000;
    wxGUIEventLoop loop;
    wxStopWatch watch;
    wxTimer timer;
    const int firstPaint = mPaintCount;
    int lastPaint = mPaintCount;
    long lastPaintAt = 0;
    bool reached = false;
    timer.Bind(wxEVT_TIMER,
               [&](wxTimerEvent&)
               {
                   if (!mLetCanvasRest && mFrame)
                       mFrame->mCanvas->Wake();
                   const long now = watch.Time();
                   if (mPaintCount != lastPaint)
                   {
                       lastPaint = mPaintCount;
                       lastPaintAt = now;
                   }
                   if (done())
                   {
                       reached = true;
                       loop.Exit();
                   }
                   else if (now >= leastMs &&
                            (mPaintCount - firstPaint >= frames || now - lastPaintAt >= kStillMs))
                   {
                       loop.Exit();
                   }
               });
    timer.Start(5);
    loop.Run();
    timer.Stop();
    return reached;
}

bool CEditorHarness::RunUntilMapped(wxWindow* window)
{
    GtkWidget* widget = static_cast<GtkWidget*>(window->GetHandle());
    if (!RunUntil([widget] { return gtk_widget_get_mapped(widget); }))
        return false;
    // Every report the display owes is queued after a round trip; a few more
    // frames hand them to the toolkit.
    gdk_display_sync(gtk_widget_get_display(widget));
    return RunFrames(2);
}

bool CEditorHarness::RunUntilSized(wxWindow* window, const wxSize& size)
{
    GtkWidget* widget = static_cast<GtkWidget*>(window->GetHandle());
    return RunUntil(
        [window, widget, size]
        {
            // The display's report: the toolkit takes a window's size from
            // the display's notices of it alone.
            GdkWindow* shown = gtk_widget_get_window(widget);
            return shown && gdk_window_get_width(shown) == size.x && gdk_window_get_height(shown) == size.y &&
                   gtk_widget_get_allocated_width(widget) == size.x &&
                   gtk_widget_get_allocated_height(widget) == size.y && window->GetSize() == size;
        });
}

void CEditorHarness::AnswerOnScreen(int buttonId, std::function<void(wxDialog&)> onScreen)
{
    mPrompts.mDialogAnswers.push_back(
        [this, buttonId, onScreen](wxDialog& dialog)
        {
            dialog.CallAfter(
                [this, &dialog, buttonId, onScreen]
                {
                    EXPECT_TRUE(RunUntilMapped(&dialog)) << "the dialog did not show";
                    if (onScreen)
                        onScreen(dialog);
                    wxWindow* button = dialog.FindWindow(buttonId);
                    EXPECT_NE(button, nullptr) << "the dialog has no button " << buttonId;
                    if (button)
                        ClickButton(button);
                    // Never left waiting for a click that did not end it.
                    if (dialog.IsModal())
                    {
                        ADD_FAILURE() << "the button did not end the dialog";
                        dialog.EndModal(wxID_CANCEL);
                    }
                });
            return dialog.ShowModal();
        });
}

void CEditorHarness::ClickButton(wxWindow* button)
{
    gtk_button_clicked(GTK_BUTTON(button->GetHandle()));
}

void CEditorHarness::CloseByItsBox(wxWindow* window)
{
    SendCloseRequest(window);
}

void CEditorHarness::ClickXmlSourceTool(int id)
{
    CXmlSourceDialog* dialog = Frame().mXmlSourceDialog;
    ASSERT_NE(dialog, nullptr) << "the XML source was never shown";
    wxCommandEvent click(wxEVT_TOOL, id);
    click.SetEventObject(dialog->mToolBar);
    dialog->mToolBar->ProcessWindowEvent(click);
}

wxString CEditorHarness::StatusText() const
{
    return mFrame ? mFrame->mStatusBar->GetStatusText(0) : wxString();
}

void CEditorHarness::OpenMap(const std::string& path)
{
    const wxString file = wxString::FromUTF8(path);
    mPrompts.mFileAnswers.push_back(file);
    ChooseMenuItem("File", "Open");
    EXPECT_EQ(StatusText(), "Loaded map: " + file);
}

wxMenuItem* CEditorHarness::FindMenuItem(const wxString& menu, const wxString& label) const
{
    if (!mFrame)
        return nullptr;
    const int menuIndex = mFrame->mMenuBar->FindMenu(menu);
    if (menuIndex == wxNOT_FOUND)
        return nullptr;
    for (wxMenuItem* item : mFrame->mMenuBar->GetMenu(menuIndex)->GetMenuItems())
    {
        if (!item->IsSeparator() && item->GetItemLabelText() == label)
            return item;
    }
    return nullptr;
}

void CEditorHarness::ChooseMenuItem(const wxString& menu, const wxString& label)
{
    wxMenuItem* item = FindMenuItem(menu, label);
    ASSERT_NE(item, nullptr) << "no menu item " << menu.utf8_string() << " > " << label.utf8_string();
    wxCommandEvent event(wxEVT_MENU, item->GetId());
    event.SetEventObject(item->GetMenu());
    Frame().ProcessWindowEvent(event);
}

wxTreeItemId CEditorHarness::FindTreeItem(wxTreeCtrl* tree, const wxString& path) const
{
    return ::FindTreeItem(tree, path);
}

std::vector<wxString> CEditorHarness::SelectedTreePaths(const wxTreeCtrl* tree)
{
    wxArrayTreeItemIds selections;
    tree->GetSelections(selections);
    std::vector<wxString> paths;
    for (size_t i = 0; i < selections.size(); ++i)
        paths.push_back(GetTreeItemPath(selections[i], tree));
    return paths;
}

std::vector<wxString> CEditorHarness::TreePaths(wxTreeCtrl* tree) const
{
    std::vector<wxString> paths;
    if (tree->GetRootItem().IsOk())
        CollectTreePaths(tree, tree->GetRootItem(), wxString(), paths);
    return paths;
}

void CEditorHarness::SelectTreeItems(wxTreeCtrl* tree, const std::vector<wxString>& paths)
{
    tree->UnselectAll();
    for (const wxString& path : paths)
    {
        const wxTreeItemId item = FindTreeItem(tree, path);
        ASSERT_TRUE(item.IsOk()) << "no tree item " << path.utf8_string();
        tree->SelectItem(item, true);
    }
}

void CEditorHarness::ClickTreeItem(wxTreeCtrl* tree, const wxString& path)
{
    const wxTreeItemId item = FindTreeItem(tree, path);
    ASSERT_TRUE(item.IsOk()) << "no tree item " << path.utf8_string();
    tree->EnsureVisible(item);
    wxRect label;
    ASSERT_TRUE(tree->GetBoundingRect(item, label, true)) << "not on screen: " << path.utf8_string();
    const wxPoint at(label.x + label.width / 2, label.y + label.height / 2);
    for (const wxEventType type : {wxEVT_LEFT_DOWN, wxEVT_LEFT_UP})
    {
        wxMouseEvent event(type);
        event.m_x = at.x;
        event.m_y = at.y;
        event.m_leftDown = type == wxEVT_LEFT_DOWN;
        event.SetEventObject(tree);
        event.SetId(tree->GetId());
        tree->ProcessWindowEvent(event);
    }
}

void CEditorHarness::ShowPage(int page)
{
    Frame().mNotebook->SetSelection(page);
}

void CEditorHarness::PressKey(unsigned keyValue, unsigned modifiers)
{
    KeyDown(keyValue, modifiers);
    KeyUp(keyValue, modifiers);
}

void CEditorHarness::KeyDown(unsigned keyValue, unsigned modifiers)
{
    SendKey(GDK_KEY_PRESS, keyValue, modifiers);
}

void CEditorHarness::KeyUp(unsigned keyValue, unsigned modifiers)
{
    SendKey(GDK_KEY_RELEASE, keyValue, modifiers);
}

void CEditorHarness::SendKey(int type, unsigned keyValue, unsigned modifiers)
{
    GtkWidget* widget = static_cast<GtkWidget*>(Frame().GetHandle());
    GdkWindow* window = gtk_widget_get_window(widget);
    ASSERT_NE(window, nullptr) << "the frame has no window";
    GdkDisplay* display = gdk_window_get_display(window);
    GdkDevice* keyboard = gdk_seat_get_keyboard(gdk_display_get_default_seat(display));
    GdkKeymapKey* keys = nullptr;
    gint keyCount = 0;
    gdk_keymap_get_entries_for_keyval(gdk_keymap_get_for_display(display), keyValue, &keys, &keyCount);
    GdkEvent* event = gdk_event_new(static_cast<GdkEventType>(type));
    event->key.window = GDK_WINDOW(g_object_ref(window));
    event->key.send_event = TRUE;
    // The toolkit drops a key event that repeats the time of the one before
    // it.
    event->key.time = ++mKeyTime;
    event->key.state = modifiers;
    event->key.keyval = keyValue;
    event->key.hardware_keycode = keyCount > 0 ? keys[0].keycode : 0;
    event->key.group = keyCount > 0 ? keys[0].group : 0;
    gdk_event_set_device(event, keyboard);
    gtk_main_do_event(event);
    gdk_event_free(event);
    g_free(keys);
}

void CEditorHarness::TypeCharacter(char c)
{
    const unsigned keyValue = gdk_unicode_to_keyval(static_cast<guint32>(static_cast<unsigned char>(c)));
    // A capital or a symbol on the second level of its key is typed with
    // Shift held, as a person types it.
    GdkKeymap* keymap = gdk_keymap_get_for_display(gdk_display_get_default());
    GdkKeymapKey* keys = nullptr;
    gint keyCount = 0;
    const bool shifted = gdk_keymap_get_entries_for_keyval(keymap, keyValue, &keys, &keyCount) &&
                         keyCount > 0 && keys[0].level == 1;
    g_free(keys);
    if (!shifted)
    {
        PressKey(keyValue);
        return;
    }
    KeyDown(GDK_KEY_Shift_L);
    PressKey(keyValue, GDK_SHIFT_MASK);
    KeyUp(GDK_KEY_Shift_L, GDK_SHIFT_MASK);
}

void CEditorHarness::FocusCanvas()
{
    Frame().mCanvas->SetFocus();
}

bool CEditorHarness::HasFocusInFrame(wxWindow* window)
{
    GtkWidget* focus = gtk_window_get_focus(GTK_WINDOW(Frame().GetHandle()));
    GtkWidget* widget = static_cast<GtkWidget*>(window->GetHandle());
    return focus && (focus == widget || gtk_widget_is_ancestor(focus, widget));
}

void CEditorHarness::TypeAtConsole(const std::string& line)
{
    PressKey(GDK_KEY_F11);
    // The console shows before the first letter, as a user sees it open.
    ASSERT_TRUE(RunFrames(1));
    TypeLine(line);
    PressKey(GDK_KEY_F11);
    ASSERT_TRUE(RunFrames(2));
}

void CEditorHarness::TypeLine(const std::string& line)
{
    for (char c : line)
        TypeCharacter(c);
    PressKey(GDK_KEY_Return);
}

void CEditorHarness::ClickWidget(const char* screen, const char* widget)
{
    GUI::CGUIObject* parent = GUI::CRoot::GetSingleton()->FindObject(screen);
    ASSERT_NE(parent, nullptr) << screen;
    ASSERT_TRUE(parent->mVisible) << screen;
    GUI::CGUIObject* target = parent->FindObject(widget);
    ASSERT_NE(target, nullptr) << widget;
    ClickWidget(target);
}

void CEditorHarness::ClickWidget(const GUI::CGUIObject* target)
{
    ASSERT_NE(target, nullptr);
    ClickCanvasAt(static_cast<int>(target->mPos.x + target->mSize.x / 2.0f),
                  static_cast<int>(target->mPos.y + target->mSize.y / 2.0f));
}

void CEditorHarness::ClickCanvasAt(int x, int y)
{
    SendCanvasMouse(wxEVT_MOTION, x, y);
    ASSERT_TRUE(RunFrames(1));
    SendCanvasMouse(wxEVT_LEFT_DOWN, x, y);
    ASSERT_TRUE(RunFrames(1));
    SendCanvasMouse(wxEVT_LEFT_UP, x, y);
    ASSERT_TRUE(RunFrames(2));
}

void CEditorHarness::ExpectNotepadShowsItsFirstNote()
{
    GUI::CNotepad* notepad = GUI::CNotepad::GetSingleton();
    ASSERT_FALSE(notepad->GetCaptions().empty());
    ASSERT_NO_FATAL_FAILURE(ClickWidget("notepad", "caption-btn0"));
    const std::wstring page = notepad->GetPageContent()->mText;
    EXPECT_NE(page.find(notepad->GetCaptions().front().pages.front()), std::wstring::npos)
        << WStringToUtf8(page);
}

std::set<std::string> CEditorHarness::VisibleScreens()
{
    std::set<std::string> names;
    for (const auto& child : GUI::CRoot::GetSingleton()->GetChildren())
        if (child->mVisible)
            names.insert(child->mName);
    return names;
}

void CEditorHarness::SendCanvasMouse(int eventType, int x, int y)
{
    CSFMLWnd* canvas = Frame().mCanvas;
    wxMouseEvent event(eventType);
    event.m_x = x;
    event.m_y = y;
    event.SetEventObject(canvas);
    event.SetId(canvas->GetId());
    canvas->ProcessWindowEvent(event);
}

void CEditorHarness::SendFocus(wxWindow* window, bool gained)
{
    wxFocusEvent event(gained ? wxEVT_SET_FOCUS : wxEVT_KILL_FOCUS, window->GetId());
    event.SetEventObject(window);
    window->ProcessWindowEvent(event);
}
