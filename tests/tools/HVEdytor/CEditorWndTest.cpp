/*
 * Runs the real editor frame through a harness and checks what its four palette trees, status
 * line, menus and canvas keys do to the editor. A test selects tree entries, shows pages or sends
 * keys and mouse events, then reads the result back from the frame's fields, the status text, the
 * recorded prompts and the CEditor singleton. The plain fixture reads the sample data below the
 * working directory by relative path. The derived fixture writes a small data folder of its own
 * and has the same frame load it. Mode and click kind persist between steps, so many tests first
 * set them to a value the step under test must change.
 */
#include "CEditorWnd.h"
#include "CGameOptions.h"
#include "CSFMLWnd.h"
#include "Map/CMapManager.h"
#include "Thumbnail.h"
#include "editor/CEditor.h"
#include "editor/IEditorResource.h"
#include "support/RecordedDiagnostics.h"
#include "support/TempFolder.h"
#include "support/TestImages.h"
#include "tools/support/CEditorHarness.h"

#include <gtest/gtest.h>

#include <wx/image.h>
#include <wx/imaglist.h>
#include <wx/notebook.h>
#include <wx/statusbr.h>
#include <wx/treectrl.h>

#include <gdk/gdk.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

namespace
{
// The range constructor turns each narrow string into a wxString with the default conversion, so
// this helper is for ASCII paths. Names beyond ASCII go through wxString::FromUTF8 in the tests
// instead.
std::vector<wxString> Paths(std::initializer_list<const char*> paths)
{
    return std::vector<wxString>(paths.begin(), paths.end());
}

// The thumbnail shows the image: every opaque pixel of the image scaled to
// the thumbnail size is in the list's bitmap.
void ExpectThumbnailOf(wxImageList* list, int index, const std::string& file)
{
    // A tree item without a picture has image -1 in wxWidgets, which stops here. The ASSERT macros
    // leave only this helper, so a caller that must not go on wraps the call in
    // ASSERT_NO_FATAL_FAILURE.
    ASSERT_GE(index, 0) << file << " has no thumbnail";
    ASSERT_LT(index, list->GetImageCount()) << file;
    wxImage expected;
    ASSERT_TRUE(LoadImageFile(file, expected)) << file;
    // The file is squeezed to a square whatever its proportions, so a thumbnail that kept the
    // aspect ratio would not match for an oblong image.
    expected.Rescale(kThumbnailSize, kThumbnailSize, wxIMAGE_QUALITY_NORMAL);
    const wxImage actual = list->GetBitmap(index).ConvertToImage();
    ASSERT_EQ(actual.GetSize(), wxSize(kThumbnailSize, kThumbnailSize)) << file;
    int compared = 0;
    for (int y = 0; y < kThumbnailSize; ++y)
    {
        for (int x = 0; x < kThumbnailSize; ++x)
        {
            // Only fully opaque pixels have a colour to rely on; what shows through the others is
            // not compared.
            if (expected.HasAlpha() && expected.GetAlpha(x, y) != 255)
                continue;
            ++compared;
            // Each channel may be off by 2 to allow for rounding: where 200 is expected, 198 to
            // 202 pass.
            EXPECT_NEAR(actual.GetRed(x, y), expected.GetRed(x, y), 2) << file << " at " << x << "," << y;
            EXPECT_NEAR(actual.GetGreen(x, y), expected.GetGreen(x, y), 2) << file << " at " << x << "," << y;
            EXPECT_NEAR(actual.GetBlue(x, y), expected.GetBlue(x, y), 2) << file << " at " << x << "," << y;
        }
    }
    // Without this, an image with no opaque pixel would pass with nothing compared.
    EXPECT_GT(compared, 0) << file;
}

// GoogleTest builds a new fixture object for each test, so every test gets its own harness.
class CEditorWndTest : public testing::Test
{
protected:
    CEditorWnd& Frame() { return mHarness.Frame(); }
    CEditor* Editor() { return CEditor::GetSingleton(); }
    // The path of the editor's current item; empty for none.
    std::string CurrentItem()
    {
        return Editor()->mCurrentResource ? Editor()->mCurrentResource->GetPath() : "";
    }
    // Gives the item's index in the image list. A missing item fails the test and yields -2, which
    // differs from the -1 of an item without a picture, so the two cannot be confused in a later
    // comparison.
    int ImageOf(wxTreeCtrl* tree, const wxString& path)
    {
        const wxTreeItemId item = mHarness.FindTreeItem(tree, path);
        EXPECT_TRUE(item.IsOk()) << path.utf8_string();
        return item.IsOk() ? tree->GetItemImage(item) : -2;
    }

    CEditorHarness mHarness;
};

// A data folder of the test's own, for the cases the shipped data must not
// contain.
class CEditorWndFixtureTest : public CEditorWndTest
{
protected:
    // Gives the full path of a file in the test's data folder, as the trees are expected to spell
    // it once that folder is loaded.
    std::string Path(const std::string& relative) const { return mTemp / ("data/" + relative); }
    void Write(const std::string& relative, const std::string& text) const
    {
        mTemp.Write("data/" + relative, text);
    }
    // Writes the bytes of the sample rock picture under a new name, so all images made this way
    // look alike and comparing pixels does not tell one from another.
    void CopyImage(const std::string& relative) const
    {
        mTemp.Write("data/" + relative, ReadWholeFile("data/maps/doodahs/rock.png"));
    }

    // Has to stand before mFolder, whose initialiser uses it: members are initialised in the order
    // they are declared. The harness of the base class is built before both, so the frame exists
    // before the test writes its files and a test has to call LoadEditorData itself.
    TempFolder mTemp;
    const std::filesystem::path mFolder = mTemp.Path() / "data";
};
} // namespace

