/*
 * Opens the editor's help window by key or menu and checks that its contents tree and its page
 * pane agree. The fixture's helpers drive one side and read the other: a page is selected in the
 * tree and its file name read from the pane, or a link is followed in the pane and the selection
 * read from the tree. The frame holds the dialog pointer, so a test must open help before any
 * helper can use it. The tests also cover closing and reopening the window, and a help folder that
 * is not there.
 */
#include "CHelpDialog.h"
#include "CEditorWnd.h"
#include "support/RecordedDiagnostics.h"
#include "support/ScopedWorkingDir.h"
#include "support/TempFolder.h"
#include "tools/support/CEditorHarness.h"

#include <gtest/gtest.h>

#include <wx/html/htmlcell.h>
#include <wx/html/htmlwin.h>
#include <wx/treectrl.h>

#include <gdk/gdkkeysyms.h>

#include <set>
#include <string>
#include <vector>

namespace
{
// Walks siblings in the loop and children by recursion, so links nested in containers are found
// too; a null cell ends either walk. Each word of a link carries the link itself, and the set
// folds those repeats into one entry.
void CollectLinks(const wxHtmlCell* cell, std::set<wxString>& links)
{
    for (; cell; cell = cell->GetNext())
    {
        if (const wxHtmlLinkInfo* link = cell->GetLink())
            links.insert(link->GetHref());
        CollectLinks(cell->GetFirstChild(), links);
    }
}

class CHelpDialogTest : public testing::Test
{
protected:
    // Returns the pointer the frame holds, which can still be null if opening failed, so callers
    // assert on it before using it.
    CHelpDialog* OpenHelp()
    {
        mHarness.ChooseMenuItem("Other", "Help");
        return mHarness.Frame().mHelpDialog;
    }

    // Takes a path as the tree shows it, such as "basics/tiles". A failed assertion leaves only
    // this helper, not the test that called it.
    void SelectPage(CHelpDialog* help, const wxString& page)
    {
        const wxTreeItemId item = mHarness.FindTreeItem(help->mContentsTree, "Help contents/" + page);
        ASSERT_TRUE(item.IsOk()) << page;
        help->mContentsTree->SelectItem(item);
    }

    // The page shown, as a path below the help folder.
    static std::string ShownPage(CHelpDialog* help)
    {
        const std::string opened = help->mHtmlWindow->GetOpenedPage().utf8_string();
        // Searching from the end ignores an equal folder name earlier in the path. The 12 is the
        // length of "editor/help/", so ".../editor/help/basics/tiles.html" gives
        // "basics/tiles.html". Without a match the whole path comes back and shows up in the
        // failed comparison.
        const std::string::size_type at = opened.rfind("editor/help/");
        return at == std::string::npos ? opened : opened.substr(at + 12);
    }

    // The links of the page shown, as the page's reader can click them.
    static std::set<wxString> Links(CHelpDialog* help)
    {
        std::set<wxString> links;
        CollectLinks(help->mHtmlWindow->GetInternalRepresentation(), links);
        return links;
    }

    static wxString SelectedPage(CHelpDialog* help)
    {
        wxTreeCtrl* tree = help->mContentsTree;
        wxString page;
        // Climbs from the selected item and puts each parent in front: "tiles" becomes
        // "basics/tiles". The root is left out, so the result has the form SelectPage takes; with
        // nothing selected it is empty.
        for (wxTreeItemId item = tree->GetSelection(); item.IsOk() && item != tree->GetRootItem();
             item = tree->GetItemParent(item))
            page = page.empty() ? tree->GetItemText(item) : tree->GetItemText(item) + "/" + page;
        return page;
    }

    CEditorHarness mHarness;
};
} // namespace

TEST_F(CHelpDialogTest, F1ShowsTheContentsOfTheHelpFolder)
{
    // Recording starts before the key press because the progress text is printed while help opens.
    RecordedDiagnostics diagnostics;
    mHarness.FocusCanvas();
    mHarness.PressKey(GDK_KEY_F1);
    const std::string printed = diagnostics.Text();

    CHelpDialog* help = mHarness.Frame().mHelpDialog;
    ASSERT_NE(help, nullptr);
    EXPECT_TRUE(help->IsShown());
    EXPECT_EQ(help->GetTitle(), "Help");
    EXPECT_EQ(help->GetParent(), &mHarness.Frame());
    // Comparing the whole list checks the order as well, and lets neither a missing nor an extra
    // entry pass.
    EXPECT_EQ(
        mHarness.TreePaths(help->mContentsTree),
        (std::vector<wxString>{"Help contents", "Help contents/basics", "Help contents/basics/objects",
                               "Help contents/basics/tiles", "Help contents/intro", "Help contents/keys"}));
    EXPECT_TRUE(help->mContentsTree->IsExpanded(help->mContentsTree->GetRootItem()));
    // The page pane opens on the start page, not blank.
    EXPECT_EQ(SelectedPage(help), "intro");
    EXPECT_EQ(ShownPage(help), "intro.html");
    // Five steps match the five entries below the root. Searching for the text, rather than
    // comparing all of it, allows other output around it.
    EXPECT_NE(printed.find("Loading help.. (1/5)\rLoading help.. (2/5)\rLoading help.. (3/5)\r"
                           "Loading help.. (4/5)\rLoading help.. (5/5)\r"),
              std::string::npos)
        << printed;
    EXPECT_TRUE(mHarness.Prompts().mPrompts.empty());
}

