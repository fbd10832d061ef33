/*
 * Checks reading and writing of map XML through the parsed map's getters, the text it writes back
 * and the failures it reports. Most tests hand a path to the shared loader and compare what comes
 * out with the source text. Others fill a map object of their own, so that diagnostics can be
 * recorded around the load or the same file read many times. Sample files supply the larger and
 * the broken maps, while short ones are built in the test and put in a temporary folder. A round
 * trip compares whole strings, so a change in attribute order, indentation or number format shows
 * up here.
 */
#include "Map/CMap.h"

#include "Logic/Effects/CEffectManager.h"
#include "Map/CSpriteDescriptor.h"
#include "support/FixtureData.h"
#include "support/MapTestSupport.h"
#include "support/RecordedDiagnostics.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <memory>

using Map::CMap;

namespace
{
// GoogleTest builds a new fixture object for each test, so the setup in the constructor runs
// before every test body and the folder member belongs to one test alone.
class CMapTest : public testing::Test
{
protected:
    CMapTest()
    {
        MapTest::Start();
        FixtureData::Install("maps");
    }

    TempFolder folder;
};
} // namespace

// A map in the writer's own form reads and writes back byte for byte; the
// second sample holds everything an older writer dropped and every character
// that must be escaped.
TEST_F(CMapTest, MapsInTheWritersFormWriteBackByteForByte)
{
    // The comparison covers the whole file, so an edit to one of these samples has to keep the
    // writer's exact tabs, line breaks and attribute order.
    for (const char* path :
         {"data/maps/test.xml", "data/maps/test2.xml", "tests/data/maps/writer-extras.xml"})
    {
        SCOPED_TRACE(path);
        CMap* map = MapTest::Load(path);
        ASSERT_NE(map, nullptr);
        EXPECT_EQ(MapTest::Written(*map), ReadWholeFile(path));
    }
}

// The expected values mirror the contents of writer-extras.xml, so the sample and this test have
// to change together. Text is compared after unescaping: a code that XML has to spell with an
// entity for the ampersand is expected as plain a&b, both in the tile type and in the tile that
// uses it.
TEST_F(CMapTest, NamesTriggersIndexesEntryEffectsAnimationsAndEscapedTextAreRead)
{
    CMap* map = MapTest::Load("tests/data/maps/writer-extras.xml");
    ASSERT_NE(map, nullptr);
    EXPECT_EQ(map->GetMaxLivingMonsters(), 50);
    ASSERT_EQ(map->GetTileTypes().size(), 3u);
    EXPECT_EQ(map->GetTileTypes()[0]->mIndex, 3);
    EXPECT_EQ(map->GetTileTypes()[1]->mIndex, -1);
    EXPECT_EQ(map->GetTileTypes()[2]->mCode, "a&b");
    EXPECT_EQ(map->GetTiles()[2].GetCode(), "a&b");

    // The size checks are assertions rather than expectations because the lines after them index
    // into the list; going on with a shorter list would read past its end.
    ASSERT_EQ(map->GetObjects().size(), 2u);
    const Map::CObjectDescriptor& gate = *map->GetObjects()[0];
    EXPECT_EQ(gate.mName, "gate & <keep> \"north\"");
    EXPECT_EQ(gate.mRotation, 90);
    EXPECT_EQ(gate.mTriggerRadius, 5.0f);
    EXPECT_EQ(gate.mTriggerAIScheme, "boid-chaser");
    EXPECT_EQ(gate.mTriggerPlaylist, "data/music/main-menu.xml");
    // An object without parameters holds a null pointer, not an empty parameter set, so code that
    // reads mParams has to test it first. The second object shows the other case.
    EXPECT_EQ(gate.mParams, nullptr);
    ASSERT_NE(map->GetObjects()[1]->mParams, nullptr);
    EXPECT_NE(map->GetObjects()[1]->mParams->GetEffect("perm-effect"), nullptr);

    ASSERT_EQ(map->GetRegions().size(), 1u);
    const Map::CRegionDescriptor& region = *map->GetRegions()[0];
    EXPECT_EQ(region.mName, "R&D <lab>");
    EXPECT_EQ(region.mNextMap, "maps/a&b <c>.xml");
    EXPECT_EQ(region.mNextMapRegion, "in & out");
    EXPECT_EQ(region.mRotation, 180.0f);
    EXPECT_EQ(region.mScale, 1.5f);
    ASSERT_NE(region.mCondition, nullptr);
    EXPECT_EQ(region.mCondition->mName, "R&D <lab>");
    ASSERT_NE(region.mEffectOnEnter, nullptr);
    EXPECT_EQ(CEffectManager::GetSingleton()->GetType(region.mEffectOnEnter->mFirstCell), L"console");

    ASSERT_EQ(map->GetSprites().size(), 1u);
    EXPECT_EQ(map->GetSprites()[0]->mAnimationName, "torch-flame");
    EXPECT_EQ(map->GetSprites()[0]->mLayer, Map::CSpriteDescriptor::kForegroundLayer);
}

