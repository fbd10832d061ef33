// Canvas clicks with their undo records, Undo and Redo, through the real
// frame: every result is checked in the map as it saves.

#include "CEditorWnd.h"
#include "CGame.h"
#include "CMapSizeDlg.h"
#include "CXmlSourceDialog.h"
#include "FormatFloat.h"
#include "IMouseListener.h"
#include "Logic/CDynamicRegion.h"
#include "Logic/CPhysicalManager.h"
#include "Map/CMap.h"
#include "Map/CMapManager.h"
#include "PaletteTree.h"
#include "Rendering/primitives/CPrimitivesDrawer.h"
#include "editor/CActionsList.h"
#include "editor/CEditor.h"
#include "support/MapTestSupport.h"
#include "support/MapWorldSerials.h"
#include "support/ScopedWorkingDir.h"
#include "support/TempFolder.h"
#include "tools/support/CCanvasClicks.h"
#include "tools/support/CEditorHarness.h"

#include <gtest/gtest.h>

#include <gdk/gdk.h>
#include <gdk/gdkkeysyms.h>
#include <wx/notebook.h>
#include <wx/spinctrl.h>
#include <wx/treectrl.h>

#include <algorithm>
#include <functional>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace
{
const char* const kUndoTestMap = "data/maps/test.xml";

class CEditorWndUndoTest : public testing::Test
{
protected:
    CEditorWndUndoTest()
    {
        EXPECT_TRUE(Map::CMapManager::GetSingleton()->LoadMap(kUndoTestMap, true, ""));
        EXPECT_TRUE(mHarness.RunFrames(3));
    }

    CEditorWnd& Frame() { return mHarness.Frame(); }
    CEditor* Editor() { return CEditor::GetSingleton(); }
    Map::CMap* Map() { return Map::CMapManager::GetSingleton()->GetCurrentMap(); }
    CActionsList* History() { return CActionsList::GetSingleton(); }

    void Undo() { mHarness.ChooseMenuItem("Edit", "Undo"); }
    void Redo() { mHarness.ChooseMenuItem("Edit", "Redo"); }

    std::string Saved()
    {
        const std::string file = mFolder / "saved.xml";
        EXPECT_TRUE(Map()->SaveToFile(file));
        return mFolder.Read("saved.xml");
    }

    // The saved map's top-level elements, each with its children, sorted:
    // what the map holds, whatever its order.
    std::vector<std::string> Elements() { return MapTest::Elements(Saved()); }
    std::vector<std::string> Placed() { return MapTest::Placed(Elements()); }

    // The regions of the world marked as the one under the mouse; those
    // erased and not yet swept away (`dead`) too.
    static int MarkedRegions(bool dead)
    {
        int count = 0;
        for (CPhysical* physical : CPhysicalManager::GetSingleton()->GetPhysicals())
            if (auto* region = dynamic_cast<CDynamicRegion*>(physical))
                count += (dead || !region->mDead) && region->mHighlighted;
        return count;
    }
    // The red outlines of marked regions on the canvas.
    static int RedOutlines()
    {
        CPrimitivesDrawer* drawer = CPrimitivesDrawer::GetSingleton();
        const sf::Color red = drawer->GetPrimitiveKind("region-hl")->color;
        int count = 0;
        for (const CPrimitivesDrawer::Primitive& primitive : drawer->GetPrimitives())
            count += primitive.shape->getOutlineColor() == red;
        return count;
    }

    CEditorHarness mHarness;
    CCanvasClicks mClicks{mHarness};
    TempFolder mFolder;
};

bool Has(const std::string& text, const std::string& part)
{
    return text.find(part) != std::string::npos;
}

size_t Count(const std::string& text, const std::string& part)
{
    size_t count = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++count;
    return count;
}
} // namespace

