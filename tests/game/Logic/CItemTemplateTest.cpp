/*
 * Checks how an item template is read from XML, what it passes on to the items it makes, and what
 * using such an item does. One test gives a full template and follows it through the item and its
 * picture to the effect run on the user. The other leaves out nearly everything and checks the
 * defaults.
 */
#include "Logic/CItemTemplate.h"

#include "Logic/CItem.h"
#include "Logic/CPhysicalManager.h"
#include "Logic/PhysicalCategory.h"
#include "Rendering/CDisplayable.h"
#include "commands/CCommands.h"
#include "resourcemanager/CResourceManager.h"
#include "support/ConsoleTestSupport.h"
#include "support/FixtureData.h"
#include "support/RecordedDiagnostics.h"
#include "support/TempFolder.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using System::Resource::CResourceManager;
using testing::HasSubstr;

TEST(CItemTemplateTest, AnItemIsAQuarterTileWhateverItsTemplateSays)
{
    FixtureData::InstallGame();
    ConsoleTest::RegisterTestCommands();
    ConsoleTest::Calls().clear();
    TempFolder folder;
    // The scale of 3 and radius of 2 are deliberately far from an item's fixed size, so a template
    // value that slipped through would show in the checks below.
    auto* rings = dynamic_cast<CItemTemplate*>(CResourceManager::GetSingleton()->GetTemplate(folder.Write(
        "ring.xml", "<root type=\"item\"><name value=\"Ring\"/><droprate value=\"0.2\"/>"
                    "<level value=\"4\"/><image filename=\"data/items/potion.png\"/>"
                    "<scale min=\"3\" max=\"3\"/><radius min=\"2\" max=\"2\"/><genre>ring</genre>"
                    "<effect type=\"console\"><text>test-record $THIS</text></effect></root>")));
    ASSERT_NE(rings, nullptr);
    EXPECT_EQ(rings->mItem.mName, L"Ring");
    EXPECT_EQ(rings->mItem.mDropRate, 0.2f);
    EXPECT_EQ(rings->mItem.mLevel, 4);
    EXPECT_EQ(rings->mItem.mImage, "data/items/potion.png");
    EXPECT_FALSE(rings->AlwaysSpawn());

    auto* ring = dynamic_cast<CItem*>(rings->CreatePhysical(L"ring"));
    ASSERT_NE(ring, nullptr);
    EXPECT_EQ(ring->mName, L"ring");
    EXPECT_EQ(ring->mCategory, PHYSICAL_ITEM);
    EXPECT_EQ(ring->mLayer, CItem::kLayer);
    EXPECT_EQ(ring->mGenre, L"ring");
    // The item points at the template's own description instead of holding a copy, so the template
    // has to outlive its items.
    EXPECT_EQ(ring->mItemDesc, &rings->mItem);
    // Half of the quarter tile that the picture measures each way.
    EXPECT_EQ(ring->mRadius, 0.125f);
    ASSERT_NE(ring->mDisplayable, nullptr);
    EXPECT_EQ(ring->mDisplayable->GetStaticImageName(), "data/items/potion.png");
    EXPECT_EQ(ring->mDisplayable->GetSizeX(), 0.25f);
    EXPECT_EQ(ring->mDisplayable->GetSizeY(), 0.25f);

    // Used, the item's effect runs on the user.
    CPhysical* player = CPhysicalManager::GetSingleton()->Create<CPhysical>(L"hero");
    ring->Use(player);
    // $THIS turns into the name of the physical the effect runs on, so "hero" proves that it is
    // the user and not the ring.
    EXPECT_EQ(ConsoleTest::RecordedWords(), std::vector<std::wstring>{L"hero"});
}

TEST(CItemTemplateTest, AnItemWithoutEffectIsReportedLoadsAndDoesNothing)
{
    ConsoleTest::RegisterTestCommands();
    ConsoleTest::Calls().clear();
    TempFolder folder;
    const std::string file =
        folder.Write("pebble.xml", "<root type=\"item\"><name value=\"Pebble\"/></root>");
    // Recording has to start before the template is loaded, because the message comes while the
    // file is read.
    RecordedDiagnostics diagnostics;
    auto* pebbles = dynamic_cast<CItemTemplate*>(CResourceManager::GetSingleton()->GetTemplate(file));
    EXPECT_THAT(diagnostics.Text(), HasSubstr("Item Pebble doesn't have any effect\n"));
    ASSERT_NE(pebbles, nullptr);
    EXPECT_EQ(pebbles->mItem.mEffect, nullptr);
    // Elements missing from the file leave a drop rate and a level of 0.
    EXPECT_EQ(pebbles->mItem.mDropRate, 0.0f);
    EXPECT_EQ(pebbles->mItem.mLevel, 0);
    auto* pebble = dynamic_cast<CItem*>(pebbles->CreatePhysical(L""));
    // With no effect to run, using the item must pass quietly, and the empty call record confirms
    // it.
    pebble->Use(CPhysicalManager::GetSingleton()->Create<CPhysical>(L"hero"));
    EXPECT_TRUE(ConsoleTest::Calls().empty());
}
