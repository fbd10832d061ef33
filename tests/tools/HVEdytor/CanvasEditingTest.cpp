// The in-world editor driven through the real frame: palette selections in
// the trees, and mouse and key events delivered to the canvas as the
// toolkit delivers them, which the canvas forwards to the engine.

#include "CEditorWnd.h"
#include "CSFMLWnd.h"
#include "Logic/CLogic.h"
#include "Logic/CPhysical.h"
#include "Logic/CPhysicalManager.h"
#include "Logic/CPhysicalTemplate.h"
#include "Map/CMap.h"
#include "Map/CMapManager.h"
#include "Map/CObjectDescriptor.h"
#include "Map/CSpriteDescriptor.h"
#include "Rendering/CCamera.h"
#include "Rendering/CDisplayable.h"
#include "Rendering/primitives/CPrimitivesDrawer.h"
#include "console/CConsole.h"
#include "editor/CActionsList.h"
#include "editor/CEditor.h"
#include "editor/IEditorResource.h"
#include "resourcemanager/CResourceManager.h"
#include "support/CapturedStderr.h"
#include "support/MapTestSupport.h"
#include "support/TempFolder.h"
#include "support/TextSearch.h"
#include "tools/support/CCanvasClicks.h"
#include "tools/support/CEditorHarness.h"
#include "tools/support/PlayProblems.h"

#include <gtest/gtest.h>

#include <wx/notebook.h>
#include <wx/treectrl.h>

#include <gdk/gdk.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

namespace
{
const char* const kEditedMap = "data/maps/test.xml";

class CanvasEditingTest : public testing::Test
{
protected:
    CanvasEditingTest()
    {
        // The frame's own Open comes with the file commands; the map manager
        // is what it will call.
        EXPECT_TRUE(Map::CMapManager::GetSingleton()->LoadMap(kEditedMap, true, ""));
        EXPECT_TRUE(mHarness.RunFrames(3));
    }

    CEditorWnd& Frame() { return mHarness.Frame(); }
    CEditor* Editor() { return CEditor::GetSingleton(); }
    Map::CMap* Map() { return MapTest::Current(); }

    wxPoint PixelOf(float x, float y) { return mClicks.PixelOf(x, y); }
    sf::Vector2f TileOf(const wxPoint& pixel) { return mClicks.TileOf(pixel); }
    void Select(wxTreeCtrl* tree, int page, const wxString& path) { mClicks.Select(tree, page, {path}); }
    void MoveTo(const wxPoint& pixel) { mClicks.MoveTo(pixel); }
    // A left click where the map point is; the map point it lands on.
    sf::Vector2f Click(float x, float y) { return mClicks.Click(x, y); }

    std::string Saved()
    {
        const std::string file = mFolder / "saved.xml";
        EXPECT_TRUE(Map()->SaveToFile(file));
        return mFolder.Read("saved.xml");
    }

    CEditorHarness mHarness;
    CCanvasClicks mClicks{mHarness};
    TempFolder mFolder;
};
} // namespace

