#include "Logic/CPhysicalTemplate.h"

#include "Logic/CPhysical.h"
#include "Logic/CPhysicalManager.h"
#include "Logic/CWallTemplate.h"
#include "Logic/Effects/CEffectManager.h"
#include "commands/CCommands.h"
#include "resourcemanager/CResourceManager.h"
#include "support/ConsoleTestSupport.h"
#include "support/TempFolder.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sstream>

using System::Resource::CResourceManager;
using testing::HasSubstr;
using testing::internal::CaptureStderr;
using testing::internal::GetCapturedStderr;

namespace
{
class CPhysicalTemplateTest : public testing::Test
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
    EXPECT_EQ(resources->GetTemplate("data/physicals/walls/wall.xml"), wall);
    EXPECT_NE(resources->GetTemplate("data/physicals/invisible-wall.xml"), nullptr);
}

TEST_F(CPhysicalTemplateTest, MissingBrokenAndUnknownTemplateFilesCreateNothing)
{
    const std::string missing = folder / "missing.xml";
    const std::string truncated = folder.Write("truncated.xml", "<root type=\"wall\"><size x=\"1\"");
    const std::string unknown = folder.Write("dragon.xml", "<root type=\"dragon\"/>");
    const std::string noType = folder.Write("untyped.xml", "<root><size x=\"1\" y=\"1\"/></root>");
    for (const std::string& file : {missing, truncated, unknown, noType})
    {
        CaptureStderr();
        EXPECT_EQ(resources->GetTemplate(file), nullptr) << file;
        EXPECT_THAT(GetCapturedStderr(), HasSubstr("ERROR: Resource " + file + " not found\n")) << file;
    }
    // Loaded elsewhere: no message.
    const std::string dropList = folder.Write("drops.xml", "<root type=\"droplist\"/>");
    CaptureStderr();
    EXPECT_EQ(resources->GetTemplate(dropList), nullptr);
    EXPECT_EQ(GetCapturedStderr(), "");

    // A class reading a file of another type fails.
    CWallTemplate wall;
    XmlDocument door(folder.Write("door.xml", "<root type=\"door\"/>"), "root");
    EXPECT_FALSE(wall.ReadXml(door));
}

TEST_F(CPhysicalTemplateTest, TheCommonPartHasDefaultsAndFallsBackToTheRoot)
{
    CWallTemplate bare;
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
    EXPECT_EQ(full.mShadowOffsetMin, 0.1f);
    EXPECT_EQ(full.mShadowOffsetMax, 0.2f);
    EXPECT_EQ(full.mGenre, L"stone");

    // Without the element the getters read the root's own attributes.
    CWallTemplate fallback;
    XmlDocument flat(folder.Write("flat.xml", "<root type=\"wall\" min=\"2\" max=\"3\"/>"), "root");
    ASSERT_TRUE(fallback.ReadXml(flat));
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
        CCommands::GetSingleton()->RegisterCommands(ConsoleTest::kTestCommands);
        ConsoleTest::Calls().clear();
        wall = resources->GetTemplate("data/physicals/walls/wall.xml");
    }

    std::string Write(const PhysicalParams* params, int depth)
    {
        std::ostringstream out;
        wall->WriteParams(out, params, depth);
        return out.str();
    }

    CPhysicalTemplate* wall = nullptr;
};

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
    std::unique_ptr<PhysicalParams> params = wall->ReadParams(document, object, nullptr);
    ASSERT_NE(params, nullptr);
    ASSERT_NE(params->GetEffect("perm-effect"), nullptr);

    CPhysical* physical = CPhysicalManager::GetSingleton()->Create<CPhysical>(L"rampart");
    physical->SetPosition(sf::Vector2f(2.0f, 3.0f));
    wall->ApplyParams(physical, params.get());
    ASSERT_EQ(ConsoleTest::Calls().size(), 1u);
    EXPECT_EQ(ConsoleTest::Calls()[0], (std::vector<std::wstring>{L"test-record", L"rampart", L"&", L"2"}));

    // Written one level below the object, it is the very text that was read.
    const std::string written = Write(params.get(), 1);
    EXPECT_EQ(written, std::string("\t\t") + kEffect + "\n");
    EXPECT_EQ(std::string("<map>\n\t<obj code=\"w\" x=\"2\" y=\"3\">\n") + written + "\t</obj>\n</map>", map);

    // Read again from what was written, it writes the same once more.
    XmlDocument again(folder.Write("again.xml", "<obj>\n" + written + "</obj>"), "obj");
    EXPECT_EQ(Write(wall->ReadParams(again, nullptr, nullptr).get(), 1), written);
}

TEST_F(CPhysicalParamsTest, AbsentParametersReadAsNothingAndWriteNothing)
{
    XmlDocument document(folder.Write("obj.xml", "<obj code=\"w\"><other/></obj>"), "obj");
    std::unique_ptr<PhysicalParams> params = wall->ReadParams(document, nullptr, nullptr);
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
    wall->ApplyParams(physical, nullptr);
    wall->ApplyParams(physical, given);
    EXPECT_TRUE(ConsoleTest::Calls().empty());
}
