/*
 * Edits maps through CMap and checks what each edit leaves: tile codes, descriptors, size, the
 * modified flag and what is drawn. Maps come from small generated grids or from fixture files, and
 * a refused edit must leave its map as it was. Tiles are stored row by row, the cell (x, y) at y *
 * width + x, so a change of width moves all rows but the first. Each loaded tile also has a
 * displayable in a layer shared with other maps; being in that layer and being visible are
 * separate states, and visibility follows UpdateVisibleTiles.
 */
#include "Map/CMap.h"

#include "Rendering/CDisplayable.h"
#include "Rendering/CDrawableManager.h"
#include "support/FixtureData.h"
#include "support/LayerTestSupport.h"
#include "support/MapTestSupport.h"
#include "support/RecordedDiagnostics.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <SFML/Graphics/RenderTexture.hpp>

#include <algorithm>
#include <cmath>
#include <functional>
#include <sstream>

using Map::CMap;

namespace
{
// A new fixture is built for each test, so the engine set-up runs before each body and the file
// numbers start again.
class CMapEditTest : public testing::Test
{
protected:
    CMapEditTest() { MapTest::Start(); }

    // A map of that size whose tile at (x, y) has the code of type
    // (x + y) % 2, "aa" or "ba", plus the given elements.
    CMap* Grid(int width, int height, const std::string& body = "")
    {
        std::ostringstream text;
        text << "<map>\n\t<version>3</version>\n\t<width>" << width << "</width>\n\t<height>" << height
             << "</height>\n"
             << "\t<tiletype code=\"aa\" image=\"data/maps/themes/test/rgrass.png\"/>\n"
             << "\t<tiletype code=\"ba\" image=\"data/maps/themes/test/dirt.png\"/>\n\t<tiles>";
        // Grid(2, 2) gives the rows "aa ba" and "ba aa", so a row that slipped by one cell shows
        // up in the codes.
        for (int y = 0; y < height; ++y)
        {
            text << "\n\t\t";
            for (int x = 0; x < width; ++x)
                text << ((x + y) % 2 ? "ba " : "aa ");
        }
        text << "\n\t</tiles>\n" << body << "</map>";
        // The counter goes up before use, so the first grid is grid1.xml and two grids in one test
        // never share a file.
        return MapTest::Load(folder.Write("grid" + std::to_string(++mMaps) + ".xml", text.str()));
    }

    // Tells only whether the layer lists the drawable, not whether it shows. Tests also pass
    // addresses of displayables that an edit has removed, so the pointer must not be followed on
    // the caller's side afterwards.
    static bool IsDrawn(const IDrawable* drawable) { return IsInLayer(drawable, Map::CTile::kLayer); }

    TempFolder folder;
    int mMaps = 0;
};
} // namespace

TEST_F(CMapEditTest, GeneratedCodesRunAaBaCaAndTheTwentySeventhIsAb)
{
    CMap map;
    std::vector<std::string> codes;
    // The first letter changes fastest. Number 25 gives "za"; for number 26 the first letter wraps
    // to "a" and the second moves on to "b", which gives "ab".
    for (int i = 0; i < 27; ++i)
        codes.push_back(map.AddTileType("data/maps/themes/test/image" + std::to_string(i) + ".png")->mCode);
    EXPECT_EQ(codes[0], "aa");
    EXPECT_EQ(codes[1], "ba");
    EXPECT_EQ(codes[2], "ca");
    EXPECT_EQ(codes[25], "za");
    EXPECT_EQ(codes[26], "ab");
    EXPECT_EQ(map.GetTileTypes().back()->mIndex, -1);
}