// Each kind chosen in its tree and clicked onto the canvas is in the map the
// editor saves, and that map loads.
TEST_F(CanvasEditingTest, EveryKindClickedOntoTheCanvasIsSavedWithTheMap)
{
    ASSERT_NE(Map(), nullptr);
    const size_t sprites = Map()->GetSprites().size();
    const size_t objects = Map()->GetObjects().size();
    const size_t regions = Map()->GetRegions().size();

    // Tiles paint the cell pressed and every cell dragged over.
    Select(Frame().tilesTree, CEditorWnd::TILES_PAGE, "data/maps/themes/forest/moss.png");
    const wxPoint from = PixelOf(1.5f, 6.5f);
    const wxPoint to = PixelOf(3.5f, 6.5f);
    MoveTo(from);
    mHarness.SendCanvasMouse(wxEVT_LEFT_DOWN, from.x, from.y);
    ASSERT_TRUE(mHarness.RunFrames(2));
    mHarness.SendCanvasMouse(wxEVT_MOTION, (from.x + to.x) / 2, from.y);
    mHarness.SendCanvasMouse(wxEVT_MOTION, to.x, to.y);
    mHarness.SendCanvasMouse(wxEVT_LEFT_UP, to.x, to.y);
    ASSERT_TRUE(mHarness.RunFrames(3));

    Select(Frame().doodahsTree, CEditorWnd::DOODAHS_PAGE, "data/maps/doodahs/bush.png");
    const sf::Vector2f bush = Click(6.0f, 3.0f);
    Select(Frame().physicalsTree, CEditorWnd::PHYSICALS_PAGE, "data/physicals/obstacles/crate.xml");
    const sf::Vector2f crate = Click(9.5f, 3.5f);
    // Regions are placed by the frame itself, once: the engine's road of
    // the click leaves them alone.
    mHarness.ShowPage(CEditorWnd::OTHER_PAGE);
    mHarness.SelectTreeItems(Frame().otherTree, {"Other/Place region"});
    Click(6.5f, 6.5f);

    ASSERT_EQ(Map()->GetSprites().size(), sprites + 1);
    ASSERT_EQ(Map()->GetObjects().size(), objects + 1);
    EXPECT_EQ(Map()->GetRegions().size(), regions + 1);
    const std::string saved = Saved();
    EXPECT_TRUE(Contains(
        saved, "\t<tiletype code=\"fa\" image=\"data/maps/themes/forest/moss.png\" index=\"-1\"/>\n"))
        << saved;
    EXPECT_TRUE(Contains(saved, "\t\tca aa aa aa aa aa aa aa aa aa aa ca \n"
                                "\t\tca fa fa fa aa aa aa aa aa aa aa ca \n"))
        << saved;
    // The map has a crate already: its type serves.
    const Map::CObjectDescriptor& object = *Map()->GetObjects().back();
    EXPECT_EQ(object.mCode, "ea");
    EXPECT_EQ(Map()->GetObjectTypes().size(), 8u);
    EXPECT_EQ(sf::Vector2f(object.mX, object.mY), crate);
    const Map::CSpriteDescriptor& sprite = *Map()->GetSprites().back();
    EXPECT_EQ(sprite.mFile, "data/maps/doodahs/bush.png");
    EXPECT_EQ(sprite.mLayer, Map::CSpriteDescriptor::kBackgroundLayer);
    EXPECT_EQ(sf::Vector2f(sprite.mX, sprite.mY), bush);

    // What was saved loads as a map with all of it.
    Map::CMap* reloaded = System::Resource::CResourceManager::GetSingleton()->GetMap(mFolder / "saved.xml");
    ASSERT_NE(reloaded, nullptr);
    EXPECT_EQ(reloaded->GetObjects().size(), objects + 1);
    EXPECT_EQ(reloaded->GetSprites().size(), sprites + 1);
}

// A drag begun while the mouse moves: the press, the motion on and the
// release reach the engine in one step. The cell pressed is painted, and so
// is the cell the mouse moved on to.
TEST_F(CanvasEditingTest, ADragQuickerThanAStepPaintsTheCellPressedFirst)
{
    Select(Frame().tilesTree, CEditorWnd::TILES_PAGE, "data/maps/themes/test/water.png");
    const auto code = [this](int x, int y)
    { return Map()->GetTiles().at(static_cast<size_t>(x + y * Map()->GetWidth())).GetCode(); };
    ASSERT_EQ(code(2, 5), "aa");
    ASSERT_EQ(code(3, 5), "aa");
    const wxPoint on = PixelOf(3.5f, 5.5f);
    mClicks.MoveAndPress(PixelOf(2.5f, 5.5f));
    mHarness.SendCanvasMouse(wxEVT_MOTION, on.x, on.y);
    mHarness.SendCanvasMouse(wxEVT_LEFT_UP, on.x, on.y);
    ASSERT_TRUE(mHarness.RunFrames(3));
    EXPECT_EQ(code(2, 5), "da");
    EXPECT_EQ(code(3, 5), "da");
}

