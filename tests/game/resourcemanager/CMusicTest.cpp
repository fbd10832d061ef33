/*
 * Loads one tune through the resource manager and checks how the volume and loop parameters reach
 * the SFML music object, and that a missing file gives null.
 */
#include "resourcemanager/CMusic.h"
#include "resourcemanager/CResourceManager.h"
#include "support/FixtureData.h"
#include "support/RecordedDiagnostics.h"

#include <gtest/gtest.h>

using namespace System::Resource;

namespace
{
TEST(CMusicTest, VolumeIsAFractionClampedForTheLibrary)
{
    FixtureData::InstallGame();
    CResourceManager* manager = CResourceManager::GetSingleton();
    struct Case
    {
        const char* volume; // null: no parameter
        float expected;
    };
    // Every case needs its own resource name: the same file under "./" paths.
    const Case cases[] = {{nullptr, 100.0f}, {"0.5", 50.0f}, {"3", 100.0f}, {"-1", 0.0f}, {"loud", 100.0f}};
    std::string name = "data/music/tune.wav";
    for (const Case& c : cases)
    {
        ParamMap params{{"name", name}};
        if (c.volume)
            params["volume"] = c.volume;
        const uint64_t id = manager->LoadMusicFromParams(params);
        ASSERT_NE(id, 0u) << name;
        CMusic* music = static_cast<CMusic*>(manager->GetResource(id));
        EXPECT_FLOAT_EQ(music->GetMusic()->getVolume(), c.expected) << (c.volume ? c.volume : "none");
        EXPECT_FALSE(music->GetMusic()->getLoop());
        if (!c.volume)
        {
            // The loader writes the default it used back into the caller's map.
            EXPECT_EQ(params["volume"], "1");
        }
        name = "./" + name;
    }
}

TEST(CMusicTest, LoopAndMissingFiles)
{
    FixtureData::InstallGame();
    CResourceManager* manager = CResourceManager::GetSingleton();
    ParamMap params{{"name", "data/music/tune.wav"}, {"loop", "true"}};
    const uint64_t id = manager->LoadMusicFromParams(params);
    ASSERT_NE(id, 0u);
    CMusic* music = manager->GetMusic("data/music/tune.wav");
    // Asking by name returns the object loaded above, so it keeps the loop flag given in the
    // parameters.
    ASSERT_EQ(music, manager->GetResource(id));
    EXPECT_TRUE(music->GetMusic()->getLoop());
    EXPECT_NEAR(music->GetMusic()->getDuration().asSeconds(), 2.0f, 0.01f);

    RecordedDiagnostics diagnostics;
    EXPECT_EQ(manager->GetMusic("data/music/none.ogg"), nullptr);
}
} // namespace