// Each kind placed, undone and redone; Undo and Redo by menu and by key.
TEST_F(CEditorWndUndoTest, PlacementsOfEveryKindAreUndoneAndRedone)
{
    struct Case
    {
        const char* name;
        std::function<void()> place;
        // A text the placement adds once more to the saved map.
        const char* placed;
    };
    const Case cases[] = {
        {"tile",
         [&]
         {
             mClicks.Select(Frame().tilesTree, CEditorWnd::TILES_PAGE, {"data/maps/themes/test/water.png"});
             mClicks.Click(1.5f, 1.5f);
         },
         " da "},
        {"doodah",
         [&]
         {
             mClicks.Select(Frame().doodahsTree, CEditorWnd::DOODAHS_PAGE, {"data/maps/doodahs/bush.png"});
             mClicks.Click(6.0f, 3.0f);
         },
         "z=\"background\""},
        {"doodah in front",
         [&]
         {
             mClicks.Select(Frame().doodahsTree, CEditorWnd::DOODAHS_PAGE, {"data/maps/doodahs/bush.png"});
             mHarness.FocusCanvas();
             mHarness.PressKey(GDK_KEY_z);
             ASSERT_TRUE(mHarness.RunUntil([this] { return Editor()->mForeground; }));
             mClicks.Click(7.0f, 3.0f);
         },
         "z=\"foreground\""},
        {"physical",
         [&]
         {
             mClicks.Select(Frame().physicalsTree, CEditorWnd::PHYSICALS_PAGE,
                            {"data/physicals/obstacles/crate.xml"});
             mClicks.Click(9.5f, 3.5f);
         },
         "<obj code=\"ea\""},
        {"region",
         [&]
         {
             mClicks.SelectTool("Place region");
             mClicks.Click(6.5f, 6.5f);
         },
         "<region name=\"region"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        const std::string before = Saved();
        c.place();
        const std::string placed = Saved();
        ASSERT_EQ(Count(placed, c.placed), Count(before, c.placed) + 1) << placed;
        EXPECT_EQ(History()->GetUndoList().size(), 1u);

        Undo();
        EXPECT_EQ(Saved(), before);
        Redo();
        EXPECT_EQ(Saved(), placed);
        mHarness.FocusCanvas();
        mHarness.PressKey(GDK_KEY_z, GDK_CONTROL_MASK);
        EXPECT_EQ(Saved(), before);
        mHarness.PressKey(GDK_KEY_y, GDK_CONTROL_MASK);
        EXPECT_EQ(Saved(), placed);

        // Each case starts from an empty history.
        History()->Clear();
    }
    // A doodah's record names its layer.
    mClicks.Select(Frame().doodahsTree, CEditorWnd::DOODAHS_PAGE, {"data/maps/doodahs/bush.png"});
    mHarness.FocusCanvas();
    mHarness.PressKey(GDK_KEY_z);
    ASSERT_TRUE(mHarness.RunUntil([this] { return Editor()->mForeground; }));
    mClicks.Click(8.0f, 3.0f);
    ASSERT_EQ(History()->GetUndoList().size(), 1u);
    EXPECT_EQ(History()->GetUndoList().back().n, 35);
    EXPECT_EQ(History()->GetUndoList().back().kind, EditorActionKind::RemoveDoodah);
}

// Erasing and undoing gives back the whole object: name, parameters,
// condition, a sprite's layer and animation, a region's next map.
TEST_F(CEditorWndUndoTest, ErasedObjectsComeBackExactly)
{
    struct Case
    {
        const char* tool;
        float x, y;
        const char* element; // a text of the erased element
    };
    const Case cases[] = {
        {"Erase doodahs", 9.5f, 1.5f, "animname=\"torch-flame\""},
        {"Erase physicals", 5.5f, 1.5f, "<obj code=\"ca\" x=\"5.5\" y=\"1.5\">"},
        {"Erase physicals", 3.5f, 2.5f, "<obj code=\"ha\" x=\"3.5\" y=\"2.5\">"},
        {"Erase region", 10.4f, 5.2f, "<region name=\"exit\""},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.element);
        const std::vector<std::string> before = Elements();
        const std::string saved = Saved();
        ASSERT_TRUE(Has(saved, c.element)) << saved;

        mClicks.SelectTool(c.tool);
        mClicks.Click(c.x, c.y);
        const std::vector<std::string> erased = Elements();
        ASSERT_EQ(erased.size() + 1, before.size());
        EXPECT_FALSE(Has(Saved(), c.element));

        Undo();
        EXPECT_EQ(Elements(), before);
        Redo();
        EXPECT_EQ(Elements(), erased);
        Undo();
        EXPECT_EQ(Elements(), before);
    }
    EXPECT_TRUE(Has(Saved(), "\t<obj code=\"ca\" x=\"5.5\" y=\"1.5\">\n\t\t<cond check=\"is\">\n"
                             "\t\t\t<type>time-elapsed</type>\n\t\t\t<param>5</param>\n\t\t</cond>\n"
                             "\t</obj>\n"));

    // The region is in the world again, under its serial, and can be erased
    // once more.
    const Map::CRegionDescriptor* exit = nullptr;
    for (const auto& region : Map()->GetRegions())
        if (region->mName == "exit")
            exit = region.get();
    ASSERT_NE(exit, nullptr);
    EXPECT_EQ(exit->mNextMap, "data/maps/test2.xml");
    const int serial = exit->mSerial;
    int spawned = 0;
    for (CPhysical* physical : CPhysicalManager::GetSingleton()->GetPhysicals())
        if (auto* region = dynamic_cast<CDynamicRegion*>(physical))
            spawned += !region->mDead && region->mDescriptorSerial == serial;
    EXPECT_EQ(spawned, 1);
    mClicks.Click(10.4f, 5.2f);
    EXPECT_EQ(Map()->FindRegion(serial), nullptr);
    EXPECT_TRUE(mHarness.Prompts().mPrompts.empty());
}

// Undo removes what the placement placed, not what lies at the point: a
// crate on a monster, a doodah on a doodah, a region on a region.
TEST_F(CEditorWndUndoTest, StackedObjectsUndoTheOnePlacedLast)
{
    std::vector<std::string> states{Saved()};
    mClicks.Select(Frame().physicalsTree, CEditorWnd::PHYSICALS_PAGE, {"data/physicals/obstacles/crate.xml"});
    mClicks.Click(8.5f, 2.5f); // the walker stands there
    states.push_back(Saved());
    mClicks.Select(Frame().doodahsTree, CEditorWnd::DOODAHS_PAGE, {"data/maps/doodahs/bush.png"});
    mClicks.Click(6.0f, 3.0f);
    states.push_back(Saved());
    mClicks.Click(6.0f, 3.0f);
    states.push_back(Saved());
    mClicks.SelectTool("Place region");
    mClicks.Click(2.5f, 6.5f); // the shrine lies there
    states.push_back(Saved());
    ASSERT_EQ(History()->GetUndoList().size(), 4u);

    for (size_t i = states.size() - 1; i-- > 0;)
    {
        Undo();
        EXPECT_EQ(Saved(), states[i]) << "after undoing placement " << i + 1;
    }
    for (size_t i = 1; i < states.size(); ++i)
    {
        Redo();
        EXPECT_EQ(Saved(), states[i]) << "after redoing placement " << i;
    }
}