TEST_F(CanvasEditingTest, ErasingAndModifyingThroughTheCanvas)
{
    mHarness.ShowPage(CEditorWnd::OTHER_PAGE);
    mHarness.SelectTreeItems(Frame().otherTree, {"Other/Erase doodahs"});
    Click(5.0f, 2.0f);
    mHarness.SelectTreeItems(Frame().otherTree, {"Other/Erase physicals"});
    Click(7.5f, 5.5f);

    // The door goes up with its condition and comes down elsewhere with it.
    mHarness.SelectTreeItems(Frame().otherTree, {"Other/Modify object"});
    Click(5.5f, 1.5f);
    EXPECT_EQ(Editor()->mMode, PLACEMENT_MODE);
    ASSERT_NE(Editor()->mCurrentResource, nullptr);
    EXPECT_EQ(Editor()->mCurrentResource->GetPath(), "data/physicals/doors/gate.xml");
    const sf::Vector2f door = Click(6.5f, 3.5f);
    EXPECT_EQ(Editor()->mMode, MODIFYING_MODE);

    const std::string saved = Saved();
    EXPECT_FALSE(Contains(saved, "flower.png")) << saved;
    EXPECT_FALSE(Contains(saved, "<obj code=\"ea\"")) << saved;
    EXPECT_FALSE(Contains(saved, "<obj code=\"ca\" x=\"5.5\"")) << saved;
    // Moved, it keeps its number among the map's objects: the fourth.
    ASSERT_GT(Map()->GetObjects().size(), 3u);
    const Map::CObjectDescriptor& moved = *Map()->GetObjects()[3];
    EXPECT_EQ(moved.mCode, "ca");
    EXPECT_EQ(sf::Vector2f(moved.mX, moved.mY), door);
    EXPECT_TRUE(Contains(saved,
                         "\t\t<cond check=\"is\">\n\t\t\t<type>time-elapsed</type>\n\t\t\t<param>5</param>\n"
                         "\t\t</cond>\n\t</obj>\n"))
        << saved;
}

// A menu shown over the map ("gui-show-menu") takes the clicks that land on
// it: no tool places, erases or lifts what lies under it, on the frame's
// road (regions) or the engine's.
TEST_F(CanvasEditingTest, AMenuOverTheMapTakesItsClicks)
{
    const struct
    {
        const char* tool;
        sf::Vector2f point;
    } cases[] = {
        {"Other/Place region", {6.5f, 3.5f}},
        {"Other/Erase region", {11.0f, 4.5f}},
        {"Other/Erase doodahs", {5.0f, 2.0f}},
        {"Other/Modify object", {5.5f, 1.5f}},
    };
    const std::string before = MapTest::Written(*Map());
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.tool);
        mHarness.ShowPage(CEditorWnd::OTHER_PAGE);
        mHarness.SelectTreeItems(Frame().otherTree, {c.tool});
        mHarness.FocusCanvas();
        ASSERT_NO_FATAL_FAILURE(mHarness.TypeAtConsole("gui-show-menu readme-screen"));
        ASSERT_TRUE(CEditor::IsCovered());
        Click(c.point.x, c.point.y);
        ASSERT_TRUE(mHarness.RunFrames(2));
        EXPECT_EQ(MapTest::Written(*Map()), before);
        EXPECT_FALSE(Editor()->HasLifted());
        EXPECT_TRUE(CActionsList::GetSingleton()->GetUndoList().empty());
        CLogic::GetSingleton()->mMenuScreens.CloseAll();
    }
}

TEST_F(CanvasEditingTest, ThePreviewFollowsTheCursor)
{
    Select(Frame().doodahsTree, CEditorWnd::DOODAHS_PAGE, "data/maps/doodahs/rock.png");
    const CDisplayable* cursor = Editor()->GetCursor();
    for (const sf::Vector2f& point : {sf::Vector2f(2.25f, 3.5f), sf::Vector2f(7.0f, 1.75f)})
    {
        const wxPoint pixel = PixelOf(point.x, point.y);
        MoveTo(pixel);
        EXPECT_TRUE(cursor->GetVisible());
        EXPECT_EQ(cursor->mSprite.getPosition(), TileOf(pixel) * 64.0f);
    }

    // A tile's preview sits on the cell under the mouse.
    Select(Frame().tilesTree, CEditorWnd::TILES_PAGE, "data/maps/themes/test/water.png");
    MoveTo(PixelOf(4.2f, 2.8f));
    EXPECT_EQ(cursor->mSprite.getPosition(), sf::Vector2f(4.5f, 2.5f) * 64.0f);
    EXPECT_EQ(cursor->GetStaticImageName(), "data/maps/themes/test/water.png");
}