// The reader takes more than the writer gives: any order of elements,
// missing attributes, short tile lists, unknown tile codes, fractions in
// whole-degree rotations. The writer then writes its own form.
TEST_F(CMapTest, HandWrittenMapsAreReadLenientlyAndWrittenInTheWritersForm)
{
    // Everything stands before what it refers to: the object before its type, the tiles before
    // their tile type and before the width and height. The size of 3 x 2 asks for six tiles, but
    // only the codes aa and zz are given, and zz has no tile type.
    const std::string path =
        folder.Write("hand.xml", "<map>\n"
                                 "<sprite file=\"data/maps/doodahs/rock.png\" x=\"1\" "
                                 "y=\"0.5\" z=\"middle\" rot=\"10\"/>\n"
                                 "<region x=\"0.5\" y=\"0.5\"/>\n"
                                 "<region name=\"odd\" x=\"1.5\" y=\"0.5\" scale=\"abc\"/>\n"
                                 "<obj code=\"w\" x=\"0.333333333\" y=\"100.0\" "
                                 "rot=\"90.5\"/>\n"
                                 "<objtype code=\"w\" "
                                 "file=\"data/physicals/walls/wall.xml\"/>\n"
                                 "<tiles>aa\n zz</tiles>\n"
                                 "<tiletype code=\"aa\" "
                                 "image=\"data/maps/themes/test/rgrass.png\"/>\n"
                                 "<height>2</height><width>3</width>"
                                 "<version>3</version>\n"
                                 "</map>\n");
    CMap map;
    // The recorder has to exist before the load, since the message about zz is expected from the
    // load itself. The load still succeeds: an unknown tile code is reported but does not refuse
    // the map.
    RecordedDiagnostics diagnostics;
    ASSERT_TRUE(map.LoadFromXml(path));
    const std::string err = diagnostics.Text();
    EXPECT_NE(err.find("failed to find image code zz\n"), std::string::npos);

    EXPECT_EQ(map.GetMaxLivingMonsters(), CMap::kNoMonsterCap);
    ASSERT_EQ(map.GetTiles().size(), 6u);
    ASSERT_EQ(map.GetRegions().size(), 2u);
    // A region without a name gets one made from its serial number. The expected name is built
    // from the serial the map really has, so the test does not depend on how many serials were
    // handed out earlier.
    const std::string unnamed = "region" + std::to_string(map.GetRegions()[0]->mSerial);
    EXPECT_EQ(map.GetRegions()[0]->mName, unnamed);
    EXPECT_EQ(map.GetRegions()[0]->mScale, 1.0f);
    // A missing scale and an unreadable one differ: the first region has no scale and gets 1, the
    // second has "abc" and gets 0. A sprite without a scale gets 0, not the region's 1.
    EXPECT_EQ(map.GetRegions()[1]->mScale, 0.0f);
    ASSERT_EQ(map.GetSprites().size(), 1u);
    EXPECT_EQ(map.GetSprites()[0]->mLayer, Map::CSpriteDescriptor::kBackgroundLayer);
    EXPECT_EQ(map.GetSprites()[0]->mScale, 0.0f);

    // Numbers come out shortened: 0.333333333 as 0.333333, 100.0 as 100, and the object's rotation
    // 90.5 as 90. The two given codes become aa zz zz and zz zz zz, so the four missing tiles
    // carry the last code. The sprite's unknown layer "middle" is written as background, and no
    // monster cap appears because none was read.
    EXPECT_EQ(MapTest::Written(map), "<map>\n"
                                     "\t<version>3</version>\n"
                                     "\t<width>3</width>\n"
                                     "\t<height>2</height>\n"
                                     "\t<tiletype code=\"aa\" image=\"data/maps/themes/test/rgrass.png\"/>\n"
                                     "\t<tiles>\n"
                                     "\t\taa zz zz \n"
                                     "\t\tzz zz zz \n"
                                     "\t</tiles>\n"
                                     "\t<objtype code=\"w\" file=\"data/physicals/walls/wall.xml\"/>\n"
                                     "\t<obj code=\"w\" x=\"0.333333\" y=\"100\" rot=\"90\"/>\n"
                                     "\t<region name=\"" +
                                         unnamed +
                                         "\" x=\"0.5\" y=\"0.5\" rot=\"0\" scale=\"1\">\n"
                                         "\t</region>\n"
                                         "\t<region name=\"odd\" x=\"1.5\" y=\"0.5\" rot=\"0\" scale=\"0\">\n"
                                         "\t</region>\n"
                                         "\t<sprite file=\"data/maps/doodahs/rock.png\" x=\"1\" y=\"0.5\" "
                                         "z=\"background\" scale=\"0\" rot=\"10\"/>\n"
                                         "</map>");
}