TEST_F(CMapEditTest, AnImageOrTemplateAlreadyInUseKeepsItsType)
{
    CMap* map = MapTest::Load(FixtureData::Install("maps/writer-extras.xml"));
    ASSERT_NE(map, nullptr);
    // The image already has a type in this map, so that type comes back with its code and index
    // and the list does not grow.
    const Map::CTileType* atlas = map->AddTileType("data/maps/themes/test/tileset.png");
    ASSERT_NE(atlas, nullptr);
    EXPECT_EQ(atlas->mCode, "aa");
    EXPECT_EQ(atlas->mIndex, 3);
    // "aa" and "ba" are taken, "a&b" is no generated code.
    EXPECT_EQ(map->AddTileType("data/maps/themes/test/water.png")->mCode, "ca");
    EXPECT_EQ(map->GetTileTypes().size(), 4u);

    CPhysicalTemplate* wall = map->GetObjectTypes()[0]->mTemplate.Get();
    // The same pointer must come back: an object type is recognised by its template, and a second
    // entry would give one template two codes.
    EXPECT_EQ(map->AddObjectType(wall), map->GetObjectTypes()[0].get());
    EXPECT_EQ(map->GetObjectTypes().size(), 1u);
}

// With every one of the 500 codes in use a new type is refused, rather than
// one with a code no tile type has; a resize that needs it changes nothing.
TEST_F(CMapEditTest, WithAllFiveHundredCodesInUseNoTypeIsAdded)
{
    CMap* map = Grid(2, 2);
    ASSERT_NE(map, nullptr);
    // The grid starts with two types, so the loop adds 498. It counts the list instead of i, and
    // the assertion inside ends it if a type is refused, since the size would then stop growing.
    for (int i = 0; map->GetTileTypes().size() < 500; ++i)
        ASSERT_NE(map->AddTileType("data/maps/themes/test/image" + std::to_string(i) + ".png"), nullptr);

    RecordedDiagnostics diagnostics;
    EXPECT_EQ(map->AddTileType("data/maps/themes/test/one-too-many.png"), nullptr);
    // The fill image would need a 501st code. The type has to be found before any cell is touched,
    // which the unchanged width of 2 and the four tiles below confirm.
    EXPECT_FALSE(map->Resize(3, 3, "data/maps/themes/test/one-too-many.png"));
    const std::string err = diagnostics.Text();
    EXPECT_NE(err.find("ERROR: all 500 tile codes are in use"), std::string::npos) << err;
    EXPECT_EQ(map->GetTileTypes().size(), 500u);
    EXPECT_EQ(map->GetWidth(), 2);
    EXPECT_EQ(map->GetTiles().size(), 4u);
}

TEST_F(CMapEditTest, GrowingKeepsEveryRowAndFillsTheNewCells)
{
    CMap* map = Grid(2, 2);
    ASSERT_NE(map, nullptr);
    // Without a fill image the new cells take the map's first type. The old rows "aa ba" and "ba
    // aa" become "aa ba aa" and "ba aa aa", followed by a whole row of "aa".
    ASSERT_TRUE(map->Resize(3, 3, ""));
    EXPECT_EQ(map->GetWidth(), 3);
    EXPECT_EQ(map->GetHeight(), 3);
    // The header keeps its own copy of the size, which has to follow the map's.
    EXPECT_EQ(map->GetHeader().width, 3);
    EXPECT_EQ(map->GetHeader().height, 3);
    EXPECT_EQ(MapTest::TileCodes(*map),
              (std::vector<std::string>{"aa", "ba", "aa", "ba", "aa", "aa", "aa", "aa", "aa"}));
    // New cells get their drawables when the resized map is loaded again.
    EXPECT_EQ(map->GetTiles()[2].GetDisplayable(), nullptr);
    // Index 1 is the old cell (1, 0), which keeps its drawable; index 2 is a cell the wider row
    // gained.
    EXPECT_NE(map->GetTiles()[1].GetDisplayable(), nullptr);

    // With a fill image the fill is its type, added when needed.
    ASSERT_TRUE(map->Resize(4, 3, "data/maps/themes/test/water.png"));
    EXPECT_EQ(map->GetTileTypes().back()->mCode, "ca");
    // Only the fourth column is new, so "ca" stands at the end of each of the three rows and
    // nowhere else.
    EXPECT_EQ(MapTest::TileCodes(*map), (std::vector<std::string>{"aa", "ba", "aa", "ca", "ba", "aa", "aa",
                                                                  "ca", "aa", "aa", "aa", "ca"}));
}