// A physical's picture in hand, from the palette or lifted in modify mode,
// shows at the size of what the click places (its template's smallest, where
// the sizes vary): a potion's, which the template gives no size, kept the
// scale of the picture in hand before it and covered the canvas.
TEST_F(CanvasEditingTest, APhysicalsPreviewIsTheSizeOfWhatItPlaces)
{
    CapturedStderr captured;
    // Canvas pixels per pixel of the world, as the canvas shows it.
    const float onScreen =
        static_cast<float>(Frame().mCanvas->GetClientSize().x) / Frame().mCanvas->getView().getSize().x;
    const auto sizeOf = [&](const CDisplayable& picture) { return picture.mSprite.GetSize() * onScreen; };
    const CDisplayable* cursor = Editor()->GetCursor();
    std::vector<wxString> items;
    for (const wxString& path : mHarness.TreePaths(Frame().physicalsTree))
        if (path.EndsWith(".xml"))
            items.push_back(path);
    ASSERT_GE(items.size(), 6u);
    float x = 1.5f;
    for (const wxString& item : items)
    {
        SCOPED_TRACE(item.utf8_string());
        const sf::Vector2f spot(x, 6.5f);
        x += 1.0f;
        Select(Frame().physicalsTree, CEditorWnd::PHYSICALS_PAGE, item);
        MoveTo(PixelOf(spot.x, spot.y));
        ASSERT_TRUE(cursor->GetVisible());
        const sf::Vector2f preview = sizeOf(*cursor);
        EXPECT_LT(preview.x, 200.0f);

        const std::vector<CPhysical*> before = CPhysicalManager::GetSingleton()->GetPhysicals();
        Click(spot.x, spot.y);
        const CPhysical* placed = nullptr;
        for (const CPhysical* physical : CPhysicalManager::GetSingleton()->GetPhysicals())
            if (std::find(before.begin(), before.end(), physical) == before.end())
                placed = physical;
        ASSERT_TRUE(placed && placed->mDisplayable && placed->mTemplate);
        const sf::Vector2f size = sizeOf(*placed->mDisplayable);
        const CPhysicalTemplate& kind = *placed->mTemplate;
        const float largest = kind.mScaleMin > 0.0f ? kind.mScaleMax / kind.mScaleMin : 1.0f;
        for (const auto& [shown, made] : {std::pair(preview.x, size.x), std::pair(preview.y, size.y)})
        {
            EXPECT_GE(made, shown * 0.999f);
            EXPECT_LE(made, shown * largest * 1.001f);
        }

        mClicks.SelectTool("Modify object");
        Click(spot.x, spot.y);
        ASSERT_TRUE(Editor()->HasLifted());
        MoveTo(PixelOf(spot.x, spot.y - 2.0f));
        EXPECT_TRUE(cursor->GetVisible());
        EXPECT_EQ(sizeOf(*cursor), preview);
        Frame().CancelLift();
    }
    EXPECT_EQ(PlayProblems(captured), std::vector<std::string>());
}

