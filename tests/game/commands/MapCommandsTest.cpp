/*
 * Drives the map console commands as typed lines and checks the text they print, the map then held
 * as current, and the files left on disk. The fixture gives each test a temporary folder as
 * working directory, so the relative paths in the lines resolve there. A line goes through Run,
 * which executes it and returns the output it added; the tests then look at the current map, the
 * physical manager or the folder. Lines within one test share that state, so their order matters:
 * a load decides what a later save, delete or refused load acts on.
 */
#include "commands/MapCommands.h"

#include "CRand.h"
#include "Logic/CDynamicRegion.h"
#include "Logic/CLogic.h"
#include "Logic/CPhysicalManager.h"
#include "Logic/CWall.h"
#include "Map/CMap.h"
#include "Map/CRandomMapGenerator.h"
#include "support/FixtureData.h"
#include "support/MapTestSupport.h"
#include "support/RecordedDiagnostics.h"
#include "support/ScopedWorkingDir.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>

using namespace ConsoleTest;
namespace fs = std::filesystem;

namespace
{
class MapCommandsTest : public testing::Test
{
protected:
    // Members are built in declaration order, so mFolder exists by the time its path is handed to
    // mWorkingDir.
    MapCommandsTest() : mWorkingDir(mFolder.Path())
    {
        MapTest::Start();
        // The commands look for "data" relative to the working directory, so the generator's files
        // have to be copied there. With overwrite_existing a file that is already present is
        // replaced; without it the copy would throw.
        fs::copy(FixtureData::Path("generator/data"), mFolder / "data",
                 fs::copy_options::recursive | fs::copy_options::overwrite_existing);
        // A fixed seed makes the random draws repeat from one run to the next.
        CRand::GetSingleton()->Seed(3);
    }

    // The mark is taken before the line runs, so only this line's output is returned. The pieces
    // are joined with no separator, which is why the expected editor-help text further down runs
    // its three commands together.
    std::wstring Run(const std::wstring& line, ECommandTrust trust = ECommandTrust::Full)
    {
        const size_t mark = OutputMark();
        CCommands::GetSingleton()->Execute(line, trust);
        std::wstring text;
        for (const std::wstring& piece : OutputSince(mark))
            text += piece;
        return text;
    }

    // Keep this order: members are destroyed in reverse, so mWorkingDir goes before the folder it
    // was given.
    TempFolder mFolder;
    ScopedWorkingDir mWorkingDir;
    RecordedDiagnostics mDiagnostics;
};

const wchar_t* const kGenerateUsage = L"usage: generate-random-map filename partsSet sizeX sizeY "
                                      L"obstaclesPercent [mapLevel monstersCount lairsCount "
                                      L"itemsCount maxMonsters maxLivingMonsters]";
} // namespace

TEST_F(MapCommandsTest, UsageAndNotFoundLines)
{
    struct Case
    {
        const wchar_t* line;
        std::wstring output;
    };
    // The refused sizes are a missing token, a negative width, a zero on either side, and 65535 by
    // 65535, whose product 4294836225 is too large for a signed 32-bit integer. Nothing here loads
    // a map, so save-map has none to write, while unload-map reports its usual line all the same.
    const Case cases[] = {
        {L"load-map",
         L"usage: load-map folder_name/file_name [region] [saveGame]       or file_name [region] "
         L"[saveGame] if you want to load it from data/maps"},
        {L"create-wall", L"usage: create-wall scheme id"},
        {L"create-wall nothing", L"Couldn't find template nothing."},
        {L"show-region", L"usage: show-region region_name [on|off]"},
        {L"show-region r1 sideways", L"usage: show-region region_name [on|off]"},
        {L"show-region nobody", L"region nobody not found in physical manager"},
        {L"delete-region", L"usage: delete-region region_name"},
        {L"save-map", L"usage: save-map folder_name/file_name"},
        {L"save-map x.xml", L"Cannot save map: x.xml"},
        {L"save-empty-map e.xml 4", L"usage: save-empty-map dir_name/file_name width height"},
        {L"save-empty-map e.xml -4 5", L"usage: save-empty-map dir_name/file_name width height"},
        {L"save-empty-map e.xml 4 0", L"usage: save-empty-map dir_name/file_name width height"},
        {L"save-empty-map no/such/folder/e.xml 4 4", L"Cannot save map: no/such/folder/e.xml"},
        {L"editor-help", L"load-map <map-name>save-map <map-name>save-empty-map <map-name> <width> <height>"},
        {L"generate-random-map g.xml two 4 4", kGenerateUsage},
        {L"generate-random-map g.xml two 0 4 10", kGenerateUsage},
        {L"generate-random-map g.xml two 65535 65535 10", kGenerateUsage},
        {L"unload-map", L"Map with scene unloaded"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.line);
        EXPECT_EQ(Run(c.line), c.output);
    }
    // A refused line must not leave a file behind; these are the names the refused lines used.
    EXPECT_FALSE(mFolder.Exists("e.xml"));
    EXPECT_FALSE(mFolder.Exists("g.xml"));
}

