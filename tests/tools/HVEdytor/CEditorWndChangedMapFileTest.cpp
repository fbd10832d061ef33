// A map file another program changed (a text editor, a checkout, a backup
// copied back), or a template it was built with, is read as it is now, by
// every road into the frame: the console's "load-map" and a game started
// after File > Open.

#include "CEditorWnd.h"
#include "Logic/CLogic.h"
#include "Logic/CPhysical.h"
#include "Logic/CPhysicalManager.h"
#include "Logic/CPhysicalTemplate.h"
#include "Map/CMap.h"
#include "Rendering/CDisplayable.h"
#include "resourcemanager/CResourceManager.h"
#include "support/CapturedStderr.h"
#include "support/MapTestSupport.h"
#include "support/TempFolder.h"
#include "tools/support/CEditorHarness.h"
#include "tools/support/PlayProblems.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace
{
// Another program's write: in place, not through the editor's own writer.
void WriteOutside(const std::string& path, const std::string& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// The text with one more sprite before its end.
std::string WithARock(const std::string& map)
{
    const std::string rock =
        "\t<sprite file=\"data/maps/doodahs/rock.png\" x=\"3.5\" y=\"9.5\" z=\"background\" scale=\"1\" "
        "rot=\"0\"/>\n";
    std::string changed = map;
    changed.insert(changed.rfind("</map>"), rock);
    return changed;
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
    const auto load = [&](const std::string& file)
    {
        harness.FocusCanvas();
        harness.TypeAtConsole("load-map " + file);
        ASSERT_TRUE(harness.RunFrames(2));
        ASSERT_NE(MapTest::Current(), nullptr);
        ASSERT_EQ(MapTest::Current()->GetFileName(), file);
    };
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

namespace
{
// The sizes the crates of the map in the canvas are drawn at.
std::vector<float> CrateSizes()
{
    std::vector<float> sizes;
    for (const CPhysical* physical : CPhysicalManager::GetSingleton()->GetPhysicals())
        if (physical->mGenre == L"crate" && physical->mDisplayable)
            sizes.push_back(physical->mDisplayable->GetSizeX());
    return sizes;
}

// The crate's template with its scale set to that size.
std::string CrateOfSize(const std::string& crate, const std::string& size)
{
    std::string changed = crate;
    const std::string scale = "<scale min=\"0.8\" max=\"1\" />";
    changed.replace(changed.find(scale), scale.size(), "<scale min=\"" + size + "\" max=\"" + size + "\" />");
    return changed;
}
} // namespace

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