// A menu command's key combination pressed at the open console runs the
// command and types nothing there: Ctrl+S saved and left an "s" on the line.
TEST_F(CanvasEditingTest, AShortcutAtTheOpenConsoleRunsItsCommandAndTypesNothing)
{
    CapturedStderr captured;
    const std::string file = mFolder.Write("level.xml", ReadWholeFile(kEditedMap));
    mHarness.OpenMap(file);
    const size_t sprites = Map()->GetSprites().size();
    Select(Frame().doodahsTree, CEditorWnd::DOODAHS_PAGE, "data/maps/doodahs/bush.png");
    Click(6.0f, 3.0f);
    ASSERT_EQ(Map()->GetSprites().size(), sprites + 1);
    const std::string placed = MapTest::Written(*Map());
    const CConsole* console = CConsole::GetSingleton();
    mHarness.FocusCanvas();
    mHarness.PressKey(GDK_KEY_F11);
    ASSERT_TRUE(mHarness.RunUntil([&] { return console->IsShown(); }));

    mHarness.PressKey(GDK_KEY_s, GDK_CONTROL_MASK);
    ASSERT_TRUE(mHarness.RunFrames(2));
    EXPECT_EQ(mFolder.Read("level.xml"), placed);
    EXPECT_EQ(mHarness.StatusText(), "Map saved: " + wxString::FromUTF8(file));
    EXPECT_EQ(console->GetInput(), L"");
    mHarness.PressKey(GDK_KEY_z, GDK_CONTROL_MASK);
    ASSERT_TRUE(mHarness.RunFrames(2));
    EXPECT_EQ(Map()->GetSprites().size(), sprites);
    EXPECT_EQ(console->GetInput(), L"");

    // Alone, the keys are the console's.
    mHarness.TypeCharacter('s');
    mHarness.TypeCharacter('z');
    ASSERT_TRUE(mHarness.RunFrames(2));
    EXPECT_EQ(console->GetInput(), L"sz");
    EXPECT_EQ(PlayProblems(captured), std::vector<std::string>());
}

// The item in hand shows only while the mouse is over the canvas: where the
// mouse left it, a preview would look like something placed. On entry it
// shows again, where it would show anyway.
TEST_F(CanvasEditingTest, ThePreviewShowsOnlyWhileTheMouseIsOverTheCanvas)
{
    const CDisplayable* cursor = Editor()->GetCursor();
    const wxPoint pixel = PixelOf(5.5f, 2.5f);
    // The region's square under the mouse, as the drawer holds it.
    const auto squareShown = [&]
    {
        const sf::Vector2f centre = TileOf(pixel) * 64.0f;
        for (const CPrimitivesDrawer::Primitive& primitive :
             CPrimitivesDrawer::GetSingleton()->GetPrimitives())
        {
            const sf::FloatRect box = primitive.shape->getGlobalBounds();
            if (primitive.lifetime > 0.0f && std::abs(box.left + box.width / 2.0f - centre.x) < 1.0f &&
                std::abs(box.top + box.height / 2.0f - centre.y) < 1.0f)
                return true;
        }
        return false;
    };
    const auto previewShown = [&] { return cursor->GetVisible(); };
    struct Case
    {
        const char* name;
        std::function<void()> choose;
        std::function<bool()> shown;
    };
    const Case cases[] = {
        {"tile",
         [&] { Select(Frame().tilesTree, CEditorWnd::TILES_PAGE, "data/maps/themes/test/water.png"); },
         previewShown},
        {"doodah",
         [&] { Select(Frame().doodahsTree, CEditorWnd::DOODAHS_PAGE, "data/maps/doodahs/rock.png"); },
         previewShown},
        {"physical",
         [&] { Select(Frame().physicalsTree, CEditorWnd::PHYSICALS_PAGE, "data/physicals/walls/wall.xml"); },
         previewShown},
        {"region", [&] { mClicks.SelectTool("Place region"); }, squareShown},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        c.choose();
        MoveTo(pixel);
        EXPECT_TRUE(c.shown());
        mHarness.SendCanvasMouse(wxEVT_LEAVE_WINDOW, pixel.x, pixel.y);
        ASSERT_TRUE(mHarness.RunFrames(3));
        EXPECT_FALSE(c.shown());
        EXPECT_FALSE(previewShown());
        mHarness.SendCanvasMouse(wxEVT_ENTER_WINDOW, pixel.x, pixel.y);
        ASSERT_TRUE(mHarness.RunFrames(2));
        EXPECT_TRUE(c.shown());
        mHarness.SendCanvasMouse(wxEVT_LEAVE_WINDOW, pixel.x, pixel.y);
        ASSERT_TRUE(mHarness.RunFrames(3));
    }

    // Modifying holds nothing until a click lifts an object: entry shows no
    // preview.
    Select(Frame().doodahsTree, CEditorWnd::DOODAHS_PAGE, "data/maps/doodahs/rock.png");
    mClicks.SelectTool("Modify object");
    mHarness.SendCanvasMouse(wxEVT_ENTER_WINDOW, pixel.x, pixel.y);
    ASSERT_TRUE(mHarness.RunFrames(2));
    EXPECT_FALSE(previewShown());
}