TEST_F(MapCommandsTest, AnEmptyMapIsWrittenAndLoadedByBareNameOrPath)
{
    // The folders have to be there first: saving does not create them, as the no/such/folder line
    // in the test above shows. The two maps share a file name but differ in size, so the size
    // tells which one was loaded.
    fs::create_directories("data/maps");
    fs::create_directories("other");
    EXPECT_EQ(Run(L"save-empty-map data/maps/empty.xml 6 5"), L"");
    EXPECT_EQ(Run(L"save-empty-map other/empty.xml 3 2"), L"");
    // A bare name is looked up in data/maps, and the map then reports the full relative path
    // rather than the name typed.
    EXPECT_EQ(Run(L"load-map empty.xml"), L"");
    ASSERT_NE(MapTest::Current(), nullptr);
    EXPECT_EQ(MapTest::Current()->GetFileName(), "data/maps/empty.xml");
    EXPECT_EQ(MapTest::Current()->GetWidth(), 6);
    Run(L"load-map other/empty.xml");
    ASSERT_NE(MapTest::Current(), nullptr);
    EXPECT_EQ(MapTest::Current()->GetFileName(), "other/empty.xml");
    EXPECT_EQ(MapTest::Current()->GetHeight(), 2);
    // Saving treats a bare name differently from loading: the file lands in the working directory
    // itself, not in data/maps.
    EXPECT_EQ(Run(L"save-map saved.xml"), L"");
    EXPECT_TRUE(mFolder.Exists("saved.xml"));
}

TEST_F(MapCommandsTest, UnsavedEditsInTheEditorAreNotDropped)
{
    fs::create_directories("data/maps");
    Run(L"save-empty-map data/maps/a.xml 4 4");
    Run(L"save-empty-map data/maps/b.xml 4 4");
    // The state is set before the load, so the map is opened and edited as the editor's own.
    CLogic::GetSingleton()->SetState(L"editor", L"set-logic-state");
    Run(L"load-map a.xml");
    ASSERT_NE(MapTest::Current(), nullptr);
    // Adding a sprite is the edit that marks the map as modified, the condition the refusals below
    // depend on.
    MapTest::Current()->AddSprite("data/doodahs/rock.png", 1.0f, 1.0f, 52, 0.0f, 1.0f);
    ASSERT_TRUE(MapTest::Current()->IsModified());
    for (const wchar_t* line :
         {L"load-map b.xml", L"unload-map", L"clear-logic", L"start-new-game", L"exit-to-main-menu"})
    {
        SCOPED_TRACE(line);
        const std::wstring out = Run(line);
        // Only the parts common to all five commands are searched for, since the rest of the
        // message may differ between them.
        EXPECT_NE(out.find(L"unsaved changes"), std::wstring::npos) << out;
        // What works, as it is typed.
        EXPECT_NE(out.find(L"save it first: File > Save (Ctrl+S), or save-map data/maps/a.xml"),
                  std::wstring::npos)
            << out;
        ASSERT_NE(MapTest::Current(), nullptr);
        EXPECT_EQ(MapTest::Current()->GetFileName(), "data/maps/a.xml");
    }
    // The same map again is not read again: nothing is dropped.
    EXPECT_EQ(
        Run(L"load-map a.xml"),
        L"load-map: data/maps/a.xml is the map in the canvas already; File > Open reads its file again");
    EXPECT_TRUE(MapTest::Current()->IsModified());
    // Saving under its own path clears the modified mark, and that alone lets the load of b.xml
    // through, which was refused above.
    EXPECT_EQ(Run(L"save-map data/maps/a.xml"), L"");
    EXPECT_FALSE(MapTest::Current()->IsModified()) << MapTest::Current()->GetFileName();
    EXPECT_EQ(Run(L"load-map b.xml"), L"");
    EXPECT_EQ(MapTest::Current()->GetFileName(), "data/maps/b.xml");
}