// The record is pushed when the placement happened: a click that places
// nothing leaves the history as it was.
TEST_F(CEditorWndUndoTest, APlacementThatDoesNotHappenRecordsNothing)
{
    const std::string before = Saved();
    mClicks.Select(Frame().physicalsTree, CEditorWnd::PHYSICALS_PAGE, {"data/physicals/obstacles/crate.xml"});
    mClicks.Click(9.5f, 3.5f);
    ASSERT_EQ(History()->GetUndoList().size(), 1u);

    // A physical whose template does not load is not placed.
    Editor()->SelectItem("data/physicals/obstacles/no-such-template.xml");
    ASSERT_EQ(Frame().mClickKind, CEditorWnd::CLICK_PLACE_PHYSICALS);
    const std::string crate = Saved();
    mClicks.Click(8.5f, 2.5f);
    EXPECT_EQ(Saved(), crate);
    EXPECT_EQ(History()->GetUndoList().size(), 1u);

    Undo();
    EXPECT_EQ(Saved(), before);
    EXPECT_TRUE(Has(before, "<obj code=\"ga\" x=\"8.5\" y=\"2.5\" rot=\"180\"/>"));
}

// The history keeps the last 100 edits; undoing past them does nothing.
TEST_F(CEditorWndUndoTest, OfOneHundredAndOnePlacementsTheLastHundredAreUndone)
{
    const std::string before = Saved();
    mClicks.SelectTool("Place region");
    const wxPoint pixel = mClicks.PixelOf(6.5f, 5.5f);
    mClicks.MoveTo(pixel);
    // Regions are placed by the frame at once, stacked on one point.
    mClicks.QuickClicks(pixel, 101);
    const size_t regions = Map()->GetRegions().size();
    const int first = Map()->GetRegions()[regions - 101]->mSerial;
    EXPECT_EQ(History()->GetUndoList().size(), 100u);

    for (int i = 0; i < 100; ++i)
        Undo();
    EXPECT_TRUE(History()->GetUndoList().empty());
    ASSERT_EQ(Map()->GetRegions().size(), regions - 100);
    EXPECT_EQ(Map()->GetRegions().back()->mSerial, first);
    const std::string oldest = Saved();
    EXPECT_NE(oldest, before);
    Undo();
    EXPECT_EQ(Saved(), oldest);
    EXPECT_EQ(History()->GetRedoList().size(), 100u);
}

// Regions are named freely: one named like another's serial, or "region"
// followed by a word, comes back under the serial it had.
TEST_F(CEditorWndUndoTest, ARestoredRegionKeepsItsSerialWhateverItsName)
{
    const std::string file = mFolder.Write(
        "regions.xml",
        MapTest::SmallMap("\t<region name=\"region1\" x=\"0.5\" y=\"0.5\" rot=\"0\" scale=\"0.8\">\n"
                          "\t</region>\n"
                          "\t<region name=\"regionExit\" x=\"1.5\" y=\"0.5\" rot=\"0\" scale=\"0.8\">\n"
                          "\t\t<next-map>data/maps/test.xml</next-map>\n"
                          "\t\t<next-map-region>exit</next-map-region>\n"
                          "\t</region>\n"));
    ASSERT_TRUE(Map::CMapManager::GetSingleton()->LoadMap(file, true, ""));
    ASSERT_TRUE(mHarness.RunFrames(3));
    ASSERT_EQ(Map()->GetRegions().size(), 2u);
    const int serials[] = {Map()->GetRegions()[0]->mSerial, Map()->GetRegions()[1]->mSerial};
    ASSERT_NE(serials[0], 1);

    mClicks.SelectTool("Erase region");
    const std::vector<std::string> before = Elements();
    for (const float x : {0.5f, 1.5f})
    {
        mClicks.Click(x, 0.5f);
        Undo();
    }
    EXPECT_EQ(Elements(), before);
    ASSERT_EQ(Map()->GetRegions().size(), 2u);
    for (const int serial : serials)
        EXPECT_NE(Map()->FindRegion(serial), nullptr) << serial;

    // Found by their serials, they are erased again.
    mClicks.Click(0.5f, 0.5f);
    mClicks.Click(1.5f, 0.5f);
    EXPECT_TRUE(Map()->GetRegions().empty());
}

// A lifted object that is undone goes back where it was, with all it
// carries, and is not put down a second time.
TEST_F(CEditorWndUndoTest, UndoingALiftPutsTheObjectBack)
{
    const std::vector<std::string> before = Elements();
    mClicks.SelectTool("Modify object");
    mClicks.Click(5.5f, 1.5f);
    ASSERT_EQ(Frame().mClickKind, CEditorWnd::CLICK_PLACE_PHYSICALS);
    ASSERT_EQ(Map()->GetObjects().size(), 8u);

    Undo();
    EXPECT_EQ(Elements(), before);
    mClicks.Click(6.5f, 3.5f);
    const std::string saved = Saved();
    EXPECT_EQ(Count(saved, "<cond check=\"is\">"), 1u) << saved;
}

