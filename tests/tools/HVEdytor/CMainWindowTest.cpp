/*
 * Checks the main frame's layout and its menus against fixed expectations. The table of menu
 * entries feeds two tests: one compares it with the labels and accelerators in the menu bar, the
 * other presses each key and looks at which menu event arrives. A new menu item therefore needs a
 * row at its place in the table. Each test builds its own harness, so no frame is shared between
 * them.
 */
#include "CEditorWnd.h"
#include "CSFMLWnd.h"
#include "tools/support/CEditorHarness.h"

#include <gtest/gtest.h>

#include <wx/accel.h>
#include <wx/menu.h>
#include <wx/notebook.h>
#include <wx/statusbr.h>
#include <wx/treectrl.h>

#include <gdk/gdk.h>

#include <map>
#include <memory>
#include <vector>

namespace
{
// Describes one accelerator twice: flags and keyCode are what wxWidgets should report, gdkKey and
// gdkModifiers are what the test presses. An item without one has an empty accelerator text and a
// zero gdkKey.
struct MenuEntry
{
    const char* menu;
    const char* label; // "-" for a separator
    const char* accelerator;
    int flags;
    int keyCode;
    // Shift changes the GDK key but not the wxWidgets code: Ctrl+S uses GDK_KEY_s and Ctrl+Shift+S
    // uses GDK_KEY_S, both with key code 'S'.
    unsigned gdkKey;
    unsigned gdkModifiers;
};

// Rows of one menu must stand in the order the menu shows them, separators included, since they
// are matched by position.
const MenuEntry kMenus[] = {
    {"File", "New", "Ctrl+N", wxACCEL_CTRL, 'N', GDK_KEY_n, GDK_CONTROL_MASK},
    {"File", "Open", "Ctrl+O", wxACCEL_CTRL, 'O', GDK_KEY_o, GDK_CONTROL_MASK},
    {"File", "-", "", 0, 0, 0, 0},
    {"File", "Save", "Ctrl+S", wxACCEL_CTRL, 'S', GDK_KEY_s, GDK_CONTROL_MASK},
    {"File", "Save as...", "Ctrl+Shift+S", wxACCEL_CTRL | wxACCEL_SHIFT, 'S', GDK_KEY_S,
     GDK_CONTROL_MASK | GDK_SHIFT_MASK},
    {"File", "-", "", 0, 0, 0, 0},
    {"File", "Exit", "", 0, 0, 0, 0},
    {"Edit", "Undo", "Ctrl+Z", wxACCEL_CTRL, 'Z', GDK_KEY_z, GDK_CONTROL_MASK},
    {"Edit", "Redo", "Ctrl+Y", wxACCEL_CTRL, 'Y', GDK_KEY_y, GDK_CONTROL_MASK},
    {"Edit", "-", "", 0, 0, 0, 0},
    {"Edit", "Resize map", "Ctrl+R", wxACCEL_CTRL, 'R', GDK_KEY_r, GDK_CONTROL_MASK},
    {"Edit", "-", "", 0, 0, 0, 0},
    {"Edit", "Random Brush Properties", "Ctrl+P", wxACCEL_CTRL, 'P', GDK_KEY_p, GDK_CONTROL_MASK},
    {"Edit", "Run", "F5", wxACCEL_NORMAL, WXK_F5, GDK_KEY_F5, 0},
    {"Edit", "Show XML Source", "F6", wxACCEL_NORMAL, WXK_F6, GDK_KEY_F6, 0},
    {"Other", "Help", "F1", wxACCEL_NORMAL, WXK_F1, GDK_KEY_F1, 0},
    {"Other", "About", "", 0, 0, 0, 0},
};
} // namespace

TEST(CMainWindow, FrameHasItsTitleLayoutAndControls)
{
    CEditorHarness harness;
    CEditorWnd& frame = harness.Frame();

    EXPECT_EQ(frame.GetTitle(), "HV Editor");
    EXPECT_EQ(frame.GetName(), "frame");
    EXPECT_EQ(frame.GetMinSize(), wxSize(1000, 750));

    // Stops the test on a wrong count, because the loop below reads four pages by index.
    ASSERT_EQ(frame.mNotebook->GetPageCount(), 4u);
    const char* const pages[] = {"Tiles", "Doodahs", "Physicals", "Other"};
    for (size_t i = 0; i < 4; ++i)
        EXPECT_EQ(frame.mNotebook->GetPageText(i), pages[i]);
    EXPECT_EQ(frame.mNotebook->GetSelection(), 0);
    EXPECT_TRUE(frame.mNotebook->HasFlag(wxNB_LEFT));
    EXPECT_EQ(frame.mNotebook->GetName(), "notebook");

    // Single choice for tiles and tools; several doodahs or physicals feed
    // the random brush.
    EXPECT_FALSE(frame.tilesTree->HasFlag(wxTR_MULTIPLE));
    EXPECT_TRUE(frame.doodahsTree->HasFlag(wxTR_MULTIPLE));
    EXPECT_TRUE(frame.physicalsTree->HasFlag(wxTR_MULTIPLE));
    EXPECT_FALSE(frame.otherTree->HasFlag(wxTR_MULTIPLE));
    for (wxTreeCtrl* tree : {frame.tilesTree, frame.doodahsTree, frame.physicalsTree, frame.otherTree})
        EXPECT_EQ(tree->GetName(), "treeCtrl");

    EXPECT_EQ(frame.mStatusBar->GetFieldsCount(), 1);
    EXPECT_EQ(frame.mStatusBar->GetName(), "status_line");
    EXPECT_EQ(frame.mCanvas->GetName(), "control");

    // The canvas takes about three quarters of the width, less where the
    // palette needs more for its names (the notebook keeps the width its
    // tabs need), the notebook the rest.
    const int width = frame.GetClientSize().x;
    const int canvasWidth = frame.mCanvas->GetSize().x;
    // The two widths must add up exactly, so nothing else takes room between or beside them. For a
    // client width of 1000, the limits below allow a canvas from 600 to 780.
    EXPECT_EQ(canvasWidth + frame.mNotebook->GetSize().x, width);
    EXPECT_GE(canvasWidth, 0.6 * width);
    EXPECT_LE(canvasWidth, 0.78 * width);
}

