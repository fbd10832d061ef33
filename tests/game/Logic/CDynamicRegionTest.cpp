/*
 * Drives a region that a player's contact switches on, and checks how long it stays enabled, how a
 * condition gates it and what the contact sets off. Most tests have Spawn build a small map around
 * one region element and make the region from its descriptor, then call OnPlayerContact and Update
 * by hand instead of running the game. The two outline tests load a map in the editor state and
 * read what the regions add to the primitives drawer. The managers are singletons shared by the
 * tests, so the fixture calls MapTest::Start before each test body.
 */
#include "Logic/CDynamicRegion.h"

#include "CGame.h"
#include "Logic/CLogic.h"
#include "Logic/CPhysicalManager.h"
#include "Logic/conditions/CConditionManager.h"
#include "Map/CMap.h"
#include "Map/CMapManager.h"
#include "Map/CRegionDescriptor.h"
#include "Rendering/CDrawableManager.h"
#include "Rendering/primitives/CPrimitivesDrawer.h"
#include "Utils/StringUtils.h"
#include "editor/CEditor.h"
#include "support/GameWindow.h"
#include "support/MapTestSupport.h"
#include "support/TempFolder.h"

#include <SFML/Graphics/RectangleShape.hpp>

#include <gtest/gtest.h>

#include <cmath>

using Map::CRegionDescriptor;

namespace
{
class CDynamicRegionTest : public testing::Test
{
protected:
    CDynamicRegionTest() { MapTest::Start(); }

    // A descriptor read from a region element, spawned.
    CDynamicRegion* Spawn(const std::string& children)
    {
        // Assigning here destroys the map of an earlier Spawn in the same test, so finish with
        // what that map owns before spawning again.
        map = std::make_unique<Map::CMap>();
        // ASSERT_TRUE needs a function that returns void, so a failed load is only recorded here
        // and the next statement still runs.
        EXPECT_TRUE(map->LoadFromXml(
            folder.Write("region.xml", MapTest::SmallMap("\t<region name=\"well\" x=\"2.5\" y=\"6.5\">\n" +
                                                         children + "\t</region>\n"))));
        return map->GetRegions()[0]->Spawn();
    }

    TempFolder folder;
    // Held by the fixture so that the descriptor outlives Spawn; a test can then delete it while
    // it still holds the region.
    std::unique_ptr<Map::CMap> map;
};

// A "none" condition never holds.
const std::string kNeverHolds = "<cond check=\"is\"><type>none</type></cond>\n";
} // namespace

TEST_F(CDynamicRegionTest, AContactEnablesTheRegionForHalfASecond)
{
    CDynamicRegion* region = Spawn("");
    ASSERT_NE(region, nullptr);
    EXPECT_FALSE(region->IsEnabled());
    EXPECT_TRUE(region->OnPlayerContact());
    EXPECT_TRUE(region->IsEnabled());
    region->Update(0.25f);
    EXPECT_TRUE(region->IsEnabled());
    EXPECT_EQ(region->mPosition, sf::Vector2f(2.5f, 6.5f));
    // The two updates add up to 0.55 seconds, past the half second that a contact gives. The timer
    // must then read exactly 0 and not the -0.05 left over.
    region->Update(0.3f);
    EXPECT_FALSE(region->IsEnabled());
    EXPECT_EQ(region->mTriggerTimer, 0.0f);
}

TEST_F(CDynamicRegionTest, ARegionWhoseConditionFailsIgnoresContacts)
{
    CDynamicRegion* region = Spawn(kNeverHolds);
    ASSERT_NE(region->GetCondition(), nullptr);
    // A condition in use by a region has an index of 0 or more; it falls back to -1 when the
    // region releases it, as ANewConditionReplacesTheOldOne shows.
    EXPECT_GE(region->GetCondition()->mIndex, 0);
    EXPECT_FALSE(region->OnPlayerContact());
    EXPECT_EQ(region->mTriggerTimer, 0.0f);

    // A condition that holds lets the contact through.
    CDynamicRegion* open = Spawn("<cond check=\"isnt\"><type>none</type></cond>\n");
    // One frame of the condition manager runs before the contact so that the new condition has
    // been evaluated. The "none" type never holds, so its "isnt" form does.
    CConditionManager::GetSingleton()->FrameStarted(0.025f);
    EXPECT_TRUE(open->OnPlayerContact());
    EXPECT_TRUE(open->IsEnabled());
}

