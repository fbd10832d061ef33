/*
 * Turns template files into templates, templates into physicals, and the parameters of map objects
 * into effects and back into text, checking each step. The resource manager takes a path, picks a
 * class from the type on the root element and answers null when none fits. The part common to the
 * templates is read through ReadXml on a document, without the manager. Parameters pass through
 * ReadParams, ApplyParams and WriteParams of one template. At the end one physical per sample file
 * is created, placed on a grid and looked for in the captured picture.
 */
#include "Logic/CPhysicalTemplate.h"

#include "CRand.h"
#include "Logic/CLogic.h"
#include "Logic/CPhysical.h"
#include "Logic/CPhysicalManager.h"
#include "Logic/CWallTemplate.h"
#include "Logic/Effects/CEffectManager.h"
#include "Logic/PhysicalCategory.h"
#include "Map/CMapManager.h"
#include "Map/CPhysicalQuadTree.h"
#include "Rendering/CCamera.h"
#include "Rendering/CDisplayable.h"
#include "Rendering/CDrawableManager.h"
#include "commands/CCommands.h"
#include "resourcemanager/CResourceManager.h"
#include "support/ConsoleTestSupport.h"
#include "support/FixtureData.h"
#include "support/GameWindow.h"
#include "support/RecordedDiagnostics.h"
#include "support/TempFolder.h"
#include "support/TestImages.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <SFML/Graphics/Image.hpp>

#include <array>
#include <sstream>

using System::Resource::CResourceManager;
using testing::HasSubstr;

namespace
{
// Tests take files from two places: relative data/ paths, and files they write into folder, whose
// Write returns the path to load.
class CPhysicalTemplateTest : public FixtureGameTest
{
protected:
    CResourceManager* resources = CResourceManager::GetSingleton();
    TempFolder folder;
};
} // namespace

TEST_F(CPhysicalTemplateTest, TheRootTypeChoosesTheClass)
{
    CPhysicalTemplate* wall = resources->GetTemplate("data/physicals/walls/wall.xml");
    ASSERT_NE(wall, nullptr);
    EXPECT_STREQ(wall->GetTypeName(), "CWallTemplate");
    EXPECT_EQ(wall->mFileName, "data/physicals/walls/wall.xml");
    EXPECT_TRUE(wall->AlwaysSpawn());
    // A second request for the same path gives the same pointer, so users of a file share one
    // template and none of them may delete or alter it for itself.
    EXPECT_EQ(resources->GetTemplate("data/physicals/walls/wall.xml"), wall);
    EXPECT_NE(resources->GetTemplate("data/physicals/invisible-wall.xml"), nullptr);
}

TEST_F(CPhysicalTemplateTest, MissingBrokenAndUnknownTemplateFilesCreateNothing)
{
    // This only builds a path; no file is written, which makes it the case of a file that does not
    // exist.
    const std::string missing = folder / "missing.xml";
    // The text stops inside the size tag, so the root type can be seen but the document is not
    // well formed.
    const std::string truncated = folder.Write("truncated.xml", "<root type=\"wall\"><size x=\"1\"");
    // The next two are well formed: one names a type that has no class, the other has no type
    // attribute at all.
    const std::string unknown = folder.Write("dragon.xml", "<root type=\"dragon\"/>");
    const std::string noType = folder.Write("untyped.xml", "<root><size x=\"1\" y=\"1\"/></root>");
    for (const std::string& file : {missing, truncated, unknown, noType})
    {
        // A recorder for each pass keeps the message of one file from satisfying the check for the
        // next. The four causes all end in the same message, told apart only by the path.
        RecordedDiagnostics diagnostics;
        EXPECT_EQ(resources->GetTemplate(file), nullptr) << file;
        EXPECT_THAT(diagnostics.Text(), HasSubstr("ERROR: Resource " + file + " not found\n")) << file;
    }
    // Loaded elsewhere: no message.
    const std::string dropList = folder.Write("drops.xml", "<root type=\"droplist\"/>");
    // The droplist type gives null like the files above, but the text must stay empty: null alone
    // does not mean that an error was reported.
    RecordedDiagnostics diagnostics;
    EXPECT_EQ(resources->GetTemplate(dropList), nullptr);
    EXPECT_EQ(diagnostics.Text(), "");

    // A class reading a file of another type fails.
    CWallTemplate wall;
    // The document itself is valid; ReadXml refuses it because its type is door and not wall.
    XmlDocument door(folder.Write("door.xml", "<root type=\"door\"/>"), "root");
    EXPECT_FALSE(wall.ReadXml(door));
}