TEST(CMainWindow, MenusListTheirItemsWithAccelerators)
{
    CEditorHarness harness;
    wxMenuBar* bar = harness.Frame().mMenuBar;
    ASSERT_EQ(bar->GetMenuCount(), 3u);
    EXPECT_EQ(bar->GetMenuLabelText(0), "File");
    EXPECT_EQ(bar->GetMenuLabelText(1), "Edit");
    EXPECT_EQ(bar->GetMenuLabelText(2), "Other");

    std::map<wxString, std::vector<wxMenuItem*>> items;
    for (size_t i = 0; i < bar->GetMenuCount(); ++i)
        for (wxMenuItem* item : bar->GetMenu(i)->GetMenuItems())
            items[bar->GetMenuLabelText(i)].push_back(item);
    // Counts the rows already used per menu, starting from zero on first access. "Save as..." is
    // the fifth File row and so is compared with the item at index 4.
    std::map<wxString, size_t> next;
    for (const MenuEntry& entry : kMenus)
    {
        const size_t index = next[entry.menu]++;
        // Catches a menu with fewer items than the table before the index is used.
        ASSERT_LT(index, items[entry.menu].size()) << entry.menu << " > " << entry.label;
        wxMenuItem* item = items[entry.menu][index];
        if (std::string(entry.label) == "-")
        {
            EXPECT_TRUE(item->IsSeparator()) << entry.menu << " item " << index;
            continue;
        }
        // The item's full label holds the accelerator after a tab, as in "Save\tCtrl+S"; "Exit"
        // has neither tab nor key.
        const wxString text =
            *entry.accelerator ? wxString(entry.label) + "\t" + entry.accelerator : wxString(entry.label);
        EXPECT_EQ(item->GetItemLabel(), text);
        // GetAccel hands over a new object that the caller must delete, or null when the label
        // names no accelerator.
        std::unique_ptr<wxAcceleratorEntry> accelerator(item->GetAccel());
        if (!*entry.accelerator)
        {
            EXPECT_EQ(accelerator, nullptr) << entry.label;
            continue;
        }
        ASSERT_NE(accelerator, nullptr) << entry.label;
        EXPECT_EQ(accelerator->GetFlags(), entry.flags) << entry.label;
        EXPECT_EQ(accelerator->GetKeyCode(), entry.keyCode) << entry.label;
    }
    // The counters now hold the number of rows per menu, so an item the table does not list makes
    // the list longer than its counter. A whole menu without rows fails too, with a counter of
    // zero.
    for (const auto& [menu, list] : items)
        EXPECT_EQ(list.size(), next[menu]) << menu;
}

TEST(CMainWindow, AcceleratorKeysChooseTheirMenuItems)
{
    CEditorHarness harness;
    CEditorWnd& frame = harness.Frame();
    std::vector<int> chosen;
    frame.Bind(wxEVT_MENU,
               [&chosen](wxCommandEvent& event)
               {
                   // Only notes the id; Skip then lets the search for handlers go on, so the
                   // command itself still runs.
                   chosen.push_back(event.GetId());
                   event.Skip();
               });
    harness.FocusCanvas();
    ASSERT_TRUE(harness.RunFrames(2));

    for (const MenuEntry& entry : kMenus)
    {
        // Separators, "Exit" and "About" have no key to press.
        if (!entry.gdkKey)
            continue;
        // Drops the events of the key before, so that only this key's events are compared.
        chosen.clear();
        harness.PressKey(entry.gdkKey, entry.gdkModifiers);
        harness.RunFrames(1);
        wxMenuItem* item = harness.FindMenuItem(entry.menu, entry.label);
        ASSERT_NE(item, nullptr);
        // Comparing the whole list demands exactly one event. Ctrl+Shift+S would fail if it chose
        // "Save" as well as "Save as...".
        EXPECT_EQ(chosen, std::vector<int>{item->GetId()}) << entry.accelerator;
    }
}
