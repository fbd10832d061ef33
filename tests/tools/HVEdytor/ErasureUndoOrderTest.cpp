// Erasures and moves undone through the real frame give the map back as its
// file has it: every object, sprite and region at its own place in its list,
// which the file keeps and saved games number the map's objects by.

#include "CEditorWnd.h"
#include "Map/CMap.h"
#include "Map/CMapManager.h"
#include "editor/CActionsList.h"
#include "editor/CEditor.h"
#include "support/MapTestSupport.h"
#include "support/MapWorldSerials.h"
#include "support/TempFolder.h"
#include "tools/support/CCanvasClicks.h"
#include "tools/support/CEditorHarness.h"

#include <gtest/gtest.h>

#include <gdk/gdk.h>
#include <gdk/gdkkeysyms.h>

#include <string>
#include <vector>

namespace
{
const char* const kOriginalMap = "data/maps/test.xml";

class ErasureUndoOrderTest : public testing::Test
{
protected:
    ErasureUndoOrderTest() { OpenCopy(); }

    // A fresh copy of the map, opened through File > Open.
    void OpenCopy()
    {
        mFolder.Write("level.xml", mOriginal);
        mHarness.OpenMap(mLevel);
        ASSERT_EQ(Map()->GetFileName(), mLevel);
        // Open's own file dialog.
        mHarness.Prompts().mPrompts.clear();
    }

    CEditor* Editor() { return CEditor::GetSingleton(); }
    Map::CMap* Map() { return MapTest::Current(); }
    CActionsList* History() { return CActionsList::GetSingleton(); }

    void Undo() { mHarness.ChooseMenuItem("Edit", "Undo"); }
    void Redo() { mHarness.ChooseMenuItem("Edit", "Redo"); }
    // File > Save, to the map's own file; that file's bytes.
    std::string Save()
    {
        mHarness.ChooseMenuItem("File", "Save");
        EXPECT_EQ(mHarness.StatusText(), "Map saved: " + wxString::FromUTF8(mLevel));
        return ReadWholeFile(mLevel);
    }

    // The serials of the map's objects, sprites and regions, each list in
    // its order.
    std::vector<std::vector<int>> Order()
    {
        std::vector<std::vector<int>> lists(3);
        for (const auto& object : Map()->GetObjects())
            lists[0].push_back(object->mSerial);
        for (const auto& sprite : Map()->GetSprites())
            lists[1].push_back(sprite->mSerial);
        for (const auto& region : Map()->GetRegions())
            lists[2].push_back(region->mSerial);
        return lists;
    }

    // First: it gives the working directory the game the map is read from.
    CEditorHarness mHarness;
    CCanvasClicks mClicks{mHarness};
    TempFolder mFolder;
    const std::string mOriginal = ReadWholeFile(kOriginalMap);
    const std::string mLevel = mFolder.Write("level.xml", mOriginal);
};
} // namespace

// One object of each kind, none the last of its list, erased by a click and
// undone: the map has no change and Save writes the file as it was.
TEST_F(ErasureUndoOrderTest, AnErasureUndoneSavesTheFileByteForByte)
{
    struct Case
    {
        const char* tool;
        float x, y;
        const char* erased; // a text of the erased element
    };
    const Case cases[] = {
        {"Erase physicals", 5.5f, 1.5f, "<obj code=\"ca\" x=\"5.5\" y=\"1.5\">"}, // the gate, fourth of nine
        {"Erase doodahs", 5.0f, 2.0f, "flower.png"},                              // third of four
        {"Erase region", 10.4f, 5.2f, "<region name=\"exit\""},                   // first of two
        {"Erase physicals", 10.4f, 5.2f, "<region name=\"exit\""},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::string(c.tool) + ": " + c.erased);
        OpenCopy();
        mClicks.SelectTool(c.tool);
        mClicks.Click(c.x, c.y);
        ASSERT_TRUE(Map()->IsModified());
        const std::string erased = MapTest::Written(*Map());
        ASSERT_EQ(erased.find(c.erased), std::string::npos) << erased;

        Undo();
        EXPECT_FALSE(Map()->IsModified());
        EXPECT_TRUE(MapTest::WorldIsTheMap());
        EXPECT_EQ(Save(), mOriginal);
    }
}