// After an undo or redo the highlight follows what lies under the mouse: a
// region put back under it is marked, and the mark goes once the mouse moves
// off it. What the canvas shows is checked too: no red outline is left once
// the mouse is elsewhere, whether the undo came from the menu, from Ctrl+Z
// typed into the canvas, or from the menu once the mouse has left the canvas
// (nothing is under the mouse then, wherever it was last seen).
TEST_F(CEditorWndUndoTest, TheHighlightFollowsTheMouseAfterUndoAndRedo)
{
    const wxPoint onRegion = mClicks.PixelOf(10.4f, 5.2f);
    const wxPoint offRegion = mClicks.PixelOf(4.5f, 4.5f);
    enum Way
    {
        MENU,
        KEY,
        MENU_FROM_OUTSIDE
    };
    for (Way way : {MENU, KEY, MENU_FROM_OUTSIDE})
    {
        SCOPED_TRACE(way == MENU ? "by menu" : way == KEY ? "by key" : "by menu, the mouse off the canvas");
        mClicks.SelectTool("Erase region");
        mClicks.Click(10.4f, 5.2f);
        for (bool redo : {false, true, false})
        {
            SCOPED_TRACE(redo ? "redo" : "undo");
            if (way == KEY)
            {
                mHarness.FocusCanvas();
                mHarness.PressKey(redo ? GDK_KEY_y : GDK_KEY_z, GDK_CONTROL_MASK);
            }
            else
            {
                // Straight from the region to the menu bar.
                if (way == MENU_FROM_OUTSIDE)
                    mHarness.SendCanvasMouse(wxEVT_LEAVE_WINDOW, onRegion.x, onRegion.y);
                redo ? Redo() : Undo();
            }
            ASSERT_TRUE(mHarness.RunFrames(3));
            if (way == MENU_FROM_OUTSIDE)
            {
                EXPECT_EQ(MarkedRegions(false), 0) << "the mouse is off the canvas";
                EXPECT_TRUE(mHarness.RunUntil([] { return RedOutlines() == 0; }))
                    << RedOutlines() << " red outlines left";
                mHarness.SendCanvasMouse(wxEVT_ENTER_WINDOW, onRegion.x, onRegion.y);
                mClicks.MoveTo(onRegion);
            }
            EXPECT_EQ(MarkedRegions(false), redo ? 0 : 1) << "the region under the mouse";
            mClicks.MoveTo(offRegion);
            EXPECT_EQ(MarkedRegions(false), 0) << "the mouse moved off the region";
            EXPECT_TRUE(mHarness.RunUntil([] { return RedOutlines() == 0; }))
                << RedOutlines() << " red outlines left";
            mClicks.MoveTo(onRegion);
        }
    }
}

// Erase physicals erases the region marked under the mouse, and its mark
// goes with it at once: the region is drawn until the world sweeps it away,
// and drawn marked, it left a red outline where nothing lies any more.
TEST_F(CEditorWndUndoTest, ErasingPhysicalsOnARegionTakesItsMarkAway)
{
    // What the world holds once the editor has carried the press out, before
    // anything else of the engine runs.
    struct CAfterPress : IMouseListener
    {
        void MousePressed(const System::Event::MouseButtonEvent&) override
        {
            marked = MarkedRegions(true);
            for (CPhysical* physical : CPhysicalManager::GetSingleton()->GetPhysicals())
                erased += dynamic_cast<CDynamicRegion*>(physical) && physical->mDead;
        }
        int marked = -1;
        int erased = 0;
    } afterPress;
    const size_t regions = Map()->GetRegions().size();
    mClicks.SelectTool("Erase physicals");
    mClicks.MoveTo(mClicks.PixelOf(2.5f, 6.5f));
    ASSERT_EQ(MarkedRegions(false), 1) << "the shrine under the mouse";
    CGame::GetSingleton()->AddMouseListener(&afterPress);
    mClicks.Click(2.5f, 6.5f);
    CGame::GetSingleton()->RemoveMouseListener(&afterPress);
    ASSERT_EQ(Map()->GetRegions().size(), regions - 1);
    ASSERT_EQ(afterPress.erased, 1) << "the shrine waits for the sweep";
    EXPECT_EQ(afterPress.marked, 0);
    EXPECT_TRUE(mHarness.RunUntil([] { return RedOutlines() == 0; }))
        << RedOutlines() << " red outlines left";
}

