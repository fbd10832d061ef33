#include "editor/CTileResource.h"

#include "Map/CTile.h"
#include "Rendering/CDisplayable.h"
#include "editor/CActionsList.h"
#include "editor/EditorActionBuilders.h"
#include "support/EditorWorld.h"
#include "support/RecordedDiagnostics.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
class CTileResourceTest : public testing::Test
{
protected:
    const std::string& CodeAt(int x, int y) const
    {
        return world.Map()->GetTiles()[static_cast<size_t>(y * world.Map()->GetWidth() + x)].GetCode();
    }

    EditorWorld world;
    CEditor* editor = world.editor;
    CActionsList* history = CActionsList::GetSingleton();
};
} // namespace

// Row 4 of the sample map reads "ca aa aa aa aa ba ba ba da da ba ba"; dirt
// is "ba". Painting it from column 1 to 10 changes six cells and records
// each of them once, however often the mouse moves within a cell.
TEST_F(CTileResourceTest, DraggingPaintsEveryCellAndRecordsTheChangedOnes)
{
    editor->SelectItem("data/maps/themes/test/dirt.png");
    const sf::Vector2i start = world.PixelOf(1.5f, 4.5f);
    world.MoveTo(start.x, start.y);
    world.Button(0, true, start.x, start.y);
    world.Step();
    for (int column = 1; column <= 10; ++column)
        for (float within : {0.25f, 0.5f, 0.75f})
            world.MoveToTile(static_cast<float>(column) + within, 4.5f);
    world.Step();
    world.Button(0, false, start.x, start.y);
    world.Step();

    for (int column = 1; column <= 10; ++column)
        EXPECT_EQ(CodeAt(column, 4), "ba") << column;
    EXPECT_EQ(CodeAt(0, 4), "ca");
    EXPECT_EQ(CodeAt(11, 4), "ba");

    std::vector<EditorAction> expected;
    for (int column : {1, 2, 3, 4, 8, 9})
    {
        const std::string old = column < 8 ? "aa" : "da";
        // The press paints at the point pressed, each move where it was.
        const float x = column == 1 ? 1.5f : static_cast<float>(column) + 0.25f;
        expected.push_back(MakeSetTileAction(x, 4.5f, old, "ba"));
    }
    EXPECT_EQ(std::vector<EditorAction>(history->GetUndoList().begin(), history->GetUndoList().end()),
              expected);

    // After the release moving paints nothing.
    world.MoveToTile(2.5f, 6.5f);
    world.Step();
    EXPECT_EQ(CodeAt(2, 6), "aa");
}

// A click beside the grid touches no cell and adds no tile type, and a
// record made before the map shrank is refused when it comes back.
TEST_F(CTileResourceTest, PointsOutsideTheGridChangeNothing)
{
    const std::string original = world.Written();
    editor->SelectItem("data/maps/themes/forest/grass.png");
    const sf::Vector2f outside[] = {{-0.5f, 2.5f}, {2.5f, -0.5f}, {-0.2f, -0.2f},
                                    {12.0f, 2.5f}, {12.1f, 7.5f}, {3.5f, 8.0f}};
    for (const sf::Vector2f& point : outside)
    {
        SCOPED_TRACE(point.x);
        SCOPED_TRACE(point.y);
        world.ClickTile(point.x, point.y);
        editor->mCurrentResource->Place(point.x, point.y, 0.0f, 1.0f, false);
    }
    EXPECT_EQ(world.Written(), original);
    EXPECT_TRUE(history->GetUndoList().empty());

    editor->mCurrentResource->Place(10.5f, 6.5f, 0.0f, 1.0f, false);
    ASSERT_EQ(history->GetUndoList().size(), 1u);
    const EditorAction record = history->GetUndoList().back();
    ASSERT_TRUE(world.Map()->Resize(6, 4, ""));
    RecordedDiagnostics diagnostics;
    EXPECT_FALSE(world.Map()->SetTile(static_cast<int>(record.x), static_cast<int>(record.y), record.s1));
    EXPECT_EQ(world.Map()->GetTiles().size(), 24u);
    editor->mCurrentResource->Place(10.5f, 6.5f, 0.0f, 1.0f, false);
    EXPECT_EQ(history->GetUndoList().size(), 1u);
}

TEST_F(CTileResourceTest, ThePreviewSitsOnTheCellUnderTheMouse)
{
    editor->SelectItem("data/maps/themes/test/water.png");
    editor->mRotation = 30.0f;
    world.MoveToTile(3.2f, 4.9f);
    world.Step();
    const CDisplayable* cursor = editor->GetCursor();
    EXPECT_TRUE(cursor->GetVisible());
    EXPECT_EQ(cursor->GetStaticImageName(), "data/maps/themes/test/water.png");
    EXPECT_EQ(cursor->mSprite.getPosition(), sf::Vector2f(3.5f * 64.0f, 4.5f * 64.0f));
    EXPECT_EQ(cursor->mSprite.getRotation(), 0.0f);
    EXPECT_EQ(cursor->GetSizeX(), 1.0f);
    EXPECT_EQ(cursor->GetZIndex(), Map::CTile::kLayer);
}

// Its tile type would make the saved map fail to load.
TEST_F(CTileResourceTest, AnImageThatDidNotLoadIsNeverPainted)
{
    const std::string original = world.Written();
    RecordedDiagnostics diagnostics;
    editor->SelectItem("data/maps/themes/test/no-such-tile.png");
    const size_t mark = ConsoleTest::OutputMark();
    world.ClickTile(2.5f, 2.5f);
    world.ClickTile(3.5f, 2.5f);
    EXPECT_EQ(world.Written(), original);
    EXPECT_EQ(ConsoleTest::Joined(ConsoleTest::OutputSince(mark)),
              std::wstring(L"Cannot place data/maps/themes/test/no-such-tile.png: its image did not load"));
}