// Two objects erased, undone in reverse, redone and undone again: each comes
// back at its own number, the gate at 3 and the crate at 5.
TEST_F(ErasureUndoOrderTest, ErasuresUndoneAndRedoneInARowKeepTheOrder)
{
    const std::vector<std::vector<int>> original = Order();
    const int gate = Map()->GetObjects()[3]->mSerial;
    const int crate = Map()->GetObjects()[5]->mSerial;
    mClicks.SelectTool("Erase physicals");
    mClicks.Click(5.5f, 1.5f);
    ASSERT_EQ(Map()->FindObject(gate), nullptr);
    mClicks.Click(7.5f, 5.5f);
    ASSERT_EQ(Map()->FindObject(crate), nullptr);
    const std::vector<std::vector<int>> erased = Order();
    const std::string erasedText = MapTest::Written(*Map());

    for (int round = 0; round < 2; ++round)
    {
        SCOPED_TRACE(round == 0 ? "undone" : "redone, then undone again");
        Undo();
        EXPECT_EQ(Map()->FindObjectNumber(crate), 4) << "the gate is still erased";
        Undo();
        EXPECT_EQ(Map()->FindObjectNumber(gate), 3);
        EXPECT_EQ(Map()->FindObjectNumber(crate), 5);
        EXPECT_EQ(Order(), original);
        EXPECT_EQ(MapTest::Written(*Map()), mOriginal);
        EXPECT_FALSE(Map()->IsModified());

        Redo();
        Redo();
        EXPECT_EQ(Order(), erased);
        EXPECT_EQ(MapTest::Written(*Map()), erasedText);
    }
    Undo();
    Undo();
    EXPECT_EQ(Save(), mOriginal);
}

// A move, its undo, and a move given up leave the moved object at its place:
// a physical, a doodah and a region.
TEST_F(ErasureUndoOrderTest, AMoveUndoneOrGivenUpKeepsTheObjectsPlace)
{
    struct Case
    {
        const char* name;
        float fromX, fromY, toX, toY;
    };
    const Case cases[] = {
        {"the gate", 5.5f, 1.5f, 6.5f, 3.5f},
        {"the flower", 5.0f, 2.0f, 3.0f, 6.0f},
        {"the exit", 11.0f, 4.5f, 8.5f, 6.0f},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        OpenCopy();
        const std::vector<std::vector<int>> original = Order();
        mClicks.SelectTool("Modify object");
        mClicks.Click(c.fromX, c.fromY);
        ASSERT_TRUE(Editor()->HasLifted());
        mClicks.Click(c.toX, c.toY);
        ASSERT_FALSE(Editor()->HasLifted());
        ASSERT_NE(MapTest::Written(*Map()), mOriginal);
        EXPECT_EQ(Order(), original) << "moved where it stands in the list";

        Undo();
        EXPECT_EQ(Order(), original);
        Redo();
        Undo();
        EXPECT_EQ(Order(), original);
        EXPECT_EQ(Save(), mOriginal);

        // Lifted, and put back by M before it is put down.
        mClicks.Click(c.fromX, c.fromY);
        ASSERT_TRUE(Editor()->HasLifted());
        mHarness.FocusCanvas();
        mHarness.PressKey(GDK_KEY_m);
        ASSERT_TRUE(mHarness.RunUntil([this] { return !Editor()->HasLifted(); }));
        EXPECT_EQ(Order(), original);
        EXPECT_TRUE(MapTest::WorldIsTheMap());
        EXPECT_EQ(Save(), mOriginal);
    }
}

// Erase physicals erases the region it highlights as Erase region does: the
// map loses it with the canvas, the change is marked and recorded, Save
// leaves it out, and Undo puts it back where it was.
TEST_F(ErasureUndoOrderTest, ErasingPhysicalsOnARegionErasesTheRegion)
{
    ASSERT_NE(mOriginal.find("<region name=\"shrine\""), std::string::npos);
    const int shrine = Map()->GetRegions()[1]->mSerial;
    mClicks.SelectTool("Erase physicals");
    mClicks.Click(2.5f, 6.5f);
    EXPECT_EQ(Map()->FindRegion(shrine), nullptr);
    EXPECT_TRUE(MapTest::WorldIsTheMap());
    EXPECT_TRUE(Map()->IsModified());
    ASSERT_EQ(History()->GetUndoList().size(), 1u);
    EXPECT_EQ(History()->GetUndoList().back().kind, EditorActionKind::AddRegion);
    const std::string saved = Save();
    EXPECT_EQ(saved.find("shrine"), std::string::npos) << saved;
    EXPECT_FALSE(Map()->IsModified());

    Undo();
    EXPECT_NE(Map()->FindRegion(shrine), nullptr);
    EXPECT_TRUE(MapTest::WorldIsTheMap());
    EXPECT_EQ(Save(), mOriginal);
    EXPECT_TRUE(mHarness.Prompts().mPrompts.empty());
}