// The map in the canvas is not read again by its name, also after another
// program changed its file: a line naming it and no region says so and how
// to read it; with a region (a saved game's preload) the players only move
// there, and nothing is said.
TEST_F(MapCommandsTest, TheMapInTheCanvasNamedAgainSaysHowToReadItsFile)
{
    const std::string text =
        "<map>\n\t<version>3</version>\n\t<width>2</width>\n\t<height>1</height>\n"
        "\t<tiletype code=\"a\" image=\"data/tiles/red.png\"/>\n"
        "\t<tiles>\n\t\ta a \n\t</tiles>\n"
        "\t<region name=\"r1\" x=\"1\" y=\"0.5\" rot=\"0\" scale=\"1\">\n\t</region>\n</map>";
    mFolder.Write("data/maps/r.xml", text);
    ASSERT_EQ(Run(L"load-map r.xml"), L"");
    // The address is kept so that the loop can tell the same map object from a newly read one.
    const Map::CMap* map = MapTest::Current();
    ASSERT_NE(map, nullptr);
    // The extra newline changes the file on disk but leaves the map it describes the same.
    mFolder.Write("data/maps/r.xml", text + "\n");
    const std::wstring told =
        L": data/maps/r.xml is the map in the canvas already; File > Open reads its file again";
    struct Case
    {
        const wchar_t* line;
        std::wstring output;
    };
    // The bare name and the full path both count as the map already loaded. A region after the
    // name silences the message, for load-map and preload-map alike.
    const Case cases[] = {
        {L"load-map r.xml", L"load-map" + told},        {L"load-map data/maps/r.xml", L"load-map" + told},
        {L"preload-map r.xml", L"preload-map" + told},  {L"load-map r.xml r1", L""},
        {L"preload-map data/maps/r.xml r1 false", L""},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.line);
        EXPECT_EQ(Run(c.line), c.output);
        EXPECT_EQ(MapTest::Current(), map);
    }
}