// Moves one after another in modifying mode, however the mode came (the M
// key or the tools page): each move is one step of the history, undone and
// redone whole, and no step leaves the map without what was placed. Each
// object comes back where it stood with its rotation, scale and layer; a
// region also with its name and contents, at the size it was given in hand.
TEST_F(CEditorWndUndoTest, MovesInARowAreOneStepEachAndLoseNothing)
{
    struct Move
    {
        float fromX, fromY, toX, toY;
    };
    struct Case
    {
        const char* name;
        bool byKey; // M pressed over the canvas, or "Modify object" chosen
        Move moves[2];
        // A text each moved element keeps, checked after each move.
        const char* kept[2];
        bool resizeSecond; // Up held in hand before the second put-down
    };
    const Case cases[] = {
        {"walls",
         true,
         {{3.5f, 5.5f, 6.5f, 6.5f}, {4.5f, 5.5f, 8.5f, 4.5f}},
         {"<obj code=\"aa\"", "rot=\"90\""},
         false},
        {"doodahs",
         false,
         {{1.5f, 1.5f, 3.0f, 6.0f}, {8.25f, 6.5f, 6.0f, 3.0f}},
         {"tree.png\" x=\"3\" y=\"6\" z=\"foreground\"",
          "rock.png\" x=\"6\" y=\"3\" z=\"background\" scale=\"0.75\" rot=\"45\""},
         false},
        {"regions",
         true,
         {{2.5f, 6.5f, 6.5f, 3.5f}, {11.0f, 4.5f, 8.5f, 6.0f}},
         {"set-camera-position", "<next-map>data/maps/test2.xml</next-map>"},
         true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        History()->Clear();
        if (c.byKey)
        {
            mClicks.MoveTo(mClicks.PixelOf(0.5f, 0.5f));
            mHarness.FocusCanvas();
            mHarness.PressKey(GDK_KEY_m);
            ASSERT_TRUE(mHarness.RunUntil([this] { return Editor()->mMode == MODIFYING_MODE; }));
        }
        else
        {
            mClicks.SelectTool("Modify object");
        }
        std::vector<std::vector<std::string>> states{Elements()};
        const size_t count = states[0].size();
        for (int i = 0; i < 2; ++i)
        {
            SCOPED_TRACE(i == 0 ? "first move" : "second move");
            const Move& move = c.moves[i];
            mClicks.Click(move.fromX, move.fromY);
            ASSERT_TRUE(Editor()->HasLifted());
            if (i == 1 && c.resizeSecond)
            {
                mHarness.FocusCanvas();
                mHarness.KeyDown(GDK_KEY_Up);
                ASSERT_TRUE(mHarness.RunUntil([this] { return Editor()->mScale >= 2.5f; }));
                mHarness.KeyUp(GDK_KEY_Up);
                ASSERT_TRUE(mHarness.RunFrames(2));
            }
            const float scale = Editor()->mScale;
            mClicks.Click(move.toX, move.toY);
            EXPECT_FALSE(Editor()->HasLifted());
            EXPECT_EQ(Editor()->mMode, MODIFYING_MODE) << "modifying goes on";
            states.push_back(Elements());
            ASSERT_EQ(states.back().size(), count) << Saved();
            EXPECT_NE(states.back(), states[i]);
            const std::string saved = Saved();
            EXPECT_TRUE(Has(saved, c.kept[i])) << saved;
            if (i == 1 && c.resizeSecond)
            {
                std::ostringstream written;
                written << "scale=\"" << scale << "\"";
                EXPECT_TRUE(Has(saved, written.str())) << saved;
            }
            EXPECT_TRUE(MapTest::WorldIsTheMap());
        }
        EXPECT_EQ(History()->GetUndoList().size(), 4u) << "a lift and a put-down each";

        // One undo a move, back to the start; one redo a move, to the end;
        // and back once more. Each step is seen in the world and the file.
        for (int round = 0; round < 2; ++round)
        {
            for (int i = 1; i >= 0; --i)
            {
                Undo();
                EXPECT_EQ(Elements(), states[static_cast<size_t>(i)]) << "undo to state " << i;
                EXPECT_TRUE(MapTest::WorldIsTheMap());
            }
            for (size_t i = 1; i <= 2; ++i)
            {
                Redo();
                EXPECT_EQ(Elements(), states[i]) << "redo to state " << i;
                EXPECT_TRUE(MapTest::WorldIsTheMap());
            }
        }
        // Saved and read again, the file holds what the canvas shows.
        const std::string file = mFolder / (std::string(c.name) + ".xml");
        ASSERT_TRUE(Map()->SaveToFile(file));
        const std::vector<std::string> shown = Elements();
        const CEditor::CHostReplacesMap reading;
        ASSERT_TRUE(Map::CMapManager::GetSingleton()->LoadMap(file, true, ""));
        ASSERT_TRUE(mHarness.RunFrames(2));
        EXPECT_EQ(Elements(), shown);
        EXPECT_TRUE(MapTest::WorldIsTheMap());
    }
}

// A lift left unfinished is no erasure: choosing another item or tool, and
// every command that reads, writes or reshapes the map, put the object back
// where it stood first, and leave nothing to undo for it.
TEST_F(CEditorWndUndoTest, AnUnfinishedMoveLeavesTheObjectWhereItStood)
{
    // The map as the designer opens it, from a file of its own.
    mHarness.OpenMap(mFolder.Write("kept.xml", ReadWholeFile(kUndoTestMap)));
    const std::vector<std::string> before = Placed();
    const std::string wall = "<obj code=\"aa\" x=\"3.5\" y=\"5.5\"/>";
    CRecordingPrompts& prompts = mHarness.Prompts();
    struct Case
    {
        const char* name;
        std::function<void()> leave;
        // Where the command wrote the map, if it did.
        std::function<std::string()> written;
    };
    const Case cases[] = {
        {"another tool", [&] { mClicks.SelectTool("Erase physicals"); }, nullptr},
        {"another item",
         [&]
         { mClicks.Select(Frame().tilesTree, CEditorWnd::TILES_PAGE, {"data/maps/themes/test/dirt.png"}); },
         nullptr},
        {"the M key",
         [&]
         {
             mHarness.FocusCanvas();
             mHarness.PressKey(GDK_KEY_m);
         },
         nullptr},
        {"Save", [&] { mHarness.ChooseMenuItem("File", "Save"); }, [&] { return mFolder.Read("kept.xml"); }},
        {"Undo", [&] { Undo(); }, nullptr},
        {"Resize map",
         [&]
         {
             prompts.mDialogAnswers.push_back(
                 [](wxDialog& dialog)
                 {
                     static_cast<CMapSizeDlg&>(dialog).mWidthSpin->SetValue(14);
                     return wxID_OK;
                 });
             mHarness.ChooseMenuItem("Edit", "Resize map");
             // The new size is no move's end: the tool chosen next finds
             // nothing in hand.
             mClicks.SelectTool("Erase physicals");
         },
         nullptr},
        {"Show XML Source and Apply",
         [&]
         {
             mHarness.ChooseMenuItem("Edit", "Show XML Source");
             mHarness.ClickXmlSourceTool(CXmlSourceDlg::APPLY_TOOL);
         },
         [&] { return mFolder.Read("kept.xml"); }},
        {"Run", [&] { mHarness.ChooseMenuItem("Edit", "Run"); },
         [] { return ReadWholeFile("editor_temp_map"); }},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        mClicks.SelectTool("Modify object");
        mClicks.Click(3.5f, 5.5f);
        ASSERT_TRUE(Editor()->HasLifted());
        ASSERT_FALSE(Has(Saved(), wall));
        prompts.mPrompts.clear();
        c.leave();
        ASSERT_TRUE(mHarness.RunFrames(2));
        EXPECT_FALSE(Editor()->HasLifted());
        EXPECT_EQ(Placed(), before);
        EXPECT_TRUE(MapTest::WorldIsTheMap());
        EXPECT_FALSE(History()->CanUndo());
        if (c.written)
        {
            EXPECT_TRUE(Has(c.written(), wall)) << c.written();
        }
    }
}

// A quick double click in modify mode: both presses reach the frame before
// the engine's step. The first lifts, the second puts down, once each: the
// history holds one move, and undoing everything leaves the object once,
// where it stood.
TEST_F(CEditorWndUndoTest, AQuickDoubleClickLiftsOnce)
{
    const std::vector<std::string> before = Elements();
    mClicks.SelectTool("Modify object");
    const wxPoint pixel = mClicks.PixelOf(3.5f, 5.5f);
    mClicks.MoveTo(pixel);
    mClicks.DoubleClick(pixel);
    ASSERT_TRUE(mHarness.RunFrames(3));
    EXPECT_FALSE(Editor()->HasLifted());
    EXPECT_EQ(Editor()->mMode, MODIFYING_MODE);
    EXPECT_EQ(Elements().size(), before.size());
    EXPECT_TRUE(MapTest::WorldIsTheMap());
    EXPECT_EQ(History()->GetUndoList().size(), 2u) << "one lift and its put-down";

    while (History()->CanUndo())
        Undo();
    EXPECT_EQ(Elements(), before);
    EXPECT_TRUE(MapTest::WorldIsTheMap());
    while (History()->CanRedo())
        Redo();
    EXPECT_EQ(Elements().size(), before.size());
}

// A move given up does not end the redo chain: moving, undoing, lifting
// another object and choosing another tool leaves the move to redo.
TEST_F(CEditorWndUndoTest, AMoveLeftUnfinishedKeepsTheRedoList)
{
    mClicks.SelectTool("Modify object");
    const std::vector<std::string> start = Elements();
    mClicks.Click(3.5f, 5.5f);
    mClicks.Click(6.5f, 6.5f);
    const std::vector<std::string> moved = Elements();
    ASSERT_NE(moved, start);
    Undo();
    ASSERT_EQ(Elements(), start);
    ASSERT_EQ(History()->GetRedoList().size(), 2u);

    mClicks.Click(7.5f, 5.5f);
    ASSERT_TRUE(Editor()->HasLifted());
    mClicks.SelectTool("Erase doodahs");
    EXPECT_FALSE(Editor()->HasLifted());
    EXPECT_EQ(Elements(), start);
    EXPECT_EQ(History()->GetRedoList().size(), 2u);
    Redo();
    EXPECT_EQ(Elements(), moved);
    EXPECT_TRUE(MapTest::WorldIsTheMap());
}

// The status line and the palette show the tool in use: the M key shows
// "Modify object" in the "Other" tree, whatever was highlighted there; a move
// ends in modifying, not in a random brush's pick, with several doodahs
// highlighted in their tree.
TEST_F(CEditorWndUndoTest, TheStatusAndThePaletteShowModifying)
{
    const auto highlighted = [this]
    {
        const wxTreeItemId item = Frame().otherTree->GetSelection();
        return item.IsOk() ? Frame().otherTree->GetItemText(item) : wxString();
    };
    mClicks.SelectTool("Place region");
    mClicks.MoveTo(mClicks.PixelOf(6.5f, 6.5f));
    mHarness.FocusCanvas();
    mHarness.PressKey(GDK_KEY_m);
    ASSERT_TRUE(mHarness.RunUntil([this] { return Editor()->mMode == MODIFYING_MODE; }));
    EXPECT_EQ(mHarness.StatusText(), "Mode: modifying objects");
    EXPECT_EQ(highlighted(), "Modify object");

    const size_t sprites = Map()->GetSprites().size();
    mClicks.Select(Frame().doodahsTree, CEditorWnd::DOODAHS_PAGE,
                   {"data/maps/doodahs/bush.png", "data/maps/doodahs/rock.png"});
    mClicks.Click(6.0f, 3.0f);
    mClicks.Click(7.0f, 3.0f);
    ASSERT_EQ(Map()->GetSprites().size(), sprites + 2);
    mClicks.SelectTool("Modify object");
    const int doodah = Map()->GetSprites().back()->mSerial;
    const Map::CSpriteDescriptor& placed = *Map()->GetSprites().back();
    mClicks.Click(placed.mX, placed.mY);
    ASSERT_TRUE(Editor()->HasLifted());
    EXPECT_EQ(Frame().mNotebook->GetSelection(), CEditorWnd::DOODAHS_PAGE) << "the page of the lifted item";
    mClicks.Click(4.5f, 3.5f);
    EXPECT_FALSE(Editor()->HasLifted());
    EXPECT_EQ(Editor()->mMode, MODIFYING_MODE);
    EXPECT_EQ(mHarness.StatusText(), "Mode: modifying objects");
    EXPECT_EQ(Frame().mNotebook->GetSelection(), CEditorWnd::OTHER_PAGE);
    EXPECT_EQ(highlighted(), "Modify object");
    EXPECT_EQ(Frame().mClickKind, CEditorWnd::CLICK_MODIFY);
    EXPECT_NE(Map()->FindSprite(doodah), nullptr) << "moved, it keeps its serial";
    EXPECT_EQ(Map()->GetSprites().size(), sprites + 2);
}

// Holding an arrow key turns or scales the item in hand while it is held: the
// status line shows the value the key gave it, not the one it had when the
// key went down.
TEST_F(CEditorWndUndoTest, HeldArrowKeysShowTheValueTheyGave)
{
    mClicks.Select(Frame().doodahsTree, CEditorWnd::DOODAHS_PAGE, {"data/maps/doodahs/bush.png"});
    mClicks.MoveTo(mClicks.PixelOf(6.0f, 3.0f));
    mHarness.FocusCanvas();
    struct Case
    {
        unsigned key;
        const char* prefix;
        std::function<float()> value;
    };
    const Case cases[] = {
        {GDK_KEY_Up, "Scale: ", [this] { return Editor()->mScale; }},
        {GDK_KEY_Left, "Rotation: ", [this] { return Editor()->mRotation; }},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.prefix);
        const float start = c.value();
        mHarness.KeyDown(c.key);
        ASSERT_TRUE(mHarness.RunUntil([&] { return c.value() > start + 0.3f; }));
        mHarness.KeyUp(c.key);
        ASSERT_TRUE(mHarness.RunFrames(3));
        EXPECT_EQ(mHarness.StatusText(), c.prefix + wxString(FormatFloat(c.value())));
    }
    // What the key gave is what is placed.
    const size_t sprites = Map()->GetSprites().size();
    mClicks.Click(6.0f, 3.0f);
    ASSERT_EQ(Map()->GetSprites().size(), sprites + 1);
    EXPECT_EQ(wxString(FormatFloat(Map()->GetSprites().back()->mScale)),
              wxString(FormatFloat(Editor()->mScale)));
}

