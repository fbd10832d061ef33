// The shipped data against the effect compiler: every map and physical
// template compiles its effects without a complaint, the effects fixture of
// every family compiles effect by effect over the shipped data, and the sample map still writes back byte for
// byte. The data folder is copied into the test's working directory.
#include "Logic/CActor.h"
#include "Logic/CHook.h"
#include "Logic/CPhysicalManager.h"
#include "Logic/Effects/CEffectHandle.h"
#include "Logic/Effects/CEffectManager.h"
#include "Map/CMapManager.h"
#include "Rendering/CDisplayable.h"
#include "support/ConsoleTestSupport.h"
#include "support/FixtureData.h"
#include "support/MapTestSupport.h"
#include "support/RecordedDiagnostics.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>

namespace fs = std::filesystem;

namespace
{
// Each test gets its own fixture object, so the shipped data is installed and the console started
// anew before every test body. The data goes in first, so it is in place by the time the console
// starts.
class SampleEffectDataTest : public testing::Test
{
protected:
    SampleEffectDataTest()
    {
        FixtureData::InstallShippedGame();
        ConsoleTest::StartConsole();
    }

    // Reads in binary so that line ends stay as they are on disk, which the byte for byte
    // comparisons rely on. A file that cannot be opened gives an empty string and no error here.
    static std::string Read(const std::string& path)
    {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    // Searches the recorded text for fragments of the messages, spelled exactly as below. A
    // message whose wording changes must be changed here too, or the check passes without looking
    // for anything real.
    static void ExpectNoCompilerComplaint(const std::string& printed)
    {
        for (const char* complaint : {"unknown effect type", "Failed to", "Effect parsing aborted",
                                      "can't find tag", "error - parsing of expresion"})
            EXPECT_THAT(printed, testing::Not(testing::HasSubstr(complaint)));
    }
};
} // namespace

TEST_F(SampleEffectDataTest, EveryMapAndTemplateCompilesItsEffects)
{
    // Recording starts before the first load, so that complaints made while templates, abilities
    // or maps are read are all in the text checked further down.
    RecordedDiagnostics diagnostics;
    auto* resources = System::Resource::CResourceManager::GetSingleton();
    // The count before loading is kept for the comparison below. Without it, a run that compiled
    // nothing at all would also print no complaint and pass.
    const int cells = CEffectManager::GetSingleton()->GetCellCount();
    for (const char* root : {"data/physicals", "data/player", "data/items"})
    {
        for (const fs::directory_entry& entry : fs::recursive_directory_iterator(root))
        {
            // Drop lists and the players' key-sequence effects are no templates.
            if (entry.path().extension() != ".xml" || entry.path().filename() == "drops.xml" ||
                entry.path().filename() == "trigger-effects.xml")
                continue;
            // The generic form has forward slashes on every platform, so the path handed over
            // looks the same as one written in the data.
            EXPECT_NE(resources->GetTemplate(entry.path().generic_string()), nullptr) << entry.path();
        }
    }
    // Abilities have their own lookup, and only the files directly in this folder are visited, not
    // those in subfolders.
    for (const fs::directory_entry& entry : fs::directory_iterator("data/abilities"))
    {
        if (entry.path().extension() != ".xml")
            continue;
        EXPECT_NE(resources->GetAbility(entry.path().generic_string()), nullptr) << entry.path();
    }
    for (const char* map : {"data/maps/test.xml", "data/maps/test2.xml"})
        EXPECT_NE(MapTest::Load(map), nullptr) << map;
    EXPECT_GT(CEffectManager::GetSingleton()->GetCellCount(), cells);
    ExpectNoCompilerComplaint(diagnostics.Text());

    // The loop above ended on test2.xml, so the first map is loaded again before it is written and
    // compared.
    Map::CMap* map = MapTest::Load("data/maps/test.xml");
    ASSERT_NE(map, nullptr);
    EXPECT_EQ(MapTest::Written(*map), Read("data/maps/test.xml"));
}

TEST_F(SampleEffectDataTest, TheSampleEffectsFileCompilesEveryFamily)
{
    const std::string file = FixtureData::Install("effects/every-family.xml");
    RecordedDiagnostics diagnostics;
    XmlDocument document(file, "root");
    ASSERT_NE(document.GetRoot(), nullptr) << diagnostics.Text();
    EXPECT_EQ(document.GetString("type"), "effects");
    CEffectManager* manager = CEffectManager::GetSingleton();
    std::vector<std::wstring> types;
    // Walks the sibling elements named "effect" in file order, which is what makes the order of
    // the collected types below meaningful.
    for (xml_node* element = document.GetChild("effect"); element; element = element->next_sibling("effect"))
    {
        // The handle is owned here and deleted at the end of each round, so the type of its first
        // cell is read while the handle still exists.
        std::unique_ptr<CEffectHandle> effect(manager->LoadEffect(document, element));
        ASSERT_NE(effect, nullptr);
        types.push_back(manager->GetType(effect->mFirstCell));
    }
    // Compares names and order together: an effect that is missing, added or moved in the fixture
    // fails here, and so does one that compiles to another type.
    EXPECT_EQ(types, (std::vector<std::wstring>{L"timed", L"list", L"recastable", L"non-cumulative", L"ray",
                                                L"area", L"inject", L"console", L"sound", L"bullet"}));
    ExpectNoCompilerComplaint(diagnostics.Text());
    EXPECT_TRUE(fs::exists("data/sounds/thud.wav"));
}

TEST_F(SampleEffectDataTest, AnEffectThatDoesNotCompileIsStillSavedWithItsMap)
{
    // A timed effect with a time but no effect inside it, which is what the expected sub-effect
    // warning is about. This string and the next are searched for in the written map as they
    // stand, so their quotes and spacing must match what the writer puts out.
    const std::string broken = "<effect-on-enter type=\"timed\"><time value=\"1\"/></effect-on-enter>";
    const std::string perm = "<perm-effect type=\"list\"><effect type=\"chance\"/></perm-effect>";
    const std::string text =
        MapTest::SmallMap("\t<objtype code=\"ab\" file=\"data/physicals/obstacles/crate.xml\"/>\n"
                          "\t<obj code=\"ab\" x=\"0.5\" y=\"0.5\" rot=\"0\">\n\t\t" +
                          perm +
                          "\n\t</obj>\n"
                          "\t<region name=\"trap\" x=\"1.5\" y=\"0.5\" rot=\"0\" scale=\"1\">\n\t\t" +
                          broken + "\n\t</region>\n");
    // The stream is a temporary, destroyed at the end of this statement. The file is therefore
    // flushed and closed before the map is loaded from it.
    std::ofstream("broken.xml", std::ios::binary) << text;
    RecordedDiagnostics diagnostics;
    Map::CMap* map = MapTest::Load("broken.xml");
    ASSERT_NE(map, nullptr);
    // Loading still gives a map although the effect is refused, and the warning names the file by
    // the path passed to the load.
    EXPECT_THAT(diagnostics.Text(),
                testing::HasSubstr("WARNING: Failed to find sub-effect for timed, in broken.xml"));
    EXPECT_THAT(diagnostics.Text(), testing::HasSubstr("WARNING: Effect parsing aborted"));
    const std::string written = MapTest::Written(*map);
    EXPECT_THAT(written, testing::HasSubstr(broken));
    EXPECT_THAT(written, testing::HasSubstr(perm));
}

// The effects sample: permanent effects act as the map spawns its objects,
// and the map still writes back as it was read.
TEST_F(SampleEffectDataTest, TheEffectsMapActsAtSpawnAndWritesBackByteForByte)
{
    // Must exist before the map is loaded, as the permanent effects act during the load and their
    // warnings would otherwise be missed.
    RecordedDiagnostics diagnostics;
    ASSERT_TRUE(Map::CMapManager::GetSingleton()->LoadMap("data/maps/effects.xml", true, ""));
    Map::CMap* map = MapTest::Current();
    ASSERT_NE(map, nullptr);
    EXPECT_THAT(diagnostics.Text(), testing::Not(testing::HasSubstr("WARNING")));
    auto* registry = CPhysicalManager::GetSingleton();
    // A cast of a null pointer gives null, so the assertions below catch both a name that is not
    // registered and an object that is no actor.
    auto* giant = dynamic_cast<CActor*>(registry->FindPhysical(L"giant"));
    auto* statue = dynamic_cast<CActor*>(registry->FindPhysical(L"statue"));
    auto* herald = dynamic_cast<CActor*>(registry->FindPhysical(L"herald"));
    ASSERT_NE(giant, nullptr);
    ASSERT_NE(statue, nullptr);
    ASSERT_NE(herald, nullptr);
    // The base has to be above zero for the next check to mean anything: with a base of 0, a
    // current value of 0 would equal 1.5 times the base even if no effect had acted.
    const float base = giant->mStats.mBase.Get(aScale);
    EXPECT_GT(base, 0.0f);
    EXPECT_FLOAT_EQ(giant->mStats.mCurrent.Get(aScale), 1.5f * base);
    ASSERT_NE(giant->mDisplayable, nullptr);
    // The changed scale must also have reached the displayable, not just the stats: with a base of
    // 1 both would be 1.5.
    EXPECT_FLOAT_EQ(giant->mDisplayable->GetSizeX(), 1.5f * base);
    EXPECT_EQ(statue->mHoldCount, 1);
    EXPECT_EQ(herald->mAppliedEffects.GetEntries().size(), 1u);
    // Adds up the applied effects over all hooks in the registry, so the expected 1 means a single
    // effect in total, whichever hook carries it.
    size_t hooks = 0;
    for (CPhysical* physical : registry->GetPhysicals())
        if (auto* hook = dynamic_cast<CHook*>(physical))
            hooks += hook->mAppliedEffects.GetEntries().size();
    EXPECT_EQ(hooks, 1u);
    // The giant's scale has been changed by now, yet the text must equal the file: what effects do
    // at run time must not leak into the saved map.
    EXPECT_EQ(MapTest::Written(*map), Read("data/maps/effects.xml"));

    // The herald speaks each second of its own updates; the hook every two.
    const size_t mark = ConsoleTest::OutputMark();
    // 80 steps of 0.025 make two seconds, enough for an effect that speaks each second. Only the
    // herald's own effects are advanced, and only output after the mark is searched, so a line
    // from the spawn cannot satisfy the check.
    for (int i = 0; i < 80; ++i)
        herald->mAppliedEffects.Update(0.025f);
    EXPECT_THAT(ConsoleTest::Joined(ConsoleTest::OutputSince(mark)),
                testing::HasSubstr(L"herald at 6.5 1.5"));
}