TEST_F(CPhysicalTemplateTest, TheCommonPartHasDefaultsAndFallsBackToTheRoot)
{
    CWallTemplate bare;
    // With neither child elements nor min and max on the root, each range ends at its default: 0
    // for scale and radius, 0.05 for the shadow offset.
    XmlDocument plain(folder.Write("plain.xml", "<root type=\"wall\"/>"), "root");
    ASSERT_TRUE(bare.ReadXml(plain));
    EXPECT_EQ(bare.mScaleMin, 0.0f);
    EXPECT_EQ(bare.mScaleMax, 0.0f);
    EXPECT_EQ(bare.mRadiusMin, 0.0f);
    EXPECT_EQ(bare.mRadiusMax, 0.0f);
    EXPECT_EQ(bare.mShadowOffsetMin, 0.05f);
    EXPECT_EQ(bare.mShadowOffsetMax, 0.05f);
    EXPECT_EQ(bare.mGenre, L"");
    EXPECT_EQ(bare.mFileName, plain.GetFileName());

    CWallTemplate full;
    XmlDocument rich(folder.Write("rich.xml", "<root type=\"wall\">\n"
                                              "  <scale min=\"0.5\" max=\"1.5\"/>\n"
                                              "  <radius min=\"0.25\" max=\"0.75\"/>\n"
                                              "  <shadow-offset min=\"0.1\" max=\"0.2\"/>\n"
                                              "  <genre>stone</genre>\n"
                                              "</root>"),
                     "root");
    ASSERT_TRUE(full.ReadXml(rich));
    EXPECT_EQ(full.mScaleMin, 0.5f);
    EXPECT_EQ(full.mScaleMax, 1.5f);
    EXPECT_EQ(full.mRadiusMin, 0.25f);
    EXPECT_EQ(full.mRadiusMax, 0.75f);
    // 0.1 and 0.2 have no exact binary form, so the exact comparison also requires the parser to
    // round to the same float as the literals.
    EXPECT_EQ(full.mShadowOffsetMin, 0.1f);
    EXPECT_EQ(full.mShadowOffsetMax, 0.2f);
    EXPECT_EQ(full.mGenre, L"stone");

    // Without the element the getters read the root's own attributes.
    CWallTemplate fallback;
    XmlDocument flat(folder.Write("flat.xml", "<root type=\"wall\" min=\"2\" max=\"3\"/>"), "root");
    ASSERT_TRUE(fallback.ReadXml(flat));
    // The root's min 2 and max 3 reach all three ranges. Even the shadow offset becomes 2 instead
    // of its default 0.05, so the default counts only when the root has no such attribute either.
    EXPECT_EQ(fallback.mScaleMin, 2.0f);
    EXPECT_EQ(fallback.mRadiusMax, 3.0f);
    EXPECT_EQ(fallback.mShadowOffsetMin, 2.0f);
}

namespace
{
// Per-instance parameters of map objects, read from an object element and
// written back into one.
class CPhysicalParamsTest : public CPhysicalTemplateTest
{
protected:
    CPhysicalParamsTest()
    {
        ConsoleTest::RegisterTestCommands();
        // The record of calls is shared by the tests, so it is emptied here; otherwise checks for
        // exactly one call or for none would see calls of an earlier test.
        ConsoleTest::Calls().clear();
        wall = resources->GetTemplate("data/physicals/walls/wall.xml");
    }

    // Returns the text that WriteParams puts out. A null params is allowed and gives an empty
    // string. The depth is that of the object element, so depth 1 indents the effect by two tabs.
    std::string Write(const PhysicalParams* params, int depth)
    {
        std::ostringstream out;
        wall->WriteParams(out, params, depth);
        return out.str();
    }