// Keys pressed on the canvas reach the frame, which names the state they
// produce, and the engine, which produces it in its next step.
TEST_F(CanvasEditingTest, KeysToggleTheEditorsStateAndTheStatusLineNamesIt)
{
    CPhysical* invisible = nullptr;
    for (CPhysical* physical : CPhysicalManager::GetSingleton()->GetPhysicals())
        if (physical->mTemplate && physical->mTemplate->IsInvisibleWall())
            invisible = physical;
    ASSERT_NE(invisible, nullptr);
    mHarness.FocusCanvas();

    mHarness.PressKey(GDK_KEY_i);
    EXPECT_EQ(mHarness.StatusText(), "Invisible-walls: visible");
    ASSERT_TRUE(mHarness.RunUntil([this] { return Editor()->mShowInvisibleWalls; }));
    ASSERT_NE(invisible->mDisplayable, nullptr);
    EXPECT_TRUE(invisible->mDisplayable->GetVisible());
    mHarness.PressKey(GDK_KEY_i);
    EXPECT_EQ(mHarness.StatusText(), "Invisible-walls: invisible");
    ASSERT_TRUE(mHarness.RunUntil([this] { return !Editor()->mShowInvisibleWalls; }));
    EXPECT_FALSE(invisible->mDisplayable->GetVisible());

    mHarness.PressKey(GDK_KEY_z);
    EXPECT_EQ(mHarness.StatusText(), "Z-index: FOREGROUND");
    ASSERT_TRUE(mHarness.RunUntil([this] { return Editor()->mForeground; }));

    // Ctrl+Z is Undo: neither the status line nor the layer changes.
    mHarness.PressKey(GDK_KEY_z, GDK_CONTROL_MASK);
    ASSERT_TRUE(mHarness.RunFrames(3));
    EXPECT_EQ(mHarness.StatusText(), "Z-index: FOREGROUND");
    EXPECT_TRUE(Editor()->mForeground);

    mHarness.PressKey(GDK_KEY_m);
    EXPECT_EQ(mHarness.StatusText(), "Mode: modifying objects");
    ASSERT_TRUE(mHarness.RunUntil([this] { return Editor()->mMode == MODIFYING_MODE; }));
    EXPECT_EQ(Frame().mClickKind, CEditorWnd::CLICK_MODIFY);
}

TEST_F(CanvasEditingTest, TheRightButtonDragsTheView)
{
    // A map larger than the canvas, so the view has room to move.
    const std::string big = mFolder / "big.xml";
    ASSERT_TRUE(Map::CMapManager::BuildEmptyMapXml(40, 30, big));
    ASSERT_TRUE(Map::CMapManager::GetSingleton()->LoadMap(big, true, ""));
    ASSERT_TRUE(mHarness.RunFrames(3));
    CCamera* camera = CCamera::GetSingleton();
    const sf::Vector2f start = camera->GetPositionInTiles();

    MoveTo(wxPoint(300, 300));
    mHarness.SendCanvasMouse(wxEVT_RIGHT_DOWN, 300, 300);
    ASSERT_TRUE(mHarness.RunFrames(2));
    EXPECT_TRUE(Editor()->mRightDrag);
    const sf::Vector2f grabbed = Editor()->GetMouseMapPosition();
    mHarness.SendCanvasMouse(wxEVT_MOTION, 236, 268);
    ASSERT_TRUE(mHarness.RunFrames(3));
    EXPECT_EQ(camera->GetPositionInTiles(), start + sf::Vector2f(1.0f, 0.5f));
    // The point grabbed stays under the mouse.
    EXPECT_EQ(Editor()->GetMouseMapPosition(), grabbed);

    mHarness.SendCanvasMouse(wxEVT_RIGHT_UP, 236, 268);
    ASSERT_TRUE(mHarness.RunFrames(2));
    EXPECT_FALSE(Editor()->mRightDrag);
    MoveTo(wxPoint(100, 100));
    ASSERT_TRUE(mHarness.RunFrames(2));
    EXPECT_EQ(camera->GetPositionInTiles(), start + sf::Vector2f(1.0f, 0.5f));
}