TEST_F(CDynamicRegionTest, TheEntryEffectRunsAtTheRegionsCentre)
{
    CDynamicRegion* region = Spawn("<effect-on-enter type=\"console\"><text>\ntest-record $X $Y\n</text>"
                                   "</effect-on-enter>\n");
    ASSERT_TRUE(region->OnPlayerContact());
    // The size is asserted first because the next line indexes the list. $X and $Y become the
    // region's own coordinates, so the 2.5 and 6.5 of the map element come back as words of the
    // recorded call.
    ASSERT_EQ(ConsoleTest::Calls().size(), 1u);
    EXPECT_EQ(ConsoleTest::Calls()[0], (std::vector<std::wstring>{L"test-record", L"2.5", L"6.5"}));
}

TEST_F(CDynamicRegionTest, ARegionWithoutAnEntryRegionLoadsTheNextMapAndPlacesNobody)
{
    CDynamicRegion* region = Spawn("<next-map>data/maps/test2.xml</next-map>\n");
    ASSERT_TRUE(region->OnPlayerContact());
    Map::CMapManager* maps = Map::CMapManager::GetSingleton();
    // The contact only schedules the switch. The map manager carries it out in its own frame step,
    // so the current map is looked at after that call.
    ASSERT_TRUE(maps->HasScheduledMapSwitch());
    maps->FrameStarted(0.025f);
    ASSERT_NE(maps->GetCurrentMap(), nullptr);
    EXPECT_EQ(maps->GetCurrentMap()->GetFileName(), "data/maps/test2.xml");
}

// The map may delete a descriptor (a resize, the editor's erase) while its
// region physical lives on: the region keeps its own texts and effect and
// lets go of the condition the descriptor owned.
TEST_F(CDynamicRegionTest, TheDescriptorMayGoFirst)
{
    CDynamicRegion* region = Spawn("<next-map>data/maps/test2.xml</next-map>\n"
                                   "<next-map-region>entry</next-map-region>\n"
                                   "<cond check=\"isnt\"><type>none</type></cond>\n"
                                   "<effect-on-enter type=\"console\"><text>\ntest-record $X\n</text>"
                                   "</effect-on-enter>\n");
    ASSERT_NE(region->GetCondition(), nullptr);
    // Regions are removed by serial, not by their place in the list. The condition belongs to the
    // descriptor and goes with it, so the region must drop its pointer at this moment or be left
    // with a dangling one.
    map->RemoveRegion(map->GetRegions()[0]->mSerial);
    EXPECT_EQ(region->GetCondition(), nullptr);
    EXPECT_TRUE(CConditionManager::GetSingleton()->GetConditions().empty());
    EXPECT_EQ(region->mNextMap, "data/maps/test2.xml");
    EXPECT_EQ(region->mNextMapRegion, "entry");
    ASSERT_NE(region->mEffectOnEnter, nullptr);
    // With the condition gone nothing gates the contact any more, and the effect it runs is the
    // region's own, not the deleted descriptor's.
    EXPECT_TRUE(region->OnPlayerContact());
    // Ends the region after its descriptor, so its teardown must not reach back to the descriptor
    // either.
    CPhysicalManager::GetSingleton()->KillAll(true);
    EXPECT_EQ(CPhysicalManager::GetSingleton()->FindPhysical(L"well"), nullptr);
}

TEST_F(CDynamicRegionTest, ANewConditionReplacesTheOldOne)
{
    CDynamicRegion* region = Spawn(kNeverHolds);
    CCondition* first = region->GetCondition();
    // Set by hand so that the reset on release can be seen below.
    first->mLatch = true;
    CCondition second;
    region->SetCondition(&second);
    EXPECT_EQ(first->mIndex, -1);
    EXPECT_FALSE(first->mLatch);
    EXPECT_GE(second.mIndex, 0);
    // The second condition is a local of this test, so the region has to let go of it before the
    // function returns.
    region->SetCondition(nullptr);
    EXPECT_EQ(second.mIndex, -1);
    EXPECT_EQ(region->GetCondition(), nullptr);
}

