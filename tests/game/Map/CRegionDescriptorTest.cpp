/*
 * Checks how a map region's descriptor gets its name, passes through XML and becomes a region in
 * the running game. Read wraps a region element in a small map and loads it, so parsing goes
 * through the map reader; the tests then write that region out again, or build a descriptor
 * directly and spawn it. Serials are shared by the whole process, so a test cannot assume which
 * number it gets.
 */
#include "Map/CRegionDescriptor.h"

#include "Logic/CDynamicRegion.h"
#include "Logic/CPhysicalManager.h"
#include "Logic/conditions/CConditionManager.h"
#include "Map/CMap.h"
#include "support/MapTestSupport.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <cmath>

using Map::CRegionDescriptor;

namespace
{
class CRegionDescriptorTest : public testing::Test
{
protected:
    CRegionDescriptorTest() { MapTest::Start(); }

    // The region of a map file holding only that region element.
    std::unique_ptr<Map::CMap> Read(const std::string& region)
    {
        auto map = std::make_unique<Map::CMap>();
        // An ASSERT cannot be used in a function that returns a value, so a failed load still
        // hands back the map. Callers index its first region, so the given text must hold one. The
        // file name is fixed: a second call replaces the first file.
        EXPECT_TRUE(map->LoadFromXml(folder.Write("region.xml", MapTest::SmallMap(region))));
        return map;
    }

    TempFolder folder;
};
} // namespace

TEST_F(CRegionDescriptorTest, AnUnnamedRegionIsNamedAfterItsSerial)
{
    // Serials run for the whole process: make descriptors up to the 12th.
    std::unique_ptr<CRegionDescriptor> region;
    // If earlier tests have already used up serial 12, the loop stops after one descriptor, and
    // the general check below still applies to its higher number.
    do
    {
        region = std::make_unique<CRegionDescriptor>("", 1.0f, 0.0f, 0.0f);
    } while (region->mSerial < 12);
    EXPECT_EQ(region->mName, "region" + std::to_string(region->mSerial));
    if (region->mSerial == 12)
    {
        EXPECT_EQ(region->mName, "region12");
    }
    EXPECT_EQ(CRegionDescriptor("gate", 1.0f, 0.0f, 0.0f).mName, "gate");
}

TEST_F(CRegionDescriptorTest, ARegionWithAConditionAndNoNextMapWritesItsCondition)
{
    auto map = Read("\t<region name=\"gate\" x=\"1\" y=\"2\">\n"
                    "\t\t<cond check=\"never\"><type>killed</type><param>boss</param></cond>\n"
                    "\t</region>\n");
    std::ostringstream out;
    map->GetRegions()[0]->WriteXml(out, 1);
    // The input gave no rot or scale, so the defaults 0 and 1 are written. The level of 1 passed
    // in sets one tab before the region and two before its condition.
    EXPECT_EQ(out.str(), "\t<region name=\"gate\" x=\"1\" y=\"2\" rot=\"0\" scale=\"1\">\n"
                         "\t\t<cond check=\"never\">\n"
                         "\t\t\t<type>killed</type>\n"
                         "\t\t\t<param>boss</param>\n"
                         "\t\t</cond>\n"
                         "\t</region>\n");
}

// The entry effect is written back as it was read, so a region re-created
// from its text (the editor's undo history) keeps it.
TEST_F(CRegionDescriptorTest, TheEntryEffectSurvivesTheRegionsText)
{
    const std::string effect = "<effect-on-enter type=\"console\">\n"
                               "\t\t\t<text>\n"
                               "test-record $X &amp; $Y\n"
                               "</text>\n"
                               "\t\t</effect-on-enter>";
    auto map = Read("\t<region name=\"well\" x=\"1\" y=\"2\" rot=\"45\" scale=\"3\">\n"
                    "\t\t<next-map>maps/a&amp;b.xml</next-map>\n"
                    "\t\t<next-map-region>in</next-map-region>\n\t\t" +
                    effect + "\n\t</region>\n");
    const std::string text = map->GetRegions()[0]->ToXmlString();
    // The region is now written without indentation, yet the lines inside the effect keep their
    // old tabs: its text is carried over as it stands, escapes included.
    EXPECT_EQ(text, "<region name=\"well\" x=\"1\" y=\"2\" rot=\"45\" scale=\"3\">\n"
                    "\t<next-map>maps/a&amp;b.xml</next-map>\n"
                    "\t<next-map-region>in</next-map-region>\n\t" +
                        effect + "\n</region>\n");

    auto again = Read(text);
    ASSERT_EQ(again->GetRegions().size(), 1u);
    ASSERT_NE(again->GetRegions()[0]->mEffectOnEnter, nullptr);
    // The ampersand is plain in memory and escaped only in the text, so repeated round trips do
    // not escape it twice.
    EXPECT_EQ(again->GetRegions()[0]->mNextMap, "maps/a&b.xml");
    EXPECT_EQ(again->GetRegions()[0]->mRotation, 45.0f);
}

TEST_F(CRegionDescriptorTest, ASpawnedRegionIsABoxOfTheScaleAtTheCentre)
{
    // The arguments after the name are the scale, then x and y.
    CRegionDescriptor descriptor("well", 2.0f, 3.0f, 4.0f);
    descriptor.mNextMap = "data/maps/test2.xml";
    descriptor.mRotation = 180.0f;
    CDynamicRegion* region = descriptor.Spawn();
    ASSERT_NE(region, nullptr);
    EXPECT_EQ(CPhysicalManager::GetSingleton()->FindPhysical(L"well"), region);
    EXPECT_EQ(region->mPosition, sf::Vector2f(3.0f, 4.0f));
    EXPECT_EQ(region->mShape, 1);
    EXPECT_EQ(region->mBoxSize, sf::Vector2f(2.0f, 2.0f));
    // The radius reaches the corners of the box: half sides of 1 and 1 give the square root of 2.
    EXPECT_NEAR(region->mRadius, 1.4142f, 1e-4f);
    EXPECT_EQ(region->mNextMap, "data/maps/test2.xml");
    EXPECT_EQ(region->mNextMapRegion, "");
    EXPECT_EQ(region->mFacingAngle, 180.0f);
    EXPECT_EQ(region->mDescriptorSerial, descriptor.mSerial);
    EXPECT_EQ(region->GetCondition(), nullptr);
    EXPECT_EQ(region->mOutline, CDynamicRegion::EOutline::Hidden);
}