TEST_F(CMapEditTest, ShrinkingDropsWhatFallsOutside)
{
    const std::string wall = "\t<objtype code=\"aa\" file=\"data/physicals/walls/wall.xml\"/>\n";
    // The elements lie on both sides of the coming edges. With height 5, y 4.9 stays inside while
    // y 5 is already outside; the region at x 9.5 survives that cut but not the later width of 3.
    CMap* map = Grid(10, 10,
                     wall + "\t<obj code=\"aa\" x=\"3\" y=\"4.9\"/>\n\t<obj code=\"aa\" x=\"3\" y=\"5\"/>\n"
                            "\t<region name=\"in\" x=\"9.5\" y=\"1\" rot=\"0\" scale=\"1\">\n\t</region>\n"
                            "\t<region name=\"out\" x=\"1\" y=\"7\" rot=\"0\" scale=\"1\">\n\t</region>\n"
                            "\t<sprite file=\"data/maps/doodahs/rock.png\" x=\"1\" y=\"5\" z=\"foreground\" "
                            "scale=\"1\" rot=\"0\"/>\n"
                            "\t<sprite file=\"data/maps/doodahs/rock.png\" x=\"1\" y=\"2\" z=\"foreground\" "
                            "scale=\"1\" rot=\"0\"/>\n");
    ASSERT_NE(map, nullptr);
    const CDisplayable* kept = map->GetTiles()[0].GetDisplayable();
    // Index 55 is the cell (5, 5) of the ten-wide grid, in the first row that is cut off.
    const CDisplayable* dropped = map->GetTiles()[55].GetDisplayable();

    ASSERT_TRUE(map->Resize(10, 5, ""));
    EXPECT_EQ(map->GetTiles().size(), 50u);
    ASSERT_EQ(map->GetObjects().size(), 1u);
    EXPECT_EQ(map->GetObjects()[0]->mY, 4.9f);
    ASSERT_EQ(map->GetRegions().size(), 1u);
    EXPECT_EQ(map->GetRegions()[0]->mName, "in");
    ASSERT_EQ(map->GetSprites().size(), 1u);
    EXPECT_EQ(map->GetSprites()[0]->mY, 2.0f);
    // A surviving tile keeps the very same displayable instead of getting a new one, so it stays
    // in the layer.
    EXPECT_EQ(map->GetTiles()[0].GetDisplayable(), kept);
    EXPECT_TRUE(IsDrawn(kept));
    EXPECT_FALSE(IsDrawn(dropped));

    // Narrower: each row keeps its first cells; the region at x 9.5 goes.
    ASSERT_TRUE(map->Resize(3, 5, ""));
    EXPECT_EQ(map->GetTiles().size(), 15u);
    // With a width of 3, index 3 is the first cell of the second row, (0, 1), and (0 + 1) % 2
    // gives "ba".
    EXPECT_EQ(map->GetTiles()[3].GetCode(), "ba");
    EXPECT_TRUE(map->GetRegions().empty());
    EXPECT_EQ(map->GetHeader().width, 3);

    // Narrower and taller at once.
    ASSERT_TRUE(map->Resize(2, 6, ""));
    // The first five rows keep their first two cells, so they still alternate; the sixth is new
    // and filled with "aa".
    EXPECT_EQ(MapTest::TileCodes(*map), (std::vector<std::string>{"aa", "ba", "ba", "aa", "aa", "ba", "ba",
                                                                  "aa", "aa", "ba", "aa", "aa"}));
}