namespace
{
// Every physical that is an invisible wall, in the registry's order.
std::vector<CPhysical*> InvisibleWalls()
{
    std::vector<CPhysical*> walls;
    for (CPhysical* physical : CPhysicalManager::GetSingleton()->GetPhysicals())
        if (!physical->mDead && physical->mTemplate && physical->mTemplate->IsInvisibleWall())
            walls.push_back(physical);
    return walls;
}

bool Drawn(const CPhysical* physical)
{
    return physical->mDisplayable && physical->mDisplayable->GetVisible();
}
} // namespace

// Back on a page, its highlighted item is what a click places: the page
// makes it the tool again, and so does a click on it in the tree.
TEST_F(CanvasEditingTest, ThePagesHighlightedItemIsWhatAClickPlaces)
{
    struct Case
    {
        wxTreeCtrl* CEditorWnd::*tree;
        int page;
        const char* item;
        const char* status;
        sf::Vector2f at;
    };
    const Case cases[] = {
        {&CEditorWnd::physicalsTree,
         CEditorWnd::PHYSICALS_PAGE,
         "data/physicals/walls/wall.xml",
         "Selected physical: ",
         {9.5f, 6.5f}},
        {&CEditorWnd::doodahsTree,
         CEditorWnd::DOODAHS_PAGE,
         "data/maps/doodahs/bush.png",
         "Selected doodah: ",
         {10.25f, 6.25f}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.item);
        wxTreeCtrl* tree = Frame().*c.tree;
        Select(tree, c.page, c.item);
        Select(Frame().tilesTree, CEditorWnd::TILES_PAGE, "data/maps/themes/test/dirt.png");

        mHarness.ShowPage(c.page);
        EXPECT_EQ(mHarness.StatusText(), wxString(c.status) + c.item);
        // The designer clicks the highlighted item again, to be sure.
        mHarness.ClickTreeItem(tree, c.item);
        EXPECT_EQ(mHarness.StatusText(), wxString(c.status) + c.item);
        ASSERT_NE(Editor()->mCurrentResource, nullptr);
        EXPECT_EQ(Editor()->mCurrentResource->GetPath(), c.item);
        EXPECT_EQ(Editor()->mMode, PLACEMENT_MODE);

        const size_t objects = Map()->GetObjects().size();
        const size_t sprites = Map()->GetSprites().size();
        const size_t cell = static_cast<size_t>(c.at.x) +
                            static_cast<size_t>(c.at.y) * static_cast<size_t>(Map()->GetWidth());
        const std::string tile = Map()->GetTiles().at(cell).GetCode();
        const sf::Vector2f placed = Click(c.at.x, c.at.y);
        EXPECT_EQ(Map()->GetTiles().at(cell).GetCode(), tile);
        if (c.page == CEditorWnd::PHYSICALS_PAGE)
        {
            ASSERT_EQ(Map()->GetObjects().size(), objects + 1);
            EXPECT_EQ(Map()->GetObjects().back()->mTemplate->mFileName, c.item);
            EXPECT_EQ(sf::Vector2f(Map()->GetObjects().back()->mX, Map()->GetObjects().back()->mY), placed);
        }
        else
        {
            ASSERT_EQ(Map()->GetSprites().size(), sprites + 1);
            EXPECT_EQ(Map()->GetSprites().back()->mFile, c.item);
        }
    }
}