// Compares whole listings, so an extra entry, a missing one or a changed order fails. Folders come
// before files on the same level: walls/wall.xml is listed ahead of invisible-wall.xml.
TEST_F(CEditorWndTest, TreesHoldTheSampleDataInListingOrder)
{
    EXPECT_EQ(mHarness.TreePaths(Frame().tilesTree),
              Paths({"data", "data/maps", "data/maps/themes", "data/maps/themes/forest",
                     "data/maps/themes/forest/grass.png", "data/maps/themes/forest/moss.png",
                     "data/maps/themes/test", "data/maps/themes/test/dirt.png",
                     "data/maps/themes/test/rgrass.png", "data/maps/themes/test/stone.png",
                     "data/maps/themes/test/tileset.png", "data/maps/themes/test/water.png"}));
    EXPECT_EQ(
        mHarness.TreePaths(Frame().doodahsTree),
        Paths({"data", "data/maps", "data/maps/doodahs", "data/maps/doodahs/bush.png",
               "data/maps/doodahs/flower.png", "data/maps/doodahs/rock.png", "data/maps/doodahs/tree.png"}));
    // Every placeable kind; the NPC, the bullet, the players and the drop list
    // are not placed from the palette.
    EXPECT_EQ(mHarness.TreePaths(Frame().physicalsTree),
              Paths({"data", "data/items", "data/items/potion.xml", "data/physicals", "data/physicals/doors",
                     "data/physicals/doors/gate.xml", "data/physicals/hooks", "data/physicals/hooks/hook.xml",
                     "data/physicals/lairs", "data/physicals/lairs/nest.xml", "data/physicals/monsters",
                     "data/physicals/monsters/walker.xml", "data/physicals/obstacles",
                     "data/physicals/obstacles/crate.xml", "data/physicals/walls",
                     "data/physicals/walls/wall.xml", "data/physicals/invisible-wall.xml"}));
    // These paths are made of labels; no folder on disk stands behind "Other".
    EXPECT_EQ(mHarness.TreePaths(Frame().otherTree),
              Paths({"Other", "Other/Erase doodahs", "Other/Erase physicals", "Other/Erase region",
                     "Other/Place region", "Other/Modify object"}));

    // A chain of lone folders opens by itself, down to the first choice.
    wxTreeCtrl* tiles = Frame().tilesTree;
    // "data" and "data/maps" have one child each in this tree, and "themes" is the first with two,
    // forest and test. So themes is open and forest stays closed.
    for (const char* open : {"data", "data/maps", "data/maps/themes"})
        EXPECT_TRUE(tiles->IsExpanded(mHarness.FindTreeItem(tiles, open))) << open;
    EXPECT_FALSE(tiles->IsExpanded(mHarness.FindTreeItem(tiles, "data/maps/themes/forest")));
    EXPECT_TRUE(
        Frame().doodahsTree->IsExpanded(mHarness.FindTreeItem(Frame().doodahsTree, "data/maps/doodahs")));
    // Here the choice comes at once, as "data" holds both items and physicals: the root opens and
    // physicals stays closed.
    EXPECT_TRUE(Frame().physicalsTree->IsExpanded(Frame().physicalsTree->GetRootItem()));
    EXPECT_FALSE(
        Frame().physicalsTree->IsExpanded(mHarness.FindTreeItem(Frame().physicalsTree, "data/physicals")));
    EXPECT_TRUE(Frame().otherTree->IsExpanded(Frame().otherTree->GetRootItem()));
}

// All four trees share one image list, so an index means the same picture in each of them. The
// total of 19 is 1 folder icon + 7 tiles + 4 doodahs + 6 physicals + 1 erase icon; the hook and
// the invisible wall add nothing.
TEST_F(CEditorWndTest, EveryLeafShowsItsOwnThumbnail)
{
    wxImageList* list = Frame().tilesTree->GetImageList();
    ASSERT_NE(list, nullptr);
    for (wxTreeCtrl* tree : {Frame().doodahsTree, Frame().physicalsTree, Frame().otherTree})
        EXPECT_EQ(tree->GetImageList(), list);
    // Folder icon, seven tiles, four doodahs, six physicals, the erase icon.
    EXPECT_EQ(list->GetImageCount(), 19);
    // ExpectThumbnailOf demands bitmaps of kThumbnailSize, and the list is pinned to 24 here, so a
    // change of that constant has to be made here as well.
    int width = 0, height = 0;
    ASSERT_TRUE(list->GetSize(0, width, height));
    EXPECT_EQ(wxSize(width, height), wxSize(24, 24));

    ExpectThumbnailOf(list, 0, "editor/img/open.png");
    // Tile and doodah entries are image files themselves and can be compared with their own path.
    // A physical's entry is an XML file, so its picture is looked up by hand further down.
    for (wxTreeCtrl* tree : {Frame().tilesTree, Frame().doodahsTree, Frame().physicalsTree})
    {
        for (const wxString& path : mHarness.TreePaths(tree))
        {
            const wxTreeItemId item = mHarness.FindTreeItem(tree, path);
            if (tree->ItemHasChildren(item))
                EXPECT_EQ(tree->GetItemImage(item), 0) << path << " should show the folder icon";
            else if (tree != Frame().physicalsTree)
                ExpectThumbnailOf(list, tree->GetItemImage(item), path.utf8_string());
        }
    }
    ExpectThumbnailOf(list, ImageOf(Frame().physicalsTree, "data/physicals/walls/wall.xml"),
                      "data/physicals/walls/wall.png");
    ExpectThumbnailOf(list, ImageOf(Frame().physicalsTree, "data/items/potion.xml"), "data/items/potion.png");
    // The crate's animation shows its whole image; the others a frame of a
    // sheet each.
    ExpectThumbnailOf(list, ImageOf(Frame().physicalsTree, "data/physicals/obstacles/crate.xml"),
                      "data/physicals/sample/crate.png");
    // A set drops duplicates, so a size of 3 proves that the three animated physicals have an
    // entry each and share none.
    std::set<int> frames;
    for (const char* animated : {"data/physicals/doors/gate.xml", "data/physicals/lairs/nest.xml",
                                 "data/physicals/monsters/walker.xml"})
    {
        const int image = ImageOf(Frame().physicalsTree, animated);
        // Above 0 rules out the folder icon at 0 as well as -1 for no picture.
        EXPECT_GT(image, 0) << animated;
        frames.insert(image);
    }
    EXPECT_EQ(frames.size(), 3u);
    // A hook has no picture; the invisible wall names no image.
    EXPECT_EQ(ImageOf(Frame().physicalsTree, "data/physicals/hooks/hook.xml"), -1);
    EXPECT_EQ(ImageOf(Frame().physicalsTree, "data/physicals/invisible-wall.xml"), -1);

    // The three erase tools must share one index, which is why the list holds the erase icon once.
    // The other two tools show the folder icon at 0.
    const int erase = ImageOf(Frame().otherTree, "Other/Erase doodahs");
    ExpectThumbnailOf(list, erase, "editor/img/delete.png");
    EXPECT_EQ(ImageOf(Frame().otherTree, "Other/Erase physicals"), erase);
    EXPECT_EQ(ImageOf(Frame().otherTree, "Other/Erase region"), erase);
    EXPECT_EQ(ImageOf(Frame().otherTree, "Other/Place region"), 0);
    EXPECT_EQ(ImageOf(Frame().otherTree, "Other/Modify object"), 0);
    EXPECT_TRUE(mHarness.Prompts().mPrompts.empty());
}