    CPhysicalTemplate* wall = nullptr;
};

// The first line has no indent because the users put the tabs before it, while the later lines
// carry those of an element two levels deep. The ampersand stays escaped, since this is compared
// with file text and not with the decoded command.
const char* const kEffect = "<perm-effect type=\"console\">\n"
                            "\t\t\t<text>\n"
                            "test-record $THIS &amp; $X\n"
                            "</text>\n"
                            "\t\t</perm-effect>";
} // namespace

TEST_F(CPhysicalParamsTest, APermanentEffectIsReadAppliedAndWrittenBackUnchanged)
{
    const std::string map =
        std::string("<map>\n\t<obj code=\"w\" x=\"2\" y=\"3\">\n\t\t") + kEffect + "\n\t</obj>\n</map>";
    XmlDocument document(folder.Write("map.xml", map), "map");
    xml_node* object = document.GetChild("obj");
    // The second argument is the element to read from and the third a parameter map to fill; null
    // for the third asks for a new one.
    std::unique_ptr<PhysicalParams> params = wall->ReadParams(document, object, nullptr);
    ASSERT_NE(params, nullptr);
    ASSERT_NE(params->GetEffect("perm-effect"), nullptr);

    CPhysical* physical = CPhysicalManager::GetSingleton()->Create<CPhysical>(L"rampart");
    // The position is set before the effect is applied, because $X is replaced by the physical's x
    // at that moment.
    physical->SetPosition(sf::Vector2f(2.0f, 3.0f));
    wall->ApplyParams(physical, params.get());
    ASSERT_EQ(ConsoleTest::Calls().size(), 1u);
    // The command arrives split into words: $THIS has become the name rampart, the escaped
    // ampersand a plain one, and $X the text 2 without decimals.
    EXPECT_EQ(ConsoleTest::Calls()[0], (std::vector<std::wstring>{L"test-record", L"rampart", L"&", L"2"}));

    // Written one level below the object, it is the very text that was read.
    const std::string written = Write(params.get(), 1);
    EXPECT_EQ(written, std::string("\t\t") + kEffect + "\n");
    // Put back between the lines that surrounded it, the written text must give the whole map
    // again, byte for byte, including tabs and line ends.
    EXPECT_EQ(std::string("<map>\n\t<obj code=\"w\" x=\"2\" y=\"3\">\n") + written + "\t</obj>\n</map>", map);

    // Read again from what was written, it writes the same once more.
    XmlDocument again(folder.Write("again.xml", "<obj>\n" + written + "</obj>"), "obj");
    // A null element means the root of the document, here obj itself. The parameters live in a
    // temporary, which lasts until the end of this full expression and so outlives the call to
    // Write.
    EXPECT_EQ(Write(wall->ReadParams(again, nullptr, nullptr).get(), 1), written);
}

TEST_F(CPhysicalParamsTest, AbsentParametersReadAsNothingAndWriteNothing)
{
    XmlDocument document(folder.Write("obj.xml", "<obj code=\"w\"><other/></obj>"), "obj");
    std::unique_ptr<PhysicalParams> params = wall->ReadParams(document, nullptr, nullptr);
    // Even with nothing to read the result is an empty map and not null; a missing effect then
    // reads as null and a missing number as 0.
    ASSERT_NE(params, nullptr);
    EXPECT_TRUE(params->IsEmpty());
    EXPECT_EQ(params->GetEffect("perm-effect"), nullptr);
    EXPECT_EQ(params->GetInt("monster-count"), 0);
    EXPECT_EQ(Write(params.get(), 1), "");
    EXPECT_EQ(Write(nullptr, 1), "");

    // A map handed in is filled and handed back.
    PhysicalParams* given = params.get();
    params = wall->ReadParams(document, nullptr, std::move(params));
    EXPECT_EQ(params.get(), given);

    CPhysical* physical = wall->CreatePhysical(L"");
    // A null map and an empty one are treated alike: neither runs a command.
    wall->ApplyParams(physical, nullptr);
    wall->ApplyParams(physical, given);
    EXPECT_TRUE(ConsoleTest::Calls().empty());
}