// Every way a map file can be broken gives one console line naming the
// cause, a failed load that names it too (the parser's error for a file that
// does not parse) and that the resource manager does not keep, and a map
// that is only partly filled, never a crash.
TEST_F(CMapTest, BrokenMapsAreRefusedWithTheirMessage)
{
    struct Case
    {
        const char* file;
        std::string message;
        // What the map still holds after the refused load. For no-tiles.xml that is one tile type
        // and nothing else, for unknown-object-code.xml one tile type, two tiles, one object type
        // and one object.
        size_t tileTypes, tiles, objectTypes, objects;
        // The load's cause when it is not the message.
        std::string cause = std::string();
    };
    const std::string dir = "tests/data/maps/";
    const Case cases[] = {
        {"wrong-version.xml", "Invalid map version (2, expected 3) for map " + dir + "wrong-version.xml", 0,
         0, 0, 0},
        // A file that cannot be read says why, with the reader's line and
        // column, not that its version is wrong.
        {"truncated.xml",
         "ERROR: CMap::LoadFromXml - " + dir + "truncated.xml: line 7, column 7: unexpected end of data", 0,
         0, 0, 0, dir + "truncated.xml: line 7, column 7: unexpected end of data"},
        {"no-such-map.xml",
         "ERROR: CMap::LoadFromXml - " + dir + "no-such-map.xml: cannot open file " + dir + "no-such-map.xml",
         0, 0, 0, 0, dir + "no-such-map.xml: cannot open file " + dir + "no-such-map.xml"},
        {"invalid-size.xml", "Invalid map size (100000 x 100000) for map " + dir + "invalid-size.xml", 0, 0,
         0, 0},
        {"missing-tile-image.xml", "Cannot load tile image: data/maps/themes/test/no-such-tile.png", 0, 0, 0,
         0},
        {"no-tiles.xml", "failed to load tiles for map " + dir + "no-tiles.xml", 1, 0, 0, 0},
        {"tiles-without-tiletypes.xml",
         "No tile types for the tiles of map " + dir + "tiles-without-tiletypes.xml", 0, 0, 0, 0},
        {"missing-object-template.xml",
         "Cannot load object template file: data/physicals/no-such-template.xml", 0, 2, 1, 0},
        {"unknown-object-code.xml", "Unknown object code zz in map " + dir + "unknown-object-code.xml", 1, 2,
         1, 1},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.file);
        const std::string path = dir + c.file;
        // Most rows leave the cause empty, and then the console message is also the expected
        // cause. The truncated and the absent file need both, because their console line has the
        // prefix "ERROR: CMap::LoadFromXml - " and the cause does not.
        const std::string cause = c.cause.empty() ? c.message : c.cause;
        {
            // The inner block ends the recorder and the map before the loads below, so the
            // recorded text comes from this one load only.
            CMap map;
            RecordedDiagnostics diagnostics;
            const Outcome loaded = map.LoadFromXml(path);
            EXPECT_FALSE(loaded);
            EXPECT_EQ(loaded.GetCause(), cause);
            EXPECT_EQ(map.GetLoadError(), cause);
            const std::string err = diagnostics.Text();
            EXPECT_NE(err.find(c.message), std::string::npos) << err;
            // Only the row that expects the version message may print it. In every other row its
            // presence would mean that a different fault was also reported as a wrong version.
            if (c.message.find("Invalid map version") == std::string::npos)
            {
                EXPECT_EQ(err.find("Invalid map version"), std::string::npos) << err;
            }
            EXPECT_EQ(map.GetTileTypes().size(), c.tileTypes);
            EXPECT_EQ(map.GetTiles().size(), c.tiles);
            EXPECT_EQ(map.GetObjectTypes().size(), c.objectTypes);
            EXPECT_EQ(map.GetObjects().size(), c.objects);
        }
        // Loaded twice on purpose: if the first failure left a map behind in the resource manager,
        // the second call could return it instead of null. The manager is then asked directly, and
        // must still give the original cause.
        EXPECT_EQ(MapTest::Load(path), nullptr);
        EXPECT_EQ(MapTest::Load(path), nullptr);
        const Outcome managed = System::Resource::CResourceManager::GetSingleton()->TryLoadMap(path);
        EXPECT_FALSE(managed);
        EXPECT_EQ(managed.GetCause(), cause);
    }
}