// A mouse still moving delivers its last motion and the press together, and
// may move on before the release: all of it reaches the frame before the
// engine's next step. The press acts on the object it arrives on, not the one
// the pointer rested on before nor the one it moves on to, and the history
// names that object. A move is put down elsewhere and undone and redone
// whole; an erasure is undone and redone. The palette shows the lifted
// object's page with its item highlighted, and the object stays in hand.
TEST_F(CEditorWndUndoTest, APressMadeWhileMovingActsOnWhatItArrivesOn)
{
    const char* const wallA = "<obj code=\"aa\" x=\"3.5\" y=\"5.5\"/>";
    const char* const wallB = "<obj code=\"aa\" x=\"4.5\" y=\"5.5\" rot=\"90\"/>";
    const char* const tree = "tree.png\" x=\"1.5\" y=\"1.5\"";
    const char* const flower = "flower.png\" x=\"5\" y=\"2\"";
    const char* const shrine = "<region name=\"shrine\" x=\"2.5\" y=\"6.5\"";
    const sf::Vector2f onWallA(3.5f, 5.5f), onWallB(4.5f, 5.5f), onTree(1.5f, 1.5f), onFlower(5.0f, 2.0f),
        onShrine(2.5f, 6.5f), onExit(10.4f, 5.2f), onNothing(6.5f, 4.5f);
    // Where a lift is put down, the element it leaves there, and the item
    // the lift's page highlights.
    struct Move
    {
        sf::Vector2f to;
        const char* moved;
        int page;
        wxString item;
    };
    struct Case
    {
        const char* name;
        const char* tool;
        sf::Vector2f rest, arrive, release;
        const char* untouched; // an element the pointer passes over
        const char* pressed;   // the element arrived on
        std::optional<Move> move;
    };
    const Case cases[] = {
        {"lift wall after wall", "Modify object", onWallA, onWallB, onWallB, wallA, wallB,
         Move{{6.5f, 6.5f},
              "<obj code=\"aa\" x=\"6.5\" y=\"6.5\" rot=\"90\"/>",
              CEditorWnd::PHYSICALS_PAGE,
              "data/physicals/walls/wall.xml"}},
        {"lift wall after nothing", "Modify object", onNothing, onWallB, onWallB, wallA, wallB,
         Move{{8.5f, 4.5f},
              "<obj code=\"aa\" x=\"8.5\" y=\"4.5\" rot=\"90\"/>",
              CEditorWnd::PHYSICALS_PAGE,
              "data/physicals/walls/wall.xml"}},
        {"lift doodah after doodah", "Modify object", onTree, onFlower, onFlower, tree, flower,
         Move{{3.0f, 6.0f},
              "flower.png\" x=\"3\" y=\"6\"",
              CEditorWnd::DOODAHS_PAGE,
              "data/maps/doodahs/flower.png"}},
        {"lift doodah, moving on to another", "Modify object", onFlower, onFlower, onTree, tree, flower,
         Move{{3.0f, 6.0f},
              "flower.png\" x=\"3\" y=\"6\"",
              CEditorWnd::DOODAHS_PAGE,
              "data/maps/doodahs/flower.png"}},
        {"lift region after wall", "Modify object", onWallA, onShrine, onShrine, wallA, shrine,
         Move{{6.5f, 3.5f},
              "<region name=\"shrine\" x=\"6.5\" y=\"3.5\"",
              CEditorWnd::OTHER_PAGE,
              "Other/Place region"}},
        {"erase doodah after doodah", "Erase doodahs", onTree, onFlower, onFlower, tree, flower,
         std::nullopt},
        {"erase physical after physical", "Erase physicals", onWallA, onWallB, onWallB, wallA, wallB,
         std::nullopt},
        {"erase physical, moving on to another", "Erase physicals", onWallB, onWallB, onWallA, wallA, wallB,
         std::nullopt},
        {"erase region after region", "Erase region", onExit, onShrine, onShrine, "<region name=\"exit\"",
         shrine, std::nullopt},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        History()->Clear();
        // Other items highlighted in the pages a lift shows.
        mClicks.Select(Frame().doodahsTree, CEditorWnd::DOODAHS_PAGE, {"data/maps/doodahs/bush.png"});
        mClicks.Select(Frame().physicalsTree, CEditorWnd::PHYSICALS_PAGE,
                       {"data/physicals/obstacles/crate.xml"});
        mClicks.SelectTool(c.tool);
        const std::vector<std::string> before = Elements();
        ASSERT_TRUE(Has(Saved(), c.untouched));
        ASSERT_TRUE(Has(Saved(), c.pressed));

        mClicks.MoveTo(mClicks.PixelOf(c.rest.x, c.rest.y));
        mClicks.MoveAndPress(mClicks.PixelOf(c.arrive.x, c.arrive.y));
        const wxPoint release = mClicks.PixelOf(c.release.x, c.release.y);
        mHarness.SendCanvasMouse(wxEVT_MOTION, release.x, release.y);
        mHarness.SendCanvasMouse(wxEVT_LEFT_UP, release.x, release.y);
        ASSERT_TRUE(mHarness.RunFrames(3));
        std::string saved = Saved();
        EXPECT_TRUE(Has(saved, c.untouched)) << saved;
        EXPECT_FALSE(Has(saved, c.pressed)) << saved;
        if (c.move)
        {
            ASSERT_TRUE(Editor()->HasLifted());
            EXPECT_EQ(Frame().mNotebook->GetSelection(), c.move->page);
            const wxTreeCtrl* trees[] = {Frame().tilesTree, Frame().doodahsTree, Frame().physicalsTree,
                                         Frame().otherTree};
            EXPECT_EQ(CEditorHarness::SelectedTreePaths(trees[c.move->page]),
                      std::vector<wxString>{c.move->item});
            mClicks.ClickWhileMoving(c.move->to.x, c.move->to.y);
            EXPECT_FALSE(Editor()->HasLifted());
            EXPECT_EQ(Editor()->mMode, MODIFYING_MODE);
            saved = Saved();
            EXPECT_TRUE(Has(saved, c.untouched)) << saved;
            EXPECT_FALSE(Has(saved, c.pressed)) << saved;
            EXPECT_TRUE(Has(saved, c.move->moved)) << saved;
            EXPECT_EQ(Elements().size(), before.size());
        }
        else
        {
            EXPECT_EQ(Elements().size() + 1, before.size());
        }
        EXPECT_TRUE(MapTest::WorldIsTheMap());
        const std::vector<std::string> after = Elements();

        // One step back and forth, twice.
        for (int round = 0; round < 2; ++round)
        {
            Undo();
            EXPECT_EQ(Elements(), before);
            EXPECT_TRUE(MapTest::WorldIsTheMap());
            EXPECT_FALSE(History()->CanUndo());
            Redo();
            EXPECT_EQ(Elements(), after);
            EXPECT_TRUE(MapTest::WorldIsTheMap());
            EXPECT_FALSE(History()->CanRedo());
        }
        Undo();
        EXPECT_TRUE(mHarness.Prompts().mPrompts.empty());
    }
}

