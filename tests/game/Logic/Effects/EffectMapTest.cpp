// Maps from anywhere carry effects: what their lines may do is what data may
// do.
#include "Logic/CActor.h"
#include "Logic/CDetector.h"
#include "Logic/CPhysicalManager.h"
#include "Logic/Effects/CEffectHandle.h"
#include "Logic/Effects/CEffectManager.h"
#include "Logic/PhysicalCategory.h"
#include "Map/CMapManager.h"
#include "Map/CPhysicalQuadTree.h"
#include "support/ConsoleTestSupport.h"
#include "support/FixtureData.h"
#include "support/MapTestSupport.h"
#include "support/RecordingEffectWorld.h"
#include "support/TempFolder.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <vector>

// Loads a map whose effects try to quit and to save a map. The load itself must succeed, and since
// the test runs no update, both refusals have to appear in the console output of loading.
TEST(EffectMapTest, AForeignMapsEffectsCannotQuitOrWriteFiles)
{
    MapTest::Start();
    const std::string map = FixtureData::Install("effects/quit-map.xml");
    // Marks the end of the output so far, so that only lines written by this load are searched.
    const size_t mark = ConsoleTest::OutputMark();
    ASSERT_TRUE(Map::CMapManager::GetSingleton()->LoadMap(map, true, ""));
    const std::wstring output = ConsoleTest::Joined(ConsoleTest::OutputSince(mark));
    EXPECT_THAT(output, testing::HasSubstr(L"error: not allowed here: quit"));
    EXPECT_THAT(output, testing::HasSubstr(L"error: not allowed here: save-map"));
    // A relative name could end up in the working directory or under the data folder, so both
    // places are checked.
    EXPECT_FALSE(std::filesystem::exists("x.xml"));
    EXPECT_FALSE(std::filesystem::exists("data/x.xml"));
}

// An "area" at a point leaves a detector that, in the one collision sweep it
// takes part in, runs its effect on every physical of its filter that its
// circle touches.
TEST(EffectMapTest, AnAreaDamagesTheMonstersItsCircleTouchesInItsOneStep)
{
    MapTest::Start();
    ASSERT_TRUE(Map::CMapManager::GetSingleton()->LoadMap("data/maps/test2.xml", true, ""));
    CPhysicalManager* registry = CPhysicalManager::GetSingleton();
    struct Placed
    {
        const wchar_t* name;
        sf::Vector2f position;
        uint32_t category;
        bool struck;
    };
    // The circle is centred on (3, 2) with a value of 2. "edge" stands 2.4 away, so it is struck
    // only because its own extent reaches the circle. "far" is about 3.9 away. "friend" is only
    // about 0.7 away, but the filter leaves its category out.
    const Placed placed[] = {
        {L"near", {3.0f, 2.0f}, PHYSICAL_MONSTER, true},
        {L"edge", {5.4f, 2.0f}, PHYSICAL_MONSTER, true},
        {L"far", {6.0f, 4.5f}, PHYSICAL_MONSTER, false},
        {L"friend", {3.5f, 2.5f}, PHYSICAL_NPC, false},
    };
    for (const Placed& p : placed)
    {
        CActor* actor = registry->Create<CActor>(p.name);
        actor->mCategory = p.category;
        actor->SetPosition(p.position, true);
    }
    // The actors were moved and given categories after their creation, so the tree is filed anew
    // before anything searches it.
    Map::CMapManager::GetSingleton()->GetQuadTree()->Refile();
    // Records damage from here on, so it has to exist before the area is applied.
    RecordingEffectWorld world;
    TempFolder folder;
    XmlDocument document(folder.Write("area.xml",
                                      "<effect type=\"area\"><area value=\"2\"/><filter value=\"monster\"/>"
                                      "<effect type=\"damage\"><amount value=\"7\"/></effect></effect>"),
                         "effect");
    std::unique_ptr<CEffectHandle> area(
        CEffectManager::GetSingleton()->LoadEffect(document, document.GetRoot()));
    ASSERT_NE(area, nullptr);
    area->ApplyAtPoint(sf::Vector2f(3.0f, 2.0f));
    EXPECT_TRUE(world.damage.empty()) << "the detector acts in the sweep";

    std::vector<CDetector*> detectors;
    for (CPhysical* physical : registry->GetPhysicals())
        if (auto* detector = dynamic_cast<CDetector*>(physical))
            detectors.push_back(detector);
    // Exactly one detector also shows that the map brought none of its own, so the first entry is
    // the area's.
    ASSERT_EQ(detectors.size(), 1u);
    // Filing the tree again before each sweep lets the detector, created after the last filing,
    // take part in the collisions.
    const auto sweep = [registry]
    {
        Map::CMapManager::GetSingleton()->GetQuadTree()->Refile();
        registry->ResolveCollisions();
    };
    // The order is update, sweep, update: the first update leaves the detector alive for the sweep
    // that strikes, and the second marks it dead.
    detectors[0]->Update(0.025f);
    sweep();
    std::vector<std::wstring> struck;
    for (const RecordingEffectWorld::Damage& d : world.damage)
    {
        struck.push_back(d.actor->mName);
        EXPECT_FLOAT_EQ(d.amount, 7.0f);
    }
    // The order in which the sweep meets the actors is not part of the contract, so only the set
    // of names is compared.
    EXPECT_THAT(struck, testing::UnorderedElementsAre(L"near", L"edge"));
    EXPECT_FALSE(detectors[0]->mDead);
    detectors[0]->Update(0.025f);
    EXPECT_TRUE(detectors[0]->mDead);
    // The dead detector must not strike again, so the total stays at the two hits of the first
    // sweep.
    sweep();
    EXPECT_EQ(world.damage.size(), 2u);
    // The registry is a singleton that outlives the test, so its actors are removed here, while
    // the recording world still exists.
    registry->KillAll(true);
}
