// A map file another program changed (a text editor, a checkout, a backup
// copied back), or a template or a picture it was built with or shows, is
// read as it is now, by every road into the frame: the console's "load-map",
// File > Open and a game started after it.

#include "CEditorWnd.h"
#include "CSFMLWnd.h"
#include "Logic/CLogic.h"
#include "Logic/CPhysical.h"
#include "Logic/CPhysicalManager.h"
#include "Logic/CPhysicalTemplate.h"
#include "Map/CMap.h"
#include "Rendering/CDisplayable.h"
#include "resourcemanager/CResourceManager.h"
#include "support/CapturedStderr.h"
#include "support/HeapInUse.h"
#include "support/MapTestSupport.h"
#include "support/TempFolder.h"
#include "support/TestImages.h"
#include "tools/support/CEditorHarness.h"
#include "tools/support/CanvasFrame.h"
#include "tools/support/ChangedFiles.h"
#include "tools/support/PlayProblems.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

using ChangedFiles::CrateDrawnIn;
using ChangedFiles::CrateOfSize;
using ChangedFiles::CrateSizes;
using ChangedFiles::WithARock;
using ChangedFiles::WriteOutside;

namespace
{
// "load-map" of the file typed at the console, which shows it.
void LoadAtConsole(CEditorHarness& harness, const std::string& file)
{
    harness.FocusCanvas();
    harness.TypeAtConsole("load-map " + file);
    ASSERT_TRUE(harness.RunFrames(2));
    ASSERT_NE(MapTest::Current(), nullptr);
    ASSERT_EQ(MapTest::Current()->GetFileName(), file);
}
} // namespace

// "load-map" of a map read earlier in the session, after another program
// changed its file, shows the file as it is now: by the name it was read by
// and by its absolute path.
TEST(CEditorWndChangedMapFileTest, LoadMapReadsAFileChangedSinceItWasRead)
{
    CEditorHarness harness;
    const CapturedStderr captured;
    const std::string a = "data/maps/a.xml";
    const std::string b = "data/maps/b.xml";
    const std::string original = ReadWholeFile("data/maps/test.xml");
    WriteOutside(b, ReadWholeFile("data/maps/test2.xml"));
    const auto load = [&](const std::string& file) { LoadAtConsole(harness, file); };
    for (const std::string& name : {a, fs::absolute(a).string()})
    {
        SCOPED_TRACE(name);
        WriteOutside(a, original);
        ASSERT_NO_FATAL_FAILURE(load(name));
        const size_t sprites = MapTest::Current()->GetSprites().size();
        ASSERT_NO_FATAL_FAILURE(load(b));

        WriteOutside(a, WithARock(original));
        ASSERT_NO_FATAL_FAILURE(load(name));
        EXPECT_EQ(MapTest::Current()->GetSprites().size(), sprites + 1);
        EXPECT_FALSE(MapTest::Current()->IsModified());
    }
    EXPECT_EQ(PlayProblems(captured), std::vector<std::string>());
}

// A game reads the shipped map by its short name; File > Open of the file,
// changed by another program since that game, shows the new map, and the
// next game plays it too, not the copy the first game read.
TEST(CEditorWndChangedMapFileTest, AGameAfterOpenOfAChangedFilePlaysTheNewMap)
{
    CEditorHarness harness(CEditorHarness::EGame::Shipped);
    const CapturedStderr captured;
    harness.FocusCanvas();
    const std::string sample = fs::absolute("data/maps/sample.xml").string();
    ASSERT_NO_FATAL_FAILURE(harness.TypeAtConsole("start-new-game"));
    ASSERT_EQ(CLogic::GetSingleton()->GetState(), L"playing");
    ASSERT_EQ(MapTest::Current()->GetFileName(), "data/maps/sample.xml");
    const size_t sprites = MapTest::Current()->GetSprites().size();

    WriteOutside(sample, WithARock(ReadWholeFile(sample)));
    harness.OpenMap(sample);
    ASSERT_EQ(MapTest::Current()->GetSprites().size(), sprites + 1) << "Open shows the file as it is";

    harness.FocusCanvas();
    ASSERT_NO_FATAL_FAILURE(harness.TypeAtConsole("start-new-game"));
    ASSERT_EQ(CLogic::GetSingleton()->GetState(), L"playing");
    ASSERT_NE(MapTest::Current(), nullptr);
    EXPECT_EQ(MapTest::Current()->GetFileName(), "data/maps/sample.xml");
    EXPECT_EQ(MapTest::Current()->GetSprites().size(), sprites + 1);
    EXPECT_EQ(PlayProblems(captured), std::vector<std::string>());
}