// A page shown after its pictures changed on disk shows them as they are
// now, each in its place: a tile's, a doodah's, and the picture of a
// physical's animation.
TEST_F(CEditorWndTest, APageShownAfterItsPicturesChangedShowsThemAsTheyAreNow)
{
    TempFolder folder;
    struct Case
    {
        int page;
        wxTreeCtrl* tree;
        const char* item;
        // Differs from the item for the crate: its tree entry is an XML file, while the picture
        // that changes is the image its animation uses.
        std::string picture;
    };
    const Case cases[] = {
        {CEditorWnd::TILES_PAGE, Frame().tilesTree, "data/maps/themes/test/water.png",
         "data/maps/themes/test/water.png"},
        {CEditorWnd::DOODAHS_PAGE, Frame().doodahsTree, "data/maps/doodahs/rock.png",
         "data/maps/doodahs/rock.png"},
        {CEditorWnd::PHYSICALS_PAGE, Frame().physicalsTree, "data/physicals/obstacles/crate.xml",
         "data/physicals/sample/crate.png"},
    };
    wxImageList* list = Frame().tilesTree->GetImageList();
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.item);
        const int image = ImageOf(c.tree, c.item);
        // Proves the thumbnail matched the old picture first; otherwise a match at the end would
        // not show that anything was refreshed.
        ASSERT_NO_FATAL_FAILURE(ExpectThumbnailOf(list, image, c.picture));
        // Leaves the page before its picture changes, so that showing it again below is a real
        // page change.
        mHarness.ShowPage(CEditorWnd::OTHER_PAGE);
        // Read for its size only: the replacement keeps width and height and differs in colour
        // alone.
        wxImage before;
        ASSERT_TRUE(LoadImageFile(c.picture, before));
        const std::string recoloured =
            TestImages::WriteSolid(folder, "recoloured.png", static_cast<unsigned>(before.GetWidth()),
                                   static_cast<unsigned>(before.GetHeight()), sf::Color(200, 30, 160));
        // The stream is a temporary, destroyed at the end of this statement, so the file is
        // flushed and closed before the page is shown and reads it.
        std::ofstream(c.picture, std::ios::binary | std::ios::trunc) << ReadWholeFile(recoloured);

        mHarness.ShowPage(c.page);
        // The item keeps its index and the picture behind that index is replaced, so other items
        // pointing into the shared list stay right.
        EXPECT_EQ(ImageOf(c.tree, c.item), image);
        ExpectThumbnailOf(list, image, c.picture);
    }
    // Three pages were refreshed, and the count is still the one found after the first load.
    EXPECT_EQ(list->GetImageCount(), 19) << "replaced, not added";
}