TEST_F(CMapEditTest, ASizeOutOfRangeChangesNothing)
{
    CMap* map = Grid(2, 2);
    ASSERT_NE(map, nullptr);
    // Covers a zero on either side, a negative side, and a size of 25 million cells, which is
    // refused as too large.
    for (const auto& [width, height] :
         {std::pair{0, 5}, std::pair{5, 0}, std::pair{-3, 2}, std::pair{5000, 5000}})
    {
        // A recorder for each round keeps the message of an earlier size from satisfying the
        // search for this one.
        RecordedDiagnostics diagnostics;
        EXPECT_FALSE(map->Resize(width, height, ""));
        EXPECT_NE(diagnostics.Text().find("ERROR: Invalid new map size: " + std::to_string(width) + " x " +
                                          std::to_string(height) + " (CMap::Resize())\n"),
                  std::string::npos);
    }
    EXPECT_EQ(map->GetWidth(), 2);
    EXPECT_EQ(MapTest::TileCodes(*map), (std::vector<std::string>{"aa", "ba", "ba", "aa"}));

    // The size is valid here, but a map without tile types has nothing to fill its cells with, so
    // the resize still fails.
    CMap empty;
    RecordedDiagnostics diagnostics;
    EXPECT_FALSE(empty.Resize(2, 2, ""));
    EXPECT_NE(diagnostics.Text().find("ERROR: couldn't find any tile type! (CMap::Resize())"),
              std::string::npos);
}

TEST_F(CMapEditTest, SetTileReplacesACellInsideTheGridOnly)
{
    CMap* map = Grid(2, 1);
    ASSERT_NE(map, nullptr);
    // Taken before the edit, because SetTile gives the cell another displayable. Afterwards the
    // address is good only for looking it up in the layer.
    const CDisplayable* old = map->GetTiles()[1].GetDisplayable();
    ASSERT_TRUE(map->SetTile(1, 0, "aa"));
    EXPECT_EQ(map->GetTiles()[1].GetCode(), "aa");
    EXPECT_FALSE(IsDrawn(old));
    const CDisplayable* now = map->GetTiles()[1].GetDisplayable();
    ASSERT_NE(now, nullptr);
    EXPECT_TRUE(IsDrawn(now));
    EXPECT_EQ(now->GetStaticImageName(), "data/maps/themes/test/rgrass.png");
    // The sprite stands at the centre of its cell: with 64-pixel tiles, 1.5 * 64 = 96 across and
    // 0.5 * 64 = 32 down.
    EXPECT_EQ(now->mSprite.getPosition(), sf::Vector2f(96.0f, 32.0f));
    // A replaced tile joins the layer hidden, even where the view is looking; the next
    // UpdateVisibleTiles decides whether it shows.
    EXPECT_FALSE(now->GetVisible());

    // Each pair steps over just one edge of the 2 by 1 grid, so all four bounds are tried
    // separately.
    for (const auto& [x, y] : {std::pair{-1, 0}, std::pair{2, 0}, std::pair{0, 1}, std::pair{0, -1}})
    {
        RecordedDiagnostics diagnostics;
        EXPECT_FALSE(map->SetTile(x, y, "ba"));
        EXPECT_NE(diagnostics.Text().find("ERROR: CMap::SetTile"), std::string::npos);
    }
    EXPECT_EQ(MapTest::TileCodes(*map), (std::vector<std::string>{"aa", "aa"}));
}