TEST_F(MapCommandsTest, ShowRegionAndDeleteRegion)
{
    mFolder.Write("r.xml",
                  "<map>\n\t<version>3</version>\n\t<width>2</width>\n\t<height>1</height>\n"
                  "\t<tiletype code=\"a\" image=\"data/tiles/red.png\"/>\n"
                  "\t<tiles>\n\t\ta a \n\t</tiles>\n"
                  "\t<region name=\"r1\" x=\"1\" y=\"0.5\" rot=\"0\" scale=\"1\">\n\t</region>\n</map>");
    // The leading "./" makes this a path, so the file is read from the working directory and not
    // from data/maps.
    Run(L"load-map ./r.xml");
    CDynamicRegion* region =
        dynamic_cast<CDynamicRegion*>(CPhysicalManager::GetSingleton()->FindPhysical(L"r1"));
    ASSERT_NE(region, nullptr);
    struct Case
    {
        const wchar_t* line;
        CDynamicRegion::EOutline outline;
    };
    // Each showing line follows an "off", so Shown can only come from that line. The second case
    // proves that leaving out the argument means "on".
    const Case cases[] = {{L"show-region r1 off", CDynamicRegion::EOutline::Hidden},
                          {L"show-region r1", CDynamicRegion::EOutline::Shown},
                          {L"show-region r1 off", CDynamicRegion::EOutline::Hidden},
                          {L"show-region r1 on", CDynamicRegion::EOutline::Shown}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.line);
        EXPECT_EQ(Run(c.line), L"");
        EXPECT_EQ(region->mOutline, c.outline);
    }
    // A wall is a named physical but no region, which leads to a different message from the one
    // for an unknown name.
    CPhysicalManager::GetSingleton()->Create<CWall>(L"w1");
    EXPECT_EQ(Run(L"show-region w1"), L"region w1 found in physical manager, but is not a region!");

    // In a game only the world loses the region: the map is what every
    // later game reads. In the editor the map loses it too.
    CLogic::GetSingleton()->SetState(L"playing", L"set-logic-state");
    EXPECT_EQ(Run(L"delete-region r1"), L"");
    // Deleting marks the physical as dead and does not free it at once, so the pointer can still
    // be read here.
    EXPECT_TRUE(region->mDead);
    EXPECT_EQ(MapTest::Current()->GetRegions().size(), 1u);
    // Without the unload, naming the same map again would not read its file, and the region would
    // still be missing from the world.
    Run(L"unload-map");
    CLogic::GetSingleton()->SetState(L"editor", L"set-logic-state");
    Run(L"load-map ./r.xml");
    // The earlier pointer belonged to the unloaded world, so the region has to be looked up again.
    region = dynamic_cast<CDynamicRegion*>(CPhysicalManager::GetSingleton()->FindPhysical(L"r1"));
    ASSERT_NE(region, nullptr);
    EXPECT_EQ(Run(L"delete-region r1"), L"");
    EXPECT_TRUE(region->mDead);
    Run(L"save-map after.xml");
    EXPECT_EQ(mFolder.Read("after.xml").find("<region"), std::string::npos);
}

TEST_F(MapCommandsTest, GenerateRandomMapReadsItsTokens)
{
    struct Case
    {
        const wchar_t* line;
        int level;
        int monsters;
        int lairs;
    };
    // Five arguments are enough. With seven, 3 becomes the level and 9 the monster count, while
    // lairs stay 0. The last line has thirteen, two more than the usage names: the map is still
    // generated, but level, monsters and lairs all read 0. As it follows the 3 and 9 line, it also
    // shows that no values carry over.
    const Case cases[] = {
        {L"generate-random-map g.xml two 8 6 40", 0, 0, 0},
        {L"generate-random-map g.xml two 8 6 40 3 9", 3, 9, 0},
        {L"generate-random-map g.xml two 8 6 40 3 9 2 1 1 1 1 1", 0, 0, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.line);
        EXPECT_EQ(Run(c.line), L"Generating map g.xml: OK!");
        const MapGenParams& params = CRandomMapGenerator::GetSingleton()->GetParams();
        EXPECT_EQ(params.mWidth, 8u);
        EXPECT_EQ(params.mHeight, 6u);
        EXPECT_EQ(params.mMapLevel, c.level);
        EXPECT_EQ(params.mMonstersCount, c.monsters);
        EXPECT_EQ(params.mLairsCount, c.lairs);
        EXPECT_TRUE(mFolder.Exists("g.xml"));
    }
    // With "nothing" in place of the parts set, generation itself fails: the answer is FAILED, not
    // the usage line, and no file appears.
    EXPECT_EQ(Run(L"generate-random-map f.xml nothing 8 6 40"), L"Generating map f.xml: FAILED!");
    EXPECT_FALSE(mFolder.Exists("f.xml"));
    // Loading the result shows that the generator wrote a map the loader can read, with sizeX 8 as
    // its width.
    Run(L"load-map ./g.xml");
    ASSERT_NE(MapTest::Current(), nullptr);
    EXPECT_EQ(MapTest::Current()->GetWidth(), 8);
}