// Loads a made-up folder that mixes usable files with ones the palette must pass over: a bullet,
// an XML file cut short, a map, and images below themes/old and themes/.svn. The trees, the
// prompts and the printed progress are then checked against the same set of files.
TEST_F(CEditorWndFixtureTest, FillsFromAnyDataFolderAndReportsMissingImages)
{
    // The bytes c3 a4 are the UTF-8 form of one letter. The second escape ends before "pfel"
    // because p is no hexadecimal digit.
    for (const char* image : {"maps/themes/t/b.png", "maps/themes/t/a.png", "maps/themes/u/c.png",
                              "maps/themes/u/\xc3\xa4pfel.png", "maps/themes/old/x.png",
                              "maps/themes/.svn/y.png", "maps/doodahs/a.png", "items/sword.png"})
        CopyImage(image);
    Write("maps/level1.xml", "<map version=\"3\"></map>");
    // Nothing in this folder defines the animation named here, so the entry is listed without a
    // picture, and no prompt is expected for it.
    Write("physicals/orc.xml", "<root type=\"enemy\"><anim type=\"default\" name=\"orc-walk\"/></root>");
    Write("physicals/bolt.xml", "<root type=\"bullet\"/>");
    Write("physicals/broken.xml", "<root type=\"wall\"");
    Write("physicals/hook.xml", "<root type=\"hook\"/>");
    Write("physicals/walls/blank.xml", "<root type=\"wall\"><image filename=\"\"/></root>");
    // Images are named by their full path, because the test's folder does not lie below the
    // working directory. The one named by lost.xml is never written, which makes it the single
    // image to be reported.
    Write("items/sword.xml",
          "<root type=\"item\"><image filename=\"" + Path("items/sword.png") + "\"/></root>");
    Write("items/lost.xml",
          "<root type=\"item\"><image filename=\"" + Path("items/missing.png") + "\"/></root>");

    const std::string root = mFolder.string();
    // Has to exist before the load to catch what it prints; the text is taken right after, before
    // the checks below do anything else.
    RecordedDiagnostics diagnostics;
    EXPECT_TRUE(Frame().LoadEditorData(root));
    const std::string printed = diagnostics.Text();

    const wxString r = wxString::FromUTF8(root);
    // The listing is sorted and not in order of creation: a.png comes before b.png, though b.png
    // was written first. The name beyond ASCII sorts after c.png.
    EXPECT_EQ(mHarness.TreePaths(Frame().tilesTree),
              (std::vector<wxString>{r, r + "/maps", r + "/maps/themes", r + "/maps/themes/t",
                                     r + "/maps/themes/t/a.png", r + "/maps/themes/t/b.png",
                                     r + "/maps/themes/u", r + "/maps/themes/u/c.png",
                                     r + wxString::FromUTF8("/maps/themes/u/\xc3\xa4pfel.png")}));
    EXPECT_EQ(mHarness.TreePaths(Frame().doodahsTree),
              (std::vector<wxString>{r, r + "/maps", r + "/maps/doodahs", r + "/maps/doodahs/a.png"}));
    EXPECT_EQ(
        mHarness.TreePaths(Frame().physicalsTree),
        (std::vector<wxString>{r, r + "/items", r + "/items/lost.xml", r + "/items/sword.xml",
                               r + "/physicals", r + "/physicals/walls", r + "/physicals/walls/blank.xml",
                               r + "/physicals/hook.xml", r + "/physicals/orc.xml"}));

    wxImageList* list = Frame().tilesTree->GetImageList();
    wxTreeCtrl* physicals = Frame().physicalsTree;
    ExpectThumbnailOf(list, physicals->GetItemImage(mHarness.FindTreeItem(physicals, r + "/items/sword.xml")),
                      Path("items/sword.png"));
    for (const char* none :
         {"/items/lost.xml", "/physicals/walls/blank.xml", "/physicals/hook.xml", "/physicals/orc.xml"})
        EXPECT_EQ(physicals->GetItemImage(mHarness.FindTreeItem(physicals, r + none)), -1) << none;

    // Only the image that does not load is reported, once.
    const auto& prompts = mHarness.Prompts().mPrompts;
    // Stops the test when the count is wrong, since the lines below read prompts[0].
    ASSERT_EQ(prompts.size(), 1u);
    EXPECT_EQ(prompts[0].caption, "Message");
    // The image is reported by its full path, the XML file by its path inside the data folder.
    EXPECT_EQ(prompts[0].text, "Image not found: " + wxString::FromUTF8(Path("items/missing.png")) +
                                   "\nIn file: items/lost.xml");
    // The mask looks at these two flags only, so other style bits may be set too.
    EXPECT_EQ(prompts[0].style & (wxOK | wxCENTRE), wxOK | wxCENTRE);

    // Sixteen files are written above and 15 are counted. The tile total of 4 covers a, b, c and
    // the non-ASCII name, and so leaves out both themes/old/x.png and themes/.svn/y.png.
    EXPECT_NE(printed.find("\n\nFound 15 files!"), std::string::npos) << printed;
    EXPECT_NE(printed.find("Loading tiles.. (4/4)\r"), std::string::npos) << printed;
    EXPECT_NE(printed.find("Loading physicals.. (7/7)\r"), std::string::npos) << printed;
    // Files the palette does not offer get no progress line.
    EXPECT_EQ(printed.find("Loading physicals.. (4/7)"), std::string::npos) << printed;
    EXPECT_EQ(printed.find("Loading physicals.. (5/7)"), std::string::npos) << printed;

    // A file name beyond ASCII shows as written and reaches the editor as the
    // file-system name it came from.
    const std::string apple = Path("maps/themes/u/\xc3\xa4pfel.png");
    ExpectThumbnailOf(list, ImageOf(Frame().tilesTree, wxString::FromUTF8(apple)), apple);
    mHarness.SelectTreeItems(Frame().tilesTree, {wxString::FromUTF8(apple)});
    EXPECT_EQ(CurrentItem(), apple);
    EXPECT_EQ(mHarness.StatusText(), "Selected tile: " + wxString::FromUTF8(apple));
}

// A folder that does not exist counts as an empty one: the load still returns true, and each data
// tree keeps just a root named after the path asked for.
TEST_F(CEditorWndFixtureTest, AMissingDataFolderLeavesOnlyTheRoots)
{
    const std::string root = Path("nothing");
    RecordedDiagnostics diagnostics;
    EXPECT_TRUE(Frame().LoadEditorData(root));
    const std::string printed = diagnostics.Text();

    const wxString r = wxString::FromUTF8(root);
    EXPECT_EQ(mHarness.TreePaths(Frame().tilesTree), std::vector<wxString>{r});
    EXPECT_EQ(mHarness.TreePaths(Frame().doodahsTree), std::vector<wxString>{r});
    EXPECT_EQ(mHarness.TreePaths(Frame().physicalsTree), std::vector<wxString>{r});
    // The root and the five tools do not come from disk, so they are there without any data.
    EXPECT_EQ(mHarness.TreePaths(Frame().otherTree).size(), 6u);
    EXPECT_NE(printed.find("Found 0 files!"), std::string::npos) << printed;
}