// The world is frozen in the editor, so nothing steps the physicals; the
// game logic updates the regions in that state too, and their outlines show.
TEST_F(CDynamicRegionTest, OutlinesShowInTheFrozenEditor)
{
    GameWindow window(320, 320);
    CLogic::GetSingleton()->EnterEditor();
    Map::CMapManager* maps = Map::CMapManager::GetSingleton();
    ASSERT_TRUE(maps->LoadMap("data/maps/test2.xml", true, ""));
    CGame* game = CGame::GetSingleton();
    ASSERT_TRUE(game->mFrozen);
    // A fixed frame time makes each Update advance by the same 0.03 seconds whatever the speed of
    // the machine.
    game->SetFrameTimeSource([] { return 0.03f; });
    game->Update();

    // A reference, not a copy: the loop at the end reads through it what the second Update has
    // left in the drawer.
    const std::vector<CPrimitivesDrawer::Primitive>& outlines =
        CPrimitivesDrawer::GetSingleton()->GetPrimitives();
    ASSERT_EQ(outlines.size(), 2u);
    // "entry": scale 1 at (1.5, 2.5), half a diagonal each way.
    const sf::FloatRect box = outlines[0].shape->getGlobalBounds();
    // Half the diagonal of a 1 by 1 square is the root of 0.5, about 0.707, so the outline spans
    // about 1.414 tiles. Dividing by 64 turns the shape's units into tiles.
    EXPECT_NEAR(box.width / 64.0f, 2.0f * std::sqrt(0.5f), 1e-3f);
    EXPECT_NEAR((box.left + box.width / 2.0f) / 64.0f, 1.5f, 1e-3f);
    EXPECT_EQ(outlines[0].shape->getOutlineColor(), sf::Color::Green);

    window.Clear();
    CDrawableManager::GetSingleton()->DrawAll(&window.Window());
    const sf::Image frame = window.Capture();
    bool green = false;
    // Column 96 is the centre, 1.5 * 64. The top of the outline lies at 2.5 * 64 - 0.707 * 64,
    // about 114.7, so rows 112 to 117 bracket it and leave room for rounding and line width.
    for (unsigned y = 112; y < 118; ++y)
        green = green || frame.getPixel(96, y) == sf::Color::Green;
    EXPECT_TRUE(green);

    // The selected region is drawn in the highlight colour.
    auto* entry = dynamic_cast<CDynamicRegion*>(CPhysicalManager::GetSingleton()->FindPhysical(L"entry"));
    CEditor::GetSingleton()->SetSelectedObject(entry->mSceneNode.get());
    // The colour is chosen while the outlines are made, so the selection shows only after another
    // update.
    game->Update();
    bool highlighted = false;
    for (const CPrimitivesDrawer::Primitive& outline : outlines)
        highlighted = highlighted || outline.shape->getOutlineColor() == sf::Color::Red;
    EXPECT_TRUE(highlighted);
}

// The map's regions show their outlines to the designer, not to a player:
// in play only "show-region" shows one, and once hidden by it a region stays
// hidden in the editor too.
TEST_F(CDynamicRegionTest, OutlinesShowWhileEditingAndInPlayOnlyOnRequest)
{
    CLogic* logic = CLogic::GetSingleton();
    logic->EnterEditor();
    ASSERT_TRUE(Map::CMapManager::GetSingleton()->LoadMap("data/maps/test2.xml", true, ""));
    auto* entry = dynamic_cast<CDynamicRegion*>(CPhysicalManager::GetSingleton()->FindPhysical(L"entry"));
    ASSERT_NE(entry, nullptr);
    struct Case
    {
        const wchar_t* state;
        const wchar_t* command;
        bool shown;
    };
    // The order matters, since every row acts on the same region and inherits what the earlier
    // commands did. "off" in the fifth row is why the sixth expects a hidden outline in the
    // editor, and "on" in the last brings it back. A null command changes the state only.
    const Case cases[] = {
        {L"editor", nullptr, true},
        {L"playing", nullptr, false},
        {L"playing", L"show-region entry", true},
        {L"pause-menu", nullptr, true},
        {L"playing", L"show-region entry off", false},
        {L"editor", nullptr, false},
        {L"editor", L"show-region entry on", true},
    };
    const std::vector<CPrimitivesDrawer::Primitive>& primitives =
        CPrimitivesDrawer::GetSingleton()->GetPrimitives();
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << WStringToUtf8(c.state) << " "
                                        << (c.command ? WStringToUtf8(c.command) : std::string()));
        logic->SetState(c.state, L"set-logic-state");
        if (c.command)
        {
            EXPECT_TRUE(ConsoleTest::Execute(c.command).empty());
        }
        // Primitives of earlier rows may still be in the list, so the count is compared with the
        // one just before this update; a shown outline adds exactly one.
        const size_t before = primitives.size();
        entry->Update(0.025f);
        EXPECT_EQ(entry->IsOutlineShown(), c.shown);
        EXPECT_EQ(primitives.size(), before + (c.shown ? 1u : 0u));
    }
}
