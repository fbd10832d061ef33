// Maps from anywhere carry effects: what their lines may do is what data may
// do.
#include "Map/CMapManager.h"
#include "support/ConsoleTestSupport.h"
#include "support/FixtureData.h"
#include "support/MapTestSupport.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>

TEST(EffectMapTest, AForeignMapsEffectsCannotQuitOrWriteFiles)
{
    MapTest::Start();
    const std::string map = FixtureData::Install("effects/quit-map.xml");
    const size_t mark = ConsoleTest::OutputMark();
    ASSERT_TRUE(Map::CMapManager::GetSingleton()->LoadMap(map, true, ""));
    const std::wstring output = ConsoleTest::Joined(ConsoleTest::OutputSince(mark));
    EXPECT_THAT(output, testing::HasSubstr(L"error: not allowed here: quit"));
    EXPECT_THAT(output, testing::HasSubstr(L"error: not allowed here: save-map"));
    EXPECT_FALSE(std::filesystem::exists("x.xml"));
    EXPECT_FALSE(std::filesystem::exists("data/x.xml"));
}
