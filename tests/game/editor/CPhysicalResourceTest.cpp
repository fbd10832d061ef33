/*
 * Checks how the editor previews and places objects built from physical templates. Each test
 * selects an item by its path, moves the mouse to a point in tile units and steps the world before
 * it reads the editor's cursor as the preview. A click then tries to place the object, and the
 * outcome is read from the map's newest object or its written text.
 */
#include "editor/CPhysicalResource.h"

#include "Logic/CPhysical.h"
#include "Logic/CWall.h"
#include "Map/CObjectDescriptor.h"
#include "Rendering/CDisplayable.h"
#include "support/EditorWorld.h"
#include "support/RecordedDiagnostics.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
class CPhysicalResourceTest : public testing::Test
{
protected:
    EditorWorld world;
    // Borrowed from world, which has to stay declared first because members are initialised in
    // declaration order.
    CEditor* editor = world.editor;
};
} // namespace

TEST_F(CPhysicalResourceTest, ThePreviewTakesTheTemplatesLookAndFollowsTheMouse)
{
    editor->SelectItem("data/physicals/monsters/walker.xml");
    editor->mRotation = 45.0f;
    world.MoveToTile(4.25f, 3.75f);
    world.Step();
    const CDisplayable* cursor = editor->GetCursor();
    EXPECT_TRUE(cursor->GetVisible());
    EXPECT_EQ(cursor->GetZIndex(), CPhysical::kDefaultLayer);
    EXPECT_EQ(cursor->GetSizeX(), 0.8f);
    EXPECT_EQ(cursor->mSprite.getColor(), sf::Color(255, 229, 229, 255));
    EXPECT_EQ(cursor->GetAnimationName(), "walker-idle");
    // The preview keeps the exact mouse point instead of snapping to a cell: at 64 pixels a tile,
    // 4.25 gives 272 and 3.75 gives 240.
    EXPECT_EQ(cursor->mSprite.getPosition(), sf::Vector2f(4.25f * 64.0f, 3.75f * 64.0f));
    // The sprite turns the opposite way to the editor's angle: 45 shows as 360 - 45 = 315, while
    // the placed object keeps 45.
    EXPECT_EQ(cursor->mSprite.getRotation(), 315.0f);

    world.ClickTile(4.25f, 3.75f);
    const Map::CObjectDescriptor& placed = *world.Map()->GetObjects().back();
    EXPECT_EQ(placed.mTemplate->mFileName, "data/physicals/monsters/walker.xml");
    EXPECT_EQ(placed.mRotation, 45);
    EXPECT_EQ(placed.mName, "");
}

// The otherwise invisible wall is placed by its picture, and never turned.
TEST_F(CPhysicalResourceTest, InvisibleWallsShowTheirPictureAndAreNeverTurned)
{
    editor->SelectItem("data/physicals/invisible-wall.xml");
    // Set to a non-zero angle so that the zeros below come from the wall itself, not from an unset
    // rotation.
    editor->mRotation = 90.0f;
    world.MoveToTile(6.5f, 3.5f);
    world.Step();
    const CDisplayable* cursor = editor->GetCursor();
    EXPECT_EQ(cursor->GetStaticImageName(), "data/physicals/walls/invisible-wall.png");
    EXPECT_EQ(cursor->GetZIndex(), CWall::kEditorLayer);
    EXPECT_EQ(cursor->mSprite.getRotation(), 0.0f);

    world.ClickTile(6.5f, 3.5f);
    EXPECT_EQ(world.Map()->GetObjects().back()->mRotation, 0);
    // A rotation of 0 is left out of the written line; the ordinary wall below, given the same 90
    // degrees, does get its rot attribute.
    EXPECT_NE(world.Written().find("\t<obj code=\"ba\" x=\"6.5\" y=\"3.5\"/>\n"), std::string::npos);

    editor->SelectItem("data/physicals/walls/wall.xml");
    editor->mRotation = 90.0f;
    world.ClickTile(7.5f, 3.5f);
    EXPECT_NE(world.Written().find("\t<obj code=\"aa\" x=\"7.5\" y=\"3.5\" rot=\"90\"/>\n"),
              std::string::npos);
}

// The map's object types are its templates: an object of a template that
// did not load could not be saved in a form that loads again.
TEST_F(CPhysicalResourceTest, ATemplateThatDidNotLoadIsNeverPlaced)
{
    const std::string original = world.Written();
    RecordedDiagnostics diagnostics;
    editor->SelectItem("data/physicals/monsters/no-such-monster.xml");
    // A path that fails to load still becomes the current resource, so the refusal has to come at
    // placement, not at selection.
    ASSERT_NE(editor->mCurrentResource, nullptr);
    EXPECT_EQ(editor->mCurrentResource->GetPath(), "data/physicals/monsters/no-such-monster.xml");

    // It previews as a plain white square of one tile.
    world.MoveToTile(4.5f, 4.5f);
    world.Step();
    const CDisplayable* cursor = editor->GetCursor();
    EXPECT_TRUE(cursor->GetVisible());
    EXPECT_EQ(cursor->mSprite.getTexture(), nullptr);
    EXPECT_EQ(cursor->GetStaticImageName(), "");
    EXPECT_EQ(cursor->GetAnimationState(), nullptr);
    EXPECT_EQ(cursor->GetSizeX(), 1.0f);
    EXPECT_EQ(cursor->mSprite.getColor(), sf::Color::White);

    // Taken just before the click, so that the comparison covers only what is printed from here
    // on.
    const size_t mark = ConsoleTest::OutputMark();
    world.ClickTile(4.5f, 4.5f);
    EXPECT_EQ(
        ConsoleTest::Joined(ConsoleTest::OutputSince(mark)),
        std::wstring(L"Cannot place data/physicals/monsters/no-such-monster.xml: its template did not load"));
    EXPECT_EQ(world.Written(), original);

    // Nor does the map take a type without a template from anyone else.
    diagnostics.Take();
    EXPECT_EQ(world.Map()->AddObjectType(nullptr), nullptr);
    EXPECT_NE(diagnostics.Text().find("ERROR: no template for a new object type"), std::string::npos);

    TempFolder folder;
    const std::string saved = folder / "saved.xml";
    ASSERT_TRUE(world.Map()->SaveToFile(saved));
    EXPECT_NE(MapTest::Load(saved), nullptr);
}