// The load has to notice the missing list before it touches a tree: afterwards the tile tree still
// has the 12 entries of the sample data.
TEST_F(CEditorWndTest, LoadingWithoutAnImageListFails)
{
    for (wxTreeCtrl* tree :
         {Frame().doodahsTree, Frame().physicalsTree, Frame().otherTree, Frame().tilesTree})
        tree->SetImageList(nullptr);
    RecordedDiagnostics diagnostics;
    EXPECT_FALSE(Frame().LoadEditorData("data"));
    const std::string printed = diagnostics.Text();
    EXPECT_NE(printed.find("ERROR: no image list assigned to tilesTree! loading mod aborted.\n"),
              std::string::npos);
    // The trees are left as they were.
    EXPECT_EQ(mHarness.TreePaths(Frame().tilesTree).size(), 12u);
}

// A folder is no tile, so selecting one must leave click kind, status and mode alone; selecting a
// leaf changes them all. Starting in MODIFYING_MODE makes both halves visible, as the leaf has to
// switch to PLACEMENT_MODE.
TEST_F(CEditorWndTest, SelectingATileLeafMakesItTheEditorsItem)
{
    Editor()->mMode = MODIFYING_MODE;
    mHarness.SelectTreeItems(Frame().tilesTree, Paths({"data/maps/themes/forest"}));
    EXPECT_EQ(Frame().mClickKind, CEditorWnd::CLICK_NOTHING);
    EXPECT_EQ(mHarness.StatusText(), "");
    EXPECT_EQ(Editor()->mMode, MODIFYING_MODE);

    mHarness.SelectTreeItems(Frame().tilesTree, Paths({"data/maps/themes/forest/grass.png"}));
    EXPECT_EQ(Frame().mClickKind, CEditorWnd::CLICK_TILES);
    EXPECT_EQ(Frame().mSelectedPath, "data/maps/themes/forest/grass.png");
    EXPECT_EQ(mHarness.StatusText(), "Selected tile: data/maps/themes/forest/grass.png");
    EXPECT_EQ(Editor()->mMode, PLACEMENT_MODE);
    EXPECT_FALSE(Editor()->mBackToModify);
    EXPECT_EQ(CurrentItem(), "data/maps/themes/forest/grass.png");
}

TEST_F(CEditorWndTest, SelectingDoodahsAndPhysicalsSetsPlacement)
{
    struct Case
    {
        // A pointer to member, resolved against the frame inside the loop, so one body serves both
        // trees.
        wxTreeCtrl* CEditorWnd::*tree;
        int page;
        const char* folder;
        const char* leaf;
        const char* other;
        const char* status;
        int clickKind;
    };
    const Case cases[] = {
        {&CEditorWnd::doodahsTree, CEditorWnd::DOODAHS_PAGE, "data/maps/doodahs",
         "data/maps/doodahs/rock.png", "data/maps/doodahs/tree.png",
         "Selected doodah: ", CEditorWnd::CLICK_PLACE_DOODAHS},
        {&CEditorWnd::physicalsTree, CEditorWnd::PHYSICALS_PAGE, "data/physicals/walls",
         "data/physicals/walls/wall.xml", "data/physicals/hooks/hook.xml",
         "Selected physical: ", CEditorWnd::CLICK_PLACE_PHYSICALS},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.leaf);
        wxTreeCtrl* tree = Frame().*c.tree;
        mHarness.ShowPage(c.page);
        // The case before leaves a placement kind and mode behind. Without this reset the folder
        // check could not tell "unchanged" from "set again".
        Frame().mClickKind = CEditorWnd::CLICK_NOTHING;
        Editor()->mMode = MODIFYING_MODE;

        // A folder alone changes nothing at all.
        mHarness.SelectTreeItems(tree, Paths({c.folder}));
        EXPECT_EQ(Frame().mClickKind, CEditorWnd::CLICK_NOTHING);
        EXPECT_EQ(Editor()->mMode, MODIFYING_MODE);

        mHarness.SelectTreeItems(tree, {c.leaf});
        EXPECT_EQ(Frame().mClickKind, c.clickKind);
        EXPECT_EQ(Frame().mSelectedPath, c.leaf);
        EXPECT_EQ(mHarness.StatusText(), wxString(c.status) + c.leaf);
        EXPECT_EQ(Editor()->mMode, PLACEMENT_MODE);
        EXPECT_EQ(CurrentItem(), c.leaf);

        // Several entries are the random brush's; placement stays on.
        Frame().mClickKind = CEditorWnd::CLICK_NOTHING;
        Editor()->mMode = MODIFYING_MODE;
        mHarness.SelectTreeItems(tree, {c.leaf, c.other});
        wxArrayTreeItemIds selected;
        // Both entries have to stay selected: handling the selection must not reduce it to one.
        EXPECT_EQ(tree->GetSelections(selected), 2u);
        EXPECT_EQ(Frame().mClickKind, c.clickKind);
        EXPECT_EQ(Editor()->mMode, PLACEMENT_MODE);
    }
}