// A quick double click in erasing mode, its first press made while the mouse
// arrives: both presses reach the frame before the engine's step, and the
// object is erased once, with one record; undone, it is back once.
TEST_F(CEditorWndUndoTest, AQuickDoubleClickErasesOnceWithOneRecord)
{
    struct Case
    {
        const char* tool;
        sf::Vector2f at;
        const char* element;
    };
    const Case cases[] = {
        {"Erase doodahs", {5.0f, 2.0f}, "flower.png\" x=\"5\" y=\"2\""},
        {"Erase physicals", {7.5f, 5.5f}, "<obj code=\"ea\" x=\"7.5\" y=\"5.5\"/>"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.tool);
        History()->Clear();
        mClicks.SelectTool(c.tool);
        const std::vector<std::string> before = Elements();
        ASSERT_EQ(Count(Saved(), c.element), 1u);
        mClicks.MoveTo(mClicks.PixelOf(6.5f, 4.5f));
        mClicks.DoubleClickWhileMoving(mClicks.PixelOf(c.at.x, c.at.y));
        ASSERT_TRUE(mHarness.RunFrames(3));
        EXPECT_EQ(Count(Saved(), c.element), 0u);
        EXPECT_EQ(Elements().size() + 1, before.size());
        EXPECT_EQ(History()->GetUndoList().size(), 1u);

        Undo();
        EXPECT_EQ(Elements(), before);
        EXPECT_EQ(Count(Saved(), c.element), 1u);
        EXPECT_TRUE(MapTest::WorldIsTheMap());
        EXPECT_FALSE(History()->CanUndo());
    }
}