TEST_F(CMapEditTest, OnlyTheTilesUnderTheViewAreShown)
{
    CMap* map = Grid(3, 3);
    ASSERT_NE(map, nullptr);
    // Draws the grid as one character per tile, row after row: in a 3 by 3 map the first three
    // characters are the top row.
    auto visible = [&]
    {
        std::string shown;
        for (const Map::CTile& tile : map->GetTiles())
            shown += tile.GetDisplayable()->GetVisible() ? '#' : '.';
        return shown;
    };
    EXPECT_EQ(visible(), ".........");
    // The arguments are the left, top, right and bottom edges in tiles. The near edges round down
    // and the far ones reach one tile further, so a view of no size at the corner shows columns
    // and rows 0 to 1.
    map->UpdateVisibleTiles(0.0f, 0.0f, 0.0f, 0.0f);
    EXPECT_EQ(visible(), "##.##....");
    EXPECT_EQ(map->GetVisibleTiles().x1, 1);
    // Columns run from 1 to 1 + 1 = 2. Rows start at 1, and the bottom edge of 5 is cut back to
    // the last row, 2.
    map->UpdateVisibleTiles(1.5f, 1.2f, 1.7f, 5.0f);
    EXPECT_EQ(visible(), "....##.##");
    // Neither 1e30 nor NaN fits an int, and converting them directly would be undefined, so the
    // edges must be limited first. The NaN bottom edge acts like 0 and shows rows 0 and 1.
    map->UpdateVisibleTiles(-100.0f, -1.0f, 1e30f, std::nanf(""));
    EXPECT_EQ(visible(), "######...");
}

TEST_F(CMapEditTest, RemovingBySerialTakesOnlyThatDescriptor)
{
    CMap* map = MapTest::Load("data/maps/test.xml");
    ASSERT_NE(map, nullptr);
    const size_t objects = map->GetObjects().size();
    // No descriptor has a negative serial here, so these calls find nothing and must not fall back
    // on some other element.
    map->RemoveObject(-5);
    map->RemoveSprite(-5);
    map->RemoveRegion(-5);
    EXPECT_EQ(map->GetObjects().size(), objects);

    // Serials are read before anything goes, because positions in the lists shift with a removal
    // while a serial keeps naming the same descriptor.
    const int object = map->GetObjects()[1]->mSerial;
    const int sprite = map->GetSprites()[0]->mSerial;
    const int region = map->GetRegions()[0]->mSerial;
    EXPECT_EQ(map->FindRegion(region), map->GetRegions()[0].get());
    map->RemoveObject(object);
    map->RemoveSprite(sprite);
    map->RemoveRegion(region);
    EXPECT_EQ(map->GetObjects().size(), objects - 1);
    EXPECT_EQ(map->FindRegion(region), nullptr);
    for (const auto& descriptor : map->GetObjects())
        EXPECT_NE(descriptor->mSerial, object);
    for (const auto& descriptor : map->GetSprites())
        EXPECT_NE(descriptor->mSerial, sprite);
}