namespace
{
// One sample template file of each type and what its physical must be.
struct SampleTemplate
{
    const char* file;
    const char* typeName;
    uint32_t category;
    int layer;
    // Whether the physical keeps a name. CreatePhysical is given one for each sample, so false
    // means that the name must have been dropped.
    bool named;
    bool shadow;
    // The main sprite's width and height lie in this range (tiles).
    float sizeMin;
    // Equal limits ask for one fixed size; a wider range, such as 0.8 to 1.2 for the walker,
    // leaves room for a varying scale.
    float sizeMax;
    // Red, green, blue and alpha from 0 to 1, compared exactly with the physical's colour.
    std::array<float, 4> colour;
};

const std::array<float, 4> kWhite{1.0f, 1.0f, 1.0f, 1.0f};

// The index of an entry also decides its name and its place on the grid. Eleven entries fill two
// rows of six but for one place; a thirteenth would stand at y = 5 tiles, pixel 320, below the 256
// pixel window.
const SampleTemplate kSamples[] = {
    {"data/physicals/monsters/walker.xml",
     "CEnemyTemplate",
     PHYSICAL_MONSTER,
     50,
     true,
     true,
     0.8f,
     1.2f,
     {1.0f, 0.9f, 0.9f, 1.0f}},
    {"data/physicals/npcs/villager.xml", "CNPCTemplate", PHYSICAL_NPC, 50, true, true, 1.0f, 1.0f, kWhite},
    {"data/physicals/lairs/nest.xml", "CLairTemplate", PHYSICAL_LAIR, 60, true, true, 1.0f, 1.2f, kWhite},
    {"data/player/player0.xml", "CPlayerTemplate", PHYSICAL_PLAYER, 45, true, true, 1.0f, 1.0f, kWhite},
    {"data/player/player1.xml",
     "CPlayerTemplate",
     PHYSICAL_PLAYER,
     45,
     true,
     true,
     1.0f,
     1.0f,
     {0.7f, 0.8f, 1.0f, 1.0f}},
    {"data/physicals/bullets/arrow.xml", "CBulletTemplate", PHYSICAL_BULLET, 50, false, false, 0.5f, 0.5f,
     kWhite},
    {"data/physicals/doors/gate.xml", "CDoorTemplate", PHYSICAL_DOOR, 68, true, false, 1.0f, 1.0f, kWhite},
    {"data/physicals/hooks/hook.xml", "CHookTemplate", PHYSICAL_HOOK, 50, false, false, 1.0f, 1.0f, kWhite},
    {"data/physicals/obstacles/crate.xml",
     "CObstacleTemplate",
     PHYSICAL_OBSTACLE,
     49,
     true,
     false,
     0.8f,
     1.0f,
     {1.0f, 0.95f, 0.85f, 1.0f}},
    {"data/physicals/walls/wall.xml", "CWallTemplate", PHYSICAL_WALL, 34, false, false, 1.0f, 1.0f, kWhite},
    {"data/items/potion.xml", "CItemTemplate", PHYSICAL_ITEM, 55, true, false, 0.25f, 0.25f, kWhite},
};
} // namespace