// Each tool sets click kind, mode and status together. The tools differ in what they leave:
// modifying keeps the remembered path while the others clear it, placing regions makes "region"
// the editor's item, and erasing regions leaves the editor with none.
TEST_F(CEditorWndTest, ToolsSwitchTheEditorsMode)
{
    struct Case
    {
        const char* tool;
        int clickKind;
        int mode;
        const char* status;
        bool keepsSelectedPath;
        const char* item; // the editor's item afterwards; null: unchanged
    };
    const Case cases[] = {
        {"Erase doodahs", CEditorWnd::CLICK_ERASE_DOODAHS, DOODAHS_ERASING_MODE, "Mode: erasing doodahs",
         false, nullptr},
        {"Erase physicals", CEditorWnd::CLICK_ERASE_PHYSICALS, PHYSICALS_ERASING_MODE,
         "Mode: erasing physicals", false, nullptr},
        {"Erase region", CEditorWnd::CLICK_ERASE_REGIONS, REGIONS_ERASING_MODE, "Mode: erasing regions",
         false, ""},
        {"Place region", CEditorWnd::CLICK_PLACE_REGIONS, PLACEMENT_MODE, "Mode: placing regions", false,
         "region"},
        {"Modify object", CEditorWnd::CLICK_MODIFY, MODIFYING_MODE, "Mode: modifying objects", true, nullptr},
    };
    mHarness.ShowPage(CEditorWnd::OTHER_PAGE);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.tool);
        // Start from a tile leaf, so every switch is a change.
        mHarness.SelectTreeItems(Frame().tilesTree, Paths({"data/maps/themes/test/dirt.png"}));
        // Selecting the tile has just set PLACEMENT_MODE, so "Place region" would pass without
        // doing anything. It starts from MODIFYING_MODE instead, and the other tools from
        // PLACEMENT_MODE.
        Editor()->mMode = c.mode == PLACEMENT_MODE ? MODIFYING_MODE : PLACEMENT_MODE;

        mHarness.SelectTreeItems(Frame().otherTree, {wxString("Other/") + c.tool});
        EXPECT_EQ(Frame().mClickKind, c.clickKind);
        EXPECT_EQ(Editor()->mMode, c.mode);
        EXPECT_FALSE(Editor()->mBackToModify);
        EXPECT_EQ(mHarness.StatusText(), c.status);
        EXPECT_EQ(Frame().mSelectedPath, c.keepsSelectedPath ? "data/maps/themes/test/dirt.png" : "");
        EXPECT_EQ(CurrentItem(), c.item ? c.item : "data/maps/themes/test/dirt.png");
    }
    // The root is no tool.
    Frame().mClickKind = CEditorWnd::CLICK_NOTHING;
    mHarness.SelectTreeItems(Frame().otherTree, Paths({"Other"}));
    EXPECT_EQ(Frame().mClickKind, CEditorWnd::CLICK_NOTHING);
}

// For the toggles the status names the state after the key: with mForeground false, z reads
// "FOREGROUND". For the arrows it names the value set beforehand, without a step added: 90 gives
// "Rotation: 90". Numbers are written short, so 1.1f reads 1.1.
TEST_F(CEditorWndTest, CanvasKeysNameTheStateTheyProduce)
{
    struct Case
    {
        unsigned key;
        bool flag;
        float value;
        const char* status;
    };
    const Case cases[] = {
        {GDK_KEY_i, false, 0.0f, "Invisible-walls: visible"},
        {GDK_KEY_i, true, 0.0f, "Invisible-walls: invisible"},
        {GDK_KEY_z, false, 0.0f, "Z-index: FOREGROUND"},
        {GDK_KEY_z, true, 0.0f, "Z-index: BACKGROUND"},
        {GDK_KEY_Left, false, 90.0f, "Rotation: 90"},
        {GDK_KEY_Right, false, -12.5f, "Rotation: -12.5"},
        {GDK_KEY_Up, false, 1.1f, "Scale: 1.1"},
        {GDK_KEY_Down, false, 0.5f, "Scale: 0.5"},
    };
    mHarness.FocusCanvas();
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.status);
        // Both flags and both numbers are set in every row, as a key's status depends on just one
        // of them; the row need not say which.
        Editor()->mShowInvisibleWalls = c.flag;
        Editor()->mForeground = c.flag;
        Editor()->mRotation = c.value;
        Editor()->mScale = c.value;
        mHarness.PressKey(c.key);
        EXPECT_EQ(mHarness.StatusText(), c.status);
    }

    // Other keys leave the status line alone.
    mHarness.PressKey(GDK_KEY_q);
    EXPECT_EQ(mHarness.StatusText(), "Scale: 0.5");
}

// M turns to the tools page without a page-changed event, so what the frame does on such an event
// does not run. In wxWidgets, ChangeSelection turns a page silently, while SetSelection sends the
// event.
TEST_F(CEditorWndTest, KeyMShowsTheToolsPageWithoutItsPageHandling)
{
    mHarness.SelectTreeItems(Frame().tilesTree, Paths({"data/maps/themes/test/water.png"}));
    int pageChanges = 0;
    // Skip passes the event on to the frame's own handler, so counting does not alter how the
    // frame behaves.
    Frame().mNotebook->Bind(wxEVT_NOTEBOOK_PAGE_CHANGED,
                            [&pageChanges](wxBookCtrlEvent& event)
                            {
                                ++pageChanges;
                                event.Skip();
                            });
    mHarness.FocusCanvas();
    mHarness.PressKey(GDK_KEY_m);

    EXPECT_EQ(Frame().mNotebook->GetSelection(), CEditorWnd::OTHER_PAGE);
    EXPECT_EQ(pageChanges, 0);
    EXPECT_EQ(Frame().mClickKind, CEditorWnd::CLICK_MODIFY);
    EXPECT_EQ(mHarness.StatusText(), "Mode: modifying objects");
    EXPECT_TRUE(mHarness.HasFocusInFrame(Frame().mCanvas));
    // The tile stays the remembered selection.
    EXPECT_EQ(Frame().mSelectedPath, "data/maps/themes/test/water.png");
}