// A template another program changed reaches the next load of a map built
// with it before, and the next game: "load-map" of the map after another
// one, and a game started again, show the crate at its new size, though the
// map's own file did not change.
TEST(CEditorWndChangedMapFileTest, ATemplateChangedOnDiskReachesTheNextMapAndGame)
{
    CEditorHarness harness(CEditorHarness::EGame::Shipped);
    const CapturedStderr captured;
    const std::string crateFile = "data/physicals/obstacles/crate.xml";
    const std::string crate = ReadWholeFile(crateFile);
    const auto load = [&](const std::string& name)
    {
        harness.FocusCanvas();
        harness.TypeAtConsole("load-map " + name);
        ASSERT_TRUE(harness.RunFrames(2));
        ASSERT_EQ(MapTest::Current()->GetFileName(), "data/maps/" + name);
    };
    const auto startGame = [&]
    {
        harness.FocusCanvas();
        harness.TypeAtConsole("start-new-game");
        ASSERT_EQ(CLogic::GetSingleton()->GetState(), L"playing");
        ASSERT_EQ(MapTest::Current()->GetFileName(), "data/maps/sample.xml");
    };

    ASSERT_NO_FATAL_FAILURE(load("sample.xml"));
    ASSERT_FALSE(CrateSizes().empty());
    for (const float size : CrateSizes())
        EXPECT_LE(size, 1.0f);
    ASSERT_NO_FATAL_FAILURE(load("test.xml"));
    WriteOutside(crateFile, CrateOfSize(crate, "2.5"));
    ASSERT_NO_FATAL_FAILURE(load("sample.xml"));
    EXPECT_THAT(CrateSizes(), testing::Each(testing::FloatEq(2.5f))) << "load-map";

    ASSERT_NO_FATAL_FAILURE(startGame());
    harness.OpenMap("data/maps/test.xml");
    WriteOutside(crateFile, CrateOfSize(crate, "3"));
    ASSERT_NO_FATAL_FAILURE(startGame());
    EXPECT_THAT(CrateSizes(), testing::Each(testing::FloatEq(3.0f))) << "start-new-game";
    EXPECT_EQ(PlayProblems(captured), std::vector<std::string>());
}

// A copy read again takes the place of the one before: File > Open back and
// forth between two maps, each Open reading its file again, and "load-map"
// of maps whose files changed in between leave the editor's heap where the
// first round left it, short of one copy of a map, where each round kept
// four before.
TEST(CEditorWndChangedMapFileTest, MapsReadAgainKeepNoOldCopies)
{
    CEditorHarness harness(CEditorHarness::EGame::Shipped);
    const CapturedStderr captured;
    const std::string maps[] = {fs::absolute("data/maps/sample.xml").string(),
                                fs::absolute("data/maps/chase.xml").string()};
    const auto round = [&]
    {
        for (const std::string& map : maps)
            ASSERT_NO_FATAL_FAILURE(harness.OpenMap(map));
        for (const std::string& map : maps)
        {
            WriteOutside(map, ReadWholeFile(map));
            harness.FocusCanvas();
            ASSERT_NO_FATAL_FAILURE(harness.TypeAtConsole("load-map " + map));
            ASSERT_EQ(MapTest::Current()->GetFileName(), map);
        }
        ASSERT_TRUE(harness.RunFrames(2));
    };
    ASSERT_NO_FATAL_FAILURE(round());
    const size_t first = HeapInUse();

    // One more copy of the larger map, its templates and pictures read.
    const std::string copy = "data/maps/copy.xml";
    fs::copy_file(maps[0], copy);
    System::Resource::CResourceManager* resources = System::Resource::CResourceManager::GetSingleton();
    ASSERT_NE(resources->LoadMap(copy), 0u);
    const size_t oneMap = HeapInUse() - first;
    resources->UnloadResource(copy);
    ASSERT_GT(oneMap, 0u);

    for (int i = 0; i < 20; ++i)
        ASSERT_NO_FATAL_FAILURE(round());
    const size_t last = HeapInUse();
    EXPECT_LT(last, first + oneMap) << "a map " << oneMap << " bytes, after the first round " << first
                                    << ", after 21 rounds " << last;
    EXPECT_EQ(PlayProblems(captured), std::vector<std::string>());
}

// The picture of an animated object (the crate's animation names it),
// recoloured by another program, is what the canvas draws after the next
// load of a map with crates: "load-map" of the map after another one, and
// File > Open of it. The drawing itself looks at no file.
TEST(CEditorWndChangedMapFileTest, APictureAnAnimationShowsChangedOnDiskShowsAtTheNextLoad)
{
    CEditorHarness harness;
    const CapturedStderr captured;
    TempFolder folder;
    const std::string picture = "data/physicals/sample/crate.png";
    const std::string crates = "data/maps/crates.xml";
    WriteOutside(crates,
                 MapTest::SmallMap("\t<objtype code=\"aa\" file=\"data/physicals/obstacles/crate.xml\"/>\n"
                                   "\t<obj code=\"aa\" x=\"1\" y=\"0.5\"/>\n"));
    const auto load = [&](const std::string& file) { LoadAtConsole(harness, file); };
    // Another program's recolouring; each of another size, so that no two
    // writes could look the same on disk.
    const auto recolour = [&](const sf::Color& colour, unsigned size) {
        WriteOutside(picture, ReadWholeFile(TestImages::WriteSolid(folder, "crate.png", size, size, colour)));
    };
    const sf::Color green(30, 210, 40);
    const sf::Color red(230, 20, 20);
    const sf::Color blue(20, 40, 230);

    recolour(green, 24);
    ASSERT_NO_FATAL_FAILURE(load(crates));
    ASSERT_TRUE(CrateDrawnIn(harness, green));
    ASSERT_NO_FATAL_FAILURE(load("data/maps/test2.xml"));
    recolour(red, 32);
    ASSERT_NO_FATAL_FAILURE(load(crates));
    EXPECT_TRUE(CrateDrawnIn(harness, red)) << "load-map";

    recolour(blue, 40);
    harness.OpenMap(crates);
    ASSERT_TRUE(harness.RunFrames(2));
    EXPECT_TRUE(CrateDrawnIn(harness, blue)) << "File > Open";
    EXPECT_EQ(PlayProblems(captured), std::vector<std::string>());
}