TEST_F(CMapTest, TheMonsterCapIsWrittenOnlyWhenSetAndWithoutIndent)
{
    CMap* without = MapTest::Load(folder.Write("without.xml", MapTest::SmallMap("")));
    ASSERT_NE(without, nullptr);
    // The plain number pins the value that stands for no cap; the test of hand-written maps
    // compares with the named constant instead.
    EXPECT_EQ(without->GetMaxLivingMonsters(), 99999);
    EXPECT_EQ(MapTest::Written(*without).find("max-living-monsters"), std::string::npos);

    std::string text = MapTest::SmallMap("");
    // The element goes in right before the first tile type, which follows the height line. The
    // small map must contain a tab-indented tiletype: without one, find gives npos and insert
    // throws std::out_of_range.
    text.insert(text.find("\t<tiletype"), "\t<max-living-monsters>50</max-living-monsters>\n");
    CMap* with = MapTest::Load(folder.Write("with.xml", text));
    ASSERT_NE(with, nullptr);
    EXPECT_EQ(with->GetMaxLivingMonsters(), 50);
    // The element was read with a leading tab but is expected flush left, unlike its neighbours.
    // The samples that are compared byte for byte depend on the same form.
    EXPECT_NE(
        MapTest::Written(*with).find("\t<height>1</height>\n<max-living-monsters>50</max-living-monsters>\n"),
        std::string::npos);
}

// An object whose only child is one its template does not know keeps
// nothing of it, and is written as an empty element from the first write on,
// so that writing what was read again gives the same text.
TEST_F(CMapTest, AnObjectWithOnlyUnknownParametersIsWrittenEmpty)
{
    const std::string type = "\t<objtype code=\"w\" file=\"data/physicals/monsters/walker.xml\"/>\n";
    const std::string written = MapTest::SmallMap(type + "\t<obj code=\"w\" x=\"0.5\" y=\"0.5\"/>\n");
    // The name perm-efect has to stay one that the walker template does not know. With a known
    // name the object would keep a parameter and no longer be written as an empty element.
    CMap* map = MapTest::Load(folder.Write(
        "unknown.xml",
        MapTest::SmallMap(type + "\t<obj code=\"w\" x=\"0.5\" y=\"0.5\">\n\t\t<perm-efect type=\"stun\"/>\n"
                                 "\t</obj>\n")));
    ASSERT_NE(map, nullptr);
    EXPECT_EQ(MapTest::Written(*map), written);
    CMap* again = MapTest::Load(folder.Write("again.xml", MapTest::Written(*map)));
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(MapTest::Written(*again), written);
}

// Reading the same map again and again (the editor's open and apply) shares
// the compiled effects of the first read: the effect table holds steady,
// and each read's effects are still the same effects.
TEST_F(CMapTest, ReadingAMapAgainSharesItsCompiledEffects)
{
    const std::string path = "tests/data/maps/writer-extras.xml";
    // The lambda returns a value, so it uses EXPECT_TRUE: GoogleTest's ASSERT macros contain a
    // plain return and compile only in functions returning void.
    auto read = [&]()
    {
        auto map = std::make_unique<CMap>();
        EXPECT_TRUE(map->LoadFromXml(path, path));
        return map;
    };
    const std::unique_ptr<CMap> first = read();
    CEffectManager* effects = CEffectManager::GetSingleton();
    // Counted after the first read, so the cells that read may have compiled are part of the
    // baseline and only growth from later reads can fail the test.
    const int cells = effects->GetCellCount();
    const std::string& source = effects->GetSource(first->GetRegions()[0]->mEffectOnEnter->mFirstCell);
    // An empty source would make the comparison in the loop pass for any two effects without a
    // source, so the test stops here if there is none.
    ASSERT_FALSE(source.empty());
    for (int i = 0; i < 100; ++i)
    {
        const std::unique_ptr<CMap> again = read();
        ASSERT_EQ(again->GetRegions().size(), 1u);
        EXPECT_EQ(effects->GetSource(again->GetRegions()[0]->mEffectOnEnter->mFirstCell), source);
    }
    EXPECT_EQ(effects->GetCellCount(), cells);
}