// Keys typed at the open console are the console's: neither the frame nor
// the in-world editor takes them for shortcuts. Once the console is closed
// again, the shortcut works.
TEST_F(CEditorWndTest, KeysTypedAtTheConsoleAreNoShortcuts)
{
    mHarness.SelectTreeItems(Frame().tilesTree, Paths({"data/maps/themes/test/water.png"}));
    const wxString status = mHarness.StatusText();
    mHarness.FocusCanvas();
    for (const unsigned opener : {GDK_KEY_F11, GDK_KEY_Escape})
    {
        SCOPED_TRACE(opener);
        // Remembered as they are at this point, because i and z flip these flags; a key that got
        // through would show as a changed value.
        const bool foreground = Editor()->mForeground;
        const bool walls = Editor()->mShowInvisibleWalls;
        mHarness.PressKey(opener);
        // Lets the engine take the opening key first, so that the keys that follow are typed at an
        // open console.
        ASSERT_TRUE(mHarness.RunFrames(1));
        for (const unsigned key : {GDK_KEY_m, GDK_KEY_i, GDK_KEY_z})
            mHarness.PressKey(key);
        // The in-world editor acts in the engine's frames and not when the key is sent, so the
        // checks wait until a leaked key would have had its effect.
        ASSERT_TRUE(mHarness.RunFrames(2));
        EXPECT_EQ(Frame().mNotebook->GetSelection(), CEditorWnd::TILES_PAGE);
        EXPECT_EQ(Frame().mClickKind, CEditorWnd::CLICK_TILES);
        EXPECT_EQ(mHarness.StatusText(), status);
        EXPECT_EQ(Editor()->mForeground, foreground);
        EXPECT_EQ(Editor()->mShowInvisibleWalls, walls);
        EXPECT_EQ(Editor()->mMode, PLACEMENT_MODE);
        // The key that opened the console also closes it, so the second round starts with it
        // closed again.
        mHarness.PressKey(opener);
        ASSERT_TRUE(mHarness.RunFrames(2));
    }
    // The counter-check: the same key works now, so the silence above was the console's doing and
    // not a lack of focus.
    mHarness.PressKey(GDK_KEY_m);
    ASSERT_TRUE(mHarness.RunFrames(2));
    EXPECT_EQ(Frame().mClickKind, CEditorWnd::CLICK_MODIFY);
    EXPECT_EQ(Editor()->mMode, MODIFYING_MODE);
}

// Each tree keeps its own selection while its page is hidden. Showing the page applies that
// selection again, with click kind, path, status, mode and item; a tree with nothing selected
// applies nothing.
TEST_F(CEditorWndTest, ComingBackToAPageMakesItsToolCurrentAgain)
{
    mHarness.SelectTreeItems(Frame().tilesTree, Paths({"data/maps/themes/forest/moss.png"}));
    mHarness.ShowPage(CEditorWnd::OTHER_PAGE);
    // The tools tree has no selection yet: the page alone changes nothing.
    EXPECT_EQ(Frame().mClickKind, CEditorWnd::CLICK_TILES);
    mHarness.SelectTreeItems(Frame().otherTree, Paths({"Other/Erase doodahs"}));
    EXPECT_EQ(Frame().mClickKind, CEditorWnd::CLICK_ERASE_DOODAHS);

    mHarness.ShowPage(CEditorWnd::TILES_PAGE);
    EXPECT_EQ(Frame().mClickKind, CEditorWnd::CLICK_TILES);
    EXPECT_EQ(Frame().mSelectedPath, "data/maps/themes/forest/moss.png");
    EXPECT_EQ(mHarness.StatusText(), "Selected tile: data/maps/themes/forest/moss.png");
    EXPECT_EQ(Editor()->mMode, PLACEMENT_MODE);
    EXPECT_EQ(CurrentItem(), "data/maps/themes/forest/moss.png");

    mHarness.ShowPage(CEditorWnd::OTHER_PAGE);
    EXPECT_EQ(Frame().mClickKind, CEditorWnd::CLICK_ERASE_DOODAHS);
    EXPECT_EQ(mHarness.StatusText(), "Mode: erasing doodahs");
    EXPECT_EQ(Editor()->mMode, DOODAHS_ERASING_MODE);

    // The doodah page keeps its selection as it was.
    mHarness.ShowPage(CEditorWnd::DOODAHS_PAGE);
    mHarness.SelectTreeItems(Frame().doodahsTree,
                             Paths({"data/maps/doodahs/bush.png", "data/maps/doodahs/rock.png"}));
    // Leaving and coming back must not shrink a selection of several entries, which serves as the
    // random brush.
    mHarness.ShowPage(CEditorWnd::TILES_PAGE);
    mHarness.ShowPage(CEditorWnd::DOODAHS_PAGE);
    wxArrayTreeItemIds selected;
    EXPECT_EQ(Frame().doodahsTree->GetSelections(selected), 2u);
}

TEST_F(CEditorWndTest, TheMouseLeavingTheCanvasEndsDragsAndFocusesTheTree)
{
    mHarness.ShowPage(CEditorWnd::PHYSICALS_PAGE);
    mHarness.SendCanvasMouse(wxEVT_ENTER_WINDOW);
    EXPECT_TRUE(mHarness.HasFocusInFrame(Frame().mCanvas));

    // Set by hand as if both buttons were in use, so the checks below see a real change and not
    // the resting state.
    Editor()->mLeftHeld = true;
    Editor()->mRightDrag = true;
    mHarness.SendCanvasMouse(wxEVT_LEAVE_WINDOW);
    EXPECT_FALSE(Editor()->mLeftHeld);
    EXPECT_FALSE(Editor()->mRightDrag);
    // The focus goes to the tree of the page being shown, here the physicals, so that is why the
    // page was chosen first.
    EXPECT_TRUE(mHarness.HasFocusInFrame(Frame().physicalsTree));
}