TEST_F(CMapEditTest, EditsThatChangeTheMapMarkItModified)
{
    CMap* map = MapTest::Load("data/maps/test.xml");
    ASSERT_NE(map, nullptr);
    EXPECT_FALSE(map->IsModified());
    // The edits below run later and in turn, so what they remove is named by serial, which stays
    // right after earlier cases have changed the lists.
    const int object = map->GetObjects()[0]->mSerial;
    const int sprite = map->GetSprites()[0]->mSerial;
    const int region = map->GetRegions()[0]->mSerial;

    struct Case
    {
        const char* name;
        std::function<void()> edit;
        bool modifies;
    };
    RecordedDiagnostics diagnostics;
    // All cases work on one map, in this order. The resize to 3 by 3 comes last because it drops
    // what lies outside, and an earlier cut could take the object, sprite or region that another
    // case still has to remove.
    const Case cases[] = {
        {"a cell outside", [&] { map->SetTile(12, 0, "aa"); }, false},
        {"a cell inside", [&] { map->SetTile(0, 0, "aa"); }, true},
        {"the type of an image in use", [&] { map->AddTileType("data/maps/themes/test/dirt.png"); }, false},
        {"a new tile type", [&] { map->AddTileType("data/maps/themes/test/other.png"); }, true},
        {"no such object", [&] { map->RemoveObject(-5); }, false},
        {"an object", [&] { map->RemoveObject(object); }, true},
        {"no such sprite", [&] { map->RemoveSprite(-5); }, false},
        {"a sprite", [&] { map->RemoveSprite(sprite); }, true},
        {"no such region", [&] { map->RemoveRegion(-5); }, false},
        {"no region to add", [&] { map->AddRegion(nullptr); }, false},
        {"a region", [&] { map->RemoveRegion(region); }, true},
        {"an object of no type", [&] { map->AddObject("zz", 1.0f, 1.0f, 0.0f, ""); }, false},
        {"a size out of range", [&] { map->Resize(0, 3, ""); }, false},
        {"a new size", [&] { map->Resize(3, 3, ""); }, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Cleared before each edit, so a case that changes nothing is not credited with the change
        // of the one before.
        map->SetModified(false);
        c.edit();
        EXPECT_EQ(map->IsModified(), c.modifies);
    }

    // A map read from its file has no edits.
    CMap read;
    // Set beforehand, so the check proves that loading clears the flag and not merely that a new
    // map starts without it.
    read.SetModified(true);
    ASSERT_TRUE(read.LoadFromXml("data/maps/test2.xml"));
    EXPECT_FALSE(read.IsModified());
}

// What the editor's history keeps of an erased object or sprite reads back
// into the same descriptor, under a serial of its own.
TEST_F(CMapEditTest, ADescriptorsElementReadsBackAsItWasWritten)
{
    // The object uses an escaped name, a rotation, all three trigger attributes and a nested
    // condition, so a part lost in writing or reading makes the texts differ.
    CMap* map = Grid(4, 4,
                     "\t<objtype code=\"aa\" file=\"data/physicals/doors/gate.xml\"/>\n"
                     "\t<obj code=\"aa\" name=\"north&amp;gate\" x=\"1.5\" y=\"2.25\" rot=\"90\" "
                     "trigger-radius=\"3\" trigger-ai=\"boss\" trigger-playlist=\"fight\">\n"
                     "\t\t<cond check=\"is\">\n\t\t\t<type>time-elapsed</type>\n\t\t\t<param>5</param>\n"
                     "\t\t</cond>\n\t</obj>\n"
                     "\t<sprite file=\"data/physicals/sample/torch.png\" x=\"1\" y=\"2\" z=\"foreground\" "
                     "scale=\"0.5\" rot=\"30\" animname=\"torch-flame\"/>\n");
    ASSERT_NE(map, nullptr);
    ASSERT_EQ(map->GetObjects().size(), 1u);
    ASSERT_EQ(map->GetSprites().size(), 1u);
    const Map::CObjectDescriptor& object = *map->GetObjects()[0];
    const Map::CSpriteDescriptor& sprite = *map->GetSprites()[0];
    // The first 32 characters end just after the escaped ampersand. They show that the text starts
    // at the element itself, without indentation, and that the name is escaped.
    EXPECT_EQ(object.ToXmlString().substr(0, 32), "<obj code=\"aa\" name=\"north&amp;g");

    const std::unique_ptr<Map::CObjectDescriptor> objectAgain = map->ReadObjectXml(object.ToXmlString());
    ASSERT_NE(objectAgain, nullptr);
    EXPECT_EQ(objectAgain->ToXmlString(), object.ToXmlString());
    EXPECT_EQ(objectAgain->mName, "north&gate");
    // The text holds only the type's code; the template is found again through this map's object
    // types, which is why reading is a method of the map.
    EXPECT_EQ(objectAgain->mTemplate, object.mTemplate);
    // The serials differ although the two texts are equal, so the serial is not part of what is
    // written.
    EXPECT_NE(objectAgain->mSerial, object.mSerial);
    const std::unique_ptr<Map::CSpriteDescriptor> spriteAgain = map->ReadSpriteXml(sprite.ToXmlString());
    ASSERT_NE(spriteAgain, nullptr);
    EXPECT_EQ(spriteAgain->ToXmlString(), sprite.ToXmlString());
    EXPECT_EQ(spriteAgain->mAnimationName, "torch-flame");

    // An object of a type the map does not have, or text that is not the
    // element, gives nothing.
    RecordedDiagnostics diagnostics;
    EXPECT_EQ(map->ReadObjectXml("<obj code=\"zz\" x=\"1\" y=\"1\"/>"), nullptr);
    // The first text has an unknown type, this one is cut off inside its tag, and the next is well
    // formed but not a sprite. All give null instead of a half-filled descriptor.
    EXPECT_EQ(map->ReadObjectXml("<obj code=\"aa\""), nullptr);
    EXPECT_EQ(map->ReadSpriteXml("<obj code=\"aa\" x=\"1\" y=\"1\"/>"), nullptr);
    const std::string err = diagnostics.Text();
    EXPECT_NE(err.find("ERROR: object code zz is not a type of this map"), std::string::npos) << err;
}

TEST_F(CMapEditTest, ATileShownByTheViewAndThenReplacedLeavesNoDrawFlagBehind)
{
    CMap* map = Grid(4, 4);
    ASSERT_NE(map, nullptr);
    CDrawableManager* drawables = CDrawableManager::GetSingleton();
    // Both are references to the manager's own lists, so later edits show through them without
    // fetching them again.
    const std::vector<IDrawable*>& layer = drawables->GetLayer(Map::CTile::kLayer);
    const std::vector<uint8_t>& flags = drawables->GetDrawFlags(Map::CTile::kLayer);
    // Counts the flagged entries and, on the way, checks that each flag agrees with its drawable.
    // The flags run parallel to the layer, so an entry added or removed in one list alone would
    // shift the rest.
    auto shownInLayer = [&]
    {
        EXPECT_EQ(layer.size(), flags.size());
        size_t shown = 0;
        // Bounded by both sizes, so lists of different length fail the check above without reading
        // past the shorter one.
        for (size_t i = 0; i < layer.size() && i < flags.size(); ++i)
        {
            EXPECT_EQ(flags[i] != 0, layer[i]->GetVisible() && layer[i]->IsInView()) << "at " << i;
            shown += flags[i] ? 1 : 0;
        }
        return shown;
    };

    // Other maps' tiles may share the layer.
    const size_t others = shownInLayer();
    // The view shows columns 0 to 2 of rows 0 to 2.
    map->UpdateVisibleTiles(0.5f, 0.5f, 1.5f, 1.5f);
    EXPECT_EQ(shownInLayer(), others + 9);
    const size_t tiles = layer.size();

    ASSERT_TRUE(map->SetTile(1, 1, "ba"));
    // One displayable left the layer and one joined it, so the size stays the same. The count
    // falls from 9 to 8 because the newcomer is hidden.
    EXPECT_EQ(layer.size(), tiles);
    EXPECT_EQ(shownInLayer(), others + 8);
    // Despite its name this is the new displayable, now at cell (1, 1), index 1 * 4 + 1 = 5.
    const CDisplayable* replaced = map->GetTiles()[5].GetDisplayable();
    ASSERT_NE(replaced, nullptr);
    EXPECT_FALSE(replaced->GetVisible());

    // Drawing walks the layer by its flags: nothing is left that points at
    // the destroyed displayable (ASan reports it if there is).
    sf::RenderTexture target;
    ASSERT_TRUE(target.create(8, 8));
    drawables->DrawAll(&target);

    // The same view as before. It must still be applied in full, because an update skipped for an
    // unchanged rectangle would leave the new tile hidden.
    map->UpdateVisibleTiles(0.5f, 0.5f, 1.5f, 1.5f);
    EXPECT_EQ(shownInLayer(), others + 9);
    EXPECT_TRUE(replaced->GetVisible());
    // The far edge would reach 4 but is cut back to 3, so only the corner tile shows and the nine
    // shown before lose their flags.
    map->UpdateVisibleTiles(3.0f, 3.0f, 3.0f, 3.0f);
    EXPECT_EQ(shownInLayer(), others + 1);
}