TEST_F(CHelpDialogTest, LinksSelectTheirPageInTheContents)
{
    CHelpDialog* help = OpenHelp();
    ASSERT_NE(help, nullptr);
    SelectPage(help, "basics/tiles");
    EXPECT_EQ(ShownPage(help), "basics/tiles.html");
    EXPECT_EQ(help->mHtmlWindow->GetOpenedPageTitle(), "Painting tiles");

    // Both from and to are tree paths without the extension, while href is written relative to the
    // page that shows it.
    struct Case
    {
        const char* from;
        const char* href; // a link the page shows
        const char* to;
    };
    const Case cases[] = {
        {"basics/tiles", "../intro.html", "intro"},
        {"basics/tiles", "objects.html", "basics/objects"},
        {"basics/objects", "tiles.html", "basics/tiles"},
        {"basics/objects", "../intro.html", "intro"},
        {"intro", "basics/objects.html", "basics/objects"},
        {"intro", "keys.html", "keys"},
        {"keys", "intro.html", "intro"},
        // A folder of the contents shows the page of its name.
        {"basics", "basics/tiles.html", "basics/tiles"},
        {"basics", "basics/objects.html", "basics/objects"},
        {"basics", "intro.html", "intro"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::string(c.from) + " -> " + c.href);
        // Selecting the start page anew keeps each case independent of where the one before ended.
        SelectPage(help, c.from);
        ASSERT_EQ(ShownPage(help), std::string(c.from) + ".html");
        const std::set<wxString> links = Links(help);
        // The click below is a direct call that needs no link on the page, so this makes sure a
        // reader could really click it.
        ASSERT_TRUE(links.count(c.href)) << "the page has no such link";
        help->mHtmlWindow->OnLinkClicked(wxHtmlLinkInfo(c.href));
        EXPECT_EQ(SelectedPage(help), c.to);
        EXPECT_EQ(ShownPage(help), std::string(c.to) + ".html");
    }

    // A link that leaves the help folder goes nowhere: the page stays.
    SelectPage(help, "basics/tiles");
    // From basics/, three steps up pass the help folder and then the editor folder, so the target
    // lies outside both.
    help->mHtmlWindow->OnLinkClicked(wxHtmlLinkInfo("../../../README.html"));
    EXPECT_EQ(ShownPage(help), "basics/tiles.html");
    EXPECT_TRUE(mHarness.Prompts().mPrompts.empty());
}

TEST_F(CHelpDialogTest, ClosingHidesAndHelpShowsTheSameWindowAgain)
{
    CHelpDialog* help = OpenHelp();
    ASSERT_NE(help, nullptr);
    // A page other than the start page, so that finding it again later shows the window kept its
    // state and did not load afresh.
    SelectPage(help, "keys");
    const std::vector<wxString> contents = mHarness.TreePaths(help->mContentsTree);

    // Closed once it is on screen, as a user closes it.
    ASSERT_TRUE(mHarness.RunUntilMapped(help));
    EXPECT_TRUE(help->Close());
    // wxWidgets puts off destroying a top-level window until the event loop is idle, so a few
    // frames must run before the checks can tell hiding from deletion.
    ASSERT_TRUE(mHarness.RunFrames(2));
    EXPECT_FALSE(help->IsShown());
    EXPECT_FALSE(help->IsBeingDeleted());
    EXPECT_EQ(mHarness.Frame().mHelpDialog, help);

    EXPECT_EQ(OpenHelp(), help);
    EXPECT_TRUE(help->IsShown());
    EXPECT_EQ(mHarness.TreePaths(help->mContentsTree), contents);
    EXPECT_EQ(ShownPage(help), "keys.html");
}

TEST_F(CHelpDialogTest, AMissingHelpFolderIsReportedOnce)
{
    TempFolder empty;
    // Locals are destroyed in reverse order, so this one ends before the folder it points into.
    ScopedWorkingDir inEmpty(empty.Path());
    CHelpDialog* help = OpenHelp();
    ASSERT_NE(help, nullptr);
    EXPECT_TRUE(help->IsShown());
    EXPECT_FALSE(help->mContentsTree->GetRootItem().IsOk());
    // A reference, not a copy, so the last check sees prompts added by the second opening.
    const auto& prompts = mHarness.Prompts().mPrompts;
    ASSERT_EQ(prompts.size(), 1u);
    EXPECT_EQ(prompts[0].caption, "Message");
    EXPECT_EQ(prompts[0].text, "Cannot find help contents!");
    EXPECT_EQ(prompts[0].style & (wxOK | wxCENTRE), wxOK | wxCENTRE);

    help->Close();
    OpenHelp();
    EXPECT_EQ(prompts.size(), 1u);
}