// The frame's new size reaches the canvas and the game options only as events are handled, so the
// test waits for them to agree. The options then hold the exact canvas size, while the view is
// rounded down to even numbers.
TEST_F(CEditorWndTest, ResizingTheFrameSizesTheGameView)
{
    Frame().SetSize(1201, 801);
    ASSERT_TRUE(mHarness.RunUntilSized(&Frame(), wxSize(1201, 801)));
    ASSERT_TRUE(mHarness.RunUntil(
        [this]
        {
            // Equal widths alone could also be found before the resize has arrived, so a minimum
            // width is asked for too.
            return Frame().mCanvas->GetClientSize().x > 800 &&
                   CGameOptions::GetSingleton()->GetWidth() ==
                       static_cast<uint32_t>(Frame().mCanvas->GetClientSize().x);
        }));
    const wxSize canvas = Frame().mCanvas->GetClientSize();
    EXPECT_EQ(CGameOptions::GetSingleton()->GetHeight(), static_cast<uint32_t>(canvas.y));
    const sf::Vector2f view = Frame().mCanvas->getView().getSize();
    // Whole-number division drops the odd pixel: 801 / 2 * 2 is 800, and 800 stays 800.
    EXPECT_EQ(view.x, static_cast<float>(canvas.x / 2 * 2));
    EXPECT_EQ(view.y, static_cast<float>(canvas.y / 2 * 2));
}

// With no map open, every command here has to end in a status text, one prompt or nothing at all.
// Cancelling the size dialog or the file dialog must not create a map either, which the check
// after the loop confirms.
TEST_F(CEditorWndTest, MapCommandsWithoutAMapSaySoOrDoNothing)
{
    struct Case
    {
        const char* menu;
        const char* label;
        CRecordingPrompts::Prompt::Kind kind; // of the one prompt; MessageBox with a null caption: none
        const char* caption;
        const char* status;
    };
    using Prompt = CRecordingPrompts::Prompt;
    const Case cases[] = {
        // The size dialog and the file dialog are cancelled.
        {"File", "New", Prompt::ModalDialog, "Map size", ""},
        {"File", "Open", Prompt::FileDialog, "Select map file", ""},
        {"File", "Save", Prompt::MessageBox, nullptr, "Error saving map!"},
        {"File", "Save as...", Prompt::MessageBox, nullptr, "Error saving map!"},
        {"Edit", "Undo", Prompt::MessageBox, nullptr, ""},
        {"Edit", "Redo", Prompt::MessageBox, nullptr, ""},
        {"Edit", "Resize map", Prompt::MessageBox, nullptr, "Open a map first!"},
        {"Edit", "Run", Prompt::MessageBox, nullptr, ""},
        {"Other", "About", Prompt::MessageBox, ":C", ""},
    };
    auto& prompts = mHarness.Prompts().mPrompts;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.label);
        prompts.clear();
        // Cleared in each round, or the message of the command before would stay and hide that
        // this one sets none.
        Frame().mStatusBar->SetStatusText("", 0);
        mHarness.ChooseMenuItem(c.menu, c.label);
        EXPECT_EQ(mHarness.StatusText(), c.status);
        if (c.kind == Prompt::MessageBox && !c.caption)
        {
            EXPECT_TRUE(prompts.empty());
            continue;
        }
        // Exactly one prompt, and a hard stop otherwise, because the lines below read the first
        // entry.
        ASSERT_EQ(prompts.size(), 1u);
        EXPECT_EQ(prompts[0].kind, c.kind);
        EXPECT_EQ(prompts[0].caption, c.caption);
    }
    // Relies on "About" being the last row: the prompts are emptied in each round, so only those
    // of the final command are left here.
    EXPECT_EQ(prompts.back().text, "Not yet implemented..");
    EXPECT_EQ(prompts.back().style & (wxOK | wxCENTRE), wxOK | wxCENTRE);
    EXPECT_EQ(Map::CMapManager::GetSingleton()->GetCurrentMap(), nullptr);
    EXPECT_TRUE(mHarness.IsFrameOpen());
}

TEST_F(CEditorWndTest, ExitClosesTheFrame)
{
    mHarness.ChooseMenuItem("File", "Exit");
    // wxWidgets deletes a closed frame from its event loop, not inside the close itself, so the
    // test has to run events until it is gone.
    EXPECT_TRUE(mHarness.RunUntil([this] { return !mHarness.IsFrameOpen(); }));
    EXPECT_TRUE(mHarness.Prompts().mPrompts.empty());
}

// Every palette entry shows its whole name beside its picture, with all its
// folders open: the palette is wide enough for the names.
TEST_F(CEditorWndTest, ThePaletteShowsWholeNames)
{
    CEditorWnd& frame = mHarness.Frame();
    const std::pair<int, wxTreeCtrl*> pages[] = {{CEditorWnd::TILES_PAGE, frame.tilesTree},
                                                 {CEditorWnd::DOODAHS_PAGE, frame.doodahsTree},
                                                 {CEditorWnd::PHYSICALS_PAGE, frame.physicalsTree},
                                                 {CEditorWnd::OTHER_PAGE, frame.otherTree}};
    for (const auto& [page, tree] : pages)
    {
        mHarness.ShowPage(page);
        // Opens every folder, so the deepest and most indented names are laid out too; the frames
        // run next let the tree settle before it is measured.
        tree->ExpandAll();
        ASSERT_TRUE(mHarness.RunFrames(2));
        const int visible = tree->GetClientSize().x;
        for (const wxString& path : mHarness.TreePaths(tree))
        {
            wxRect name;
            // The last argument asks for the label's rectangle alone. GetRight is the last pixel
            // inside it: a name at x 10 that is 20 wide ends at 29 and just fits a client width of
            // 30.
            ASSERT_TRUE(tree->GetBoundingRect(mHarness.FindTreeItem(tree, path), name, true)) << path;
            EXPECT_LT(name.GetRight(), visible) << path;
        }
    }
    // The canvas keeps the larger part of the frame.
    EXPECT_GT(frame.mCanvas->GetSize().x, frame.mNotebook->GetSize().x);
}