// A lift in modify mode highlights the lifted object's item in its tree, in
// place of the item chosen before. Once the object is down and modifying goes
// on, a click on that item, which changes no selection, makes it the tool.
TEST_F(CanvasEditingTest, AClickOnTheHighlightedItemMakesItTheToolAfterALift)
{
    const char* const crate = "data/physicals/obstacles/crate.xml";
    Select(Frame().physicalsTree, CEditorWnd::PHYSICALS_PAGE, "data/physicals/walls/wall.xml");
    mClicks.SelectTool("Modify object");
    Click(7.5f, 5.5f);
    ASSERT_NE(Editor()->mCurrentResource, nullptr);
    EXPECT_EQ(Editor()->mCurrentResource->GetPath(), crate);
    EXPECT_EQ(Frame().mNotebook->GetSelection(), CEditorWnd::PHYSICALS_PAGE);
    wxArrayTreeItemIds highlighted;
    ASSERT_EQ(Frame().physicalsTree->GetSelections(highlighted), 1u);
    EXPECT_EQ(highlighted[0], mHarness.FindTreeItem(Frame().physicalsTree, crate));
    Click(9.5f, 3.5f);
    EXPECT_EQ(Editor()->mMode, MODIFYING_MODE);

    mHarness.ClickTreeItem(Frame().physicalsTree, crate);
    EXPECT_EQ(mHarness.StatusText(), wxString("Selected physical: ") + crate);
    EXPECT_EQ(Editor()->mMode, PLACEMENT_MODE);
    EXPECT_EQ(Frame().mClickKind, CEditorWnd::CLICK_PLACE_PHYSICALS);
    const size_t objects = Map()->GetObjects().size();
    Click(10.5f, 6.5f);
    ASSERT_EQ(Map()->GetObjects().size(), objects + 1);
    EXPECT_EQ(Map()->GetObjects().back()->mTemplate->mFileName, crate);
}

// Picking the invisible wall gives the walls their picture, and shows them:
// the I key's first press hides them, and the status line says so. Walls
// made later follow what the key chose; a game never draws them.
TEST_F(CanvasEditingTest, TheFirstIPressHidesTheInvisibleWallsBeingPlaced)
{
    ASSERT_EQ(InvisibleWalls().size(), 1u);
    Select(Frame().physicalsTree, CEditorWnd::PHYSICALS_PAGE, "data/physicals/invisible-wall.xml");
    Click(9.5f, 6.5f);
    ASSERT_EQ(InvisibleWalls().size(), 2u);
    for (const CPhysical* wall : InvisibleWalls())
        EXPECT_TRUE(Drawn(wall));

    mHarness.FocusCanvas();
    mHarness.PressKey(GDK_KEY_i);
    EXPECT_EQ(mHarness.StatusText(), "Invisible-walls: invisible");
    ASSERT_TRUE(mHarness.RunUntil([this] { return !Editor()->mShowInvisibleWalls; }));
    for (const CPhysical* wall : InvisibleWalls())
        EXPECT_FALSE(Drawn(wall));
    Click(10.5f, 6.5f);
    ASSERT_EQ(InvisibleWalls().size(), 3u);
    EXPECT_FALSE(Drawn(InvisibleWalls().back()));

    mHarness.FocusCanvas();
    mHarness.PressKey(GDK_KEY_i);
    EXPECT_EQ(mHarness.StatusText(), "Invisible-walls: visible");
    ASSERT_TRUE(mHarness.RunUntil([this] { return Editor()->mShowInvisibleWalls; }));
    for (const CPhysical* wall : InvisibleWalls())
        EXPECT_TRUE(Drawn(wall));

    // The picture stays the designer's. Saved, the map may go to a game.
    mHarness.ChooseMenuItem("File", "Save");
    ASSERT_FALSE(Map()->IsModified());
    ASSERT_NO_FATAL_FAILURE(mHarness.TypeAtConsole("set-logic-state playing"));
    ASSERT_NE(CLogic::GetSingleton()->GetState(), L"editor");
    CPhysical* inGame = Map()->AddObject("ba", 10.5f, 5.5f, 0.0f, "");
    ASSERT_NE(inGame, nullptr);
    EXPECT_FALSE(Drawn(inGame));
}