// Every sample template creates its physical, shown in the editor's frozen
// world from the start: each one paints its own place in the game window.
TEST_F(CPhysicalTemplateTest, EverySampleTemplateCreatesItsPhysicalAndItIsDrawn)
{
    CLogic::GetSingleton()->SetState(L"editor", L"set-logic-state");
    // A fixed seed makes random choices repeat, so each run draws the same picture.
    CRand::GetSingleton()->Seed(11);
    // At 64 pixels a tile this is 12 by 4 tiles, just enough for two rows of six places that are
    // two tiles apart.
    GameWindow window(768, 256);
    CCamera* camera = CCamera::GetSingleton();
    camera->SetZoom(1.0f);
    // The view centre is half the window size in pixels, which puts the world's origin in the top
    // left corner, so that tile x lies at pixel 64 times x.
    camera->SetViewCenter(sf::Vector2f(384.0f, 128.0f));
    Map::CMapManager* maps = Map::CMapManager::GetSingleton();
    // The map must be wide enough before anything is created: the grid reaches x = 11 and y = 3 at
    // the centres, well within 16 by 16.
    maps->GetQuadTree()->Reset(16, 16);

    std::vector<CPhysical*> created;
    for (size_t i = 0; i < std::size(kSamples); ++i)
    {
        const SampleTemplate& sample = kSamples[i];
        SCOPED_TRACE(sample.file);
        CPhysicalTemplate* made = resources->GetTemplate(sample.file);
        ASSERT_NE(made, nullptr);
        EXPECT_STREQ(made->GetTypeName(), sample.typeName);
        CPhysical* physical = made->CreatePhysical(L"sample" + std::to_wstring(i));
        ASSERT_NE(physical, nullptr);
        EXPECT_EQ(physical->mCategory, sample.category);
        EXPECT_EQ(physical->mLayer, sample.layer);
        EXPECT_EQ(physical->mName.empty(), !sample.named);
        EXPECT_EQ(physical->mShadow != nullptr, sample.shadow);
        EXPECT_EQ(physical->mColor, sample.colour);
        ASSERT_NE(physical->mDisplayable, nullptr);
        EXPECT_GE(physical->mDisplayable->GetSizeX(), sample.sizeMin);
        EXPECT_LE(physical->mDisplayable->GetSizeX(), sample.sizeMax);
        EXPECT_EQ(physical->mDisplayable->GetSizeX(), physical->mDisplayable->GetSizeY());
        // Six to a row, two tiles apart.
        physical->SetPosition(
            sf::Vector2f(1.0f + 2.0f * static_cast<float>(i % 6), 1.0f + 2.0f * static_cast<float>(i / 6)),
            true);
        created.push_back(physical);
    }
    maps->FrameStarted(0.025f);
    window.Clear();
    CDrawableManager::GetSingleton()->DrawAll(&window.Window());
    const sf::Image frame = window.Capture();
    for (size_t i = 0; i < created.size(); ++i)
    {
        // The tile the physical stands in the middle of.
        const unsigned left = 32 + 128 * static_cast<unsigned>(i % 6);
        // For i = 7 the physical stands at tile (3, 3), pixel (192, 192), and its cell starts 32
        // pixels before that, at (160, 160).
        const unsigned top = 32 + 128 * static_cast<unsigned>(i / 6);
        sf::Image cell;
        cell.create(64, 64);
        // Neighbours stand 128 pixels apart and are at most 1.2 tiles wide, so they reach about 39
        // pixels from their own centre and cannot paint into this cell. Paint found here belongs
        // to its own physical.
        cell.copy(frame, 0, 0, sf::IntRect(static_cast<int>(left), static_cast<int>(top), 64, 64));
        EXPECT_NE(TestImages::PaintedBounds(cell), sf::IntRect(0, 0, 0, 0)) << kSamples[i].file;
    }
}

// A file that is missing or broken creates nothing, whatever its class.
TEST_F(CPhysicalTemplateTest, MissingAndBrokenFilesOfEveryTypeCreateNothing)
{
    for (const char* type :
         {"lair", "enemy", "npc", "bullet", "wall", "player", "item", "door", "obstacle", "hook"})
    {
        // The type is readable but the text ends inside the scale tag, so each class gets its turn
        // with a document that cannot be parsed.
        const std::string broken = folder.Write(std::string(type) + "-broken.xml",
                                                std::string("<root type=\"") + type + "\"><scale");
        RecordedDiagnostics diagnostics;
        EXPECT_EQ(resources->GetTemplate(broken), nullptr) << type;
        EXPECT_THAT(diagnostics.Text(), HasSubstr("ERROR: Resource " + broken + " not found\n")) << type;
    }
    // Counting the registered physicals around the call shows that asking for a template which
    // does not exist leaves none behind.
    const size_t before = CPhysicalManager::GetSingleton()->GetPhysicals().size();
    RecordedDiagnostics diagnostics;
    EXPECT_EQ(resources->GetTemplate(folder / "no-such-monster.xml"), nullptr);
    EXPECT_EQ(CPhysicalManager::GetSingleton()->GetPhysicals().size(), before);
}