// File > Open's map stands for the templates it was built with: one changed
// on disk since, "load-map" of the map after another one shows it.
TEST(CEditorWndChangedMapFileTest, AnOpenedMapStandsForItsTemplates)
{
    CEditorHarness harness;
    const CapturedStderr captured;
    const std::string crateFile = "data/physicals/obstacles/crate.xml";
    const std::string crated = "data/maps/crated.xml";
    WriteOutside(crated, MapTest::SmallMap("\t<objtype code=\"aa\" file=\"" + crateFile +
                                           "\"/>\n\t<obj code=\"aa\" x=\"1\" y=\"0.5\"/>\n"));
    harness.OpenMap(crated);
    ASSERT_EQ(CrateSizes().size(), 1u);
    EXPECT_LE(CrateSizes().front(), 1.0f);
    const auto load = [&](const std::string& name)
    {
        harness.FocusCanvas();
        harness.TypeAtConsole("load-map " + name);
        ASSERT_TRUE(harness.RunFrames(2));
        ASSERT_EQ(MapTest::Current()->GetFileName(), "data/maps/" + name);
    };
    ASSERT_NO_FATAL_FAILURE(load("test.xml"));
    WriteOutside(crateFile, CrateOfSize(ReadWholeFile(crateFile), "2.5"));
    ASSERT_NO_FATAL_FAILURE(load("crated.xml"));
    EXPECT_THAT(CrateSizes(), testing::ElementsAre(testing::FloatEq(2.5f)));
    EXPECT_EQ(PlayProblems(captured), std::vector<std::string>());
}

namespace
{
// A template whose reading changes a map file, as another program's write
// landing while File > Open reads the map: the map that names it gets a
// rock, once.
class CMapChangingTemplate : public CPhysicalTemplate
{
public:
    static inline std::string msMap;
    const char* GetTypeName() const override { return "CMapChangingTemplate"; }
    bool Load(System::Resource::ParamMap& params) override
    {
        const std::string text = ReadWholeFile(msMap);
        if (text.find("rock.png") == std::string::npos)
            WriteOutside(msMap, WithARock(text));
        return CPhysicalTemplate::Load(params);
    }
    CPhysical* CreatePhysical(const std::wstring&) override { return nullptr; }
    bool AlwaysSpawn() const override { return false; }
};
} // namespace

// File > Open's map stands for its file as it was before the read: a write
// made while the map was being read is what the canvas shows, and what the
// next "load-map" of it after another map shows.
TEST(CEditorWndChangedMapFileTest, AChangeMadeWhileOpenReadsTheMapIsReadNext)
{
    CEditorHarness harness;
    const CapturedStderr captured;
    System::Resource::CResourceManager::GetSingleton()->RegisterTemplateClass(
        "map-changing", []() -> System::Resource::IResource* { return new CMapChangingTemplate(); });
    // Outside data/physicals: the palette has not read it.
    WriteOutside("changing.xml", "<root type=\"map-changing\"/>");
    CMapChangingTemplate::msMap = "data/maps/changing.xml";
    WriteOutside(CMapChangingTemplate::msMap,
                 MapTest::SmallMap("\t<objtype code=\"aa\" file=\"changing.xml\"/>\n"));
    harness.OpenMap(CMapChangingTemplate::msMap);
    ASSERT_NE(ReadWholeFile(CMapChangingTemplate::msMap).find("rock.png"), std::string::npos)
        << "changed while it was read";
    EXPECT_EQ(MapTest::Current()->GetSprites().size(), 1u);
    for (const std::string name : {"test.xml", "changing.xml"})
    {
        harness.FocusCanvas();
        harness.TypeAtConsole("load-map " + name);
        ASSERT_TRUE(harness.RunFrames(2));
        ASSERT_EQ(MapTest::Current()->GetFileName(), "data/maps/" + name);
    }
    EXPECT_EQ(MapTest::Current()->GetSprites().size(), 1u);
    EXPECT_EQ(PlayProblems(captured), std::vector<std::string>());
}
