/*
 * Loads sounds through the resource manager and checks what arrives: period, last-played value,
 * name and sample buffer, or a null pointer for bad input. The manager and the archive reader are
 * singletons that outlast a test, so each test installs the fixture game before asking for a
 * sound.
 */
#include "resourcemanager/CSound.h"
#include "resourcemanager/CResourceManager.h"
#include "resourcemanager/VFSReader.h"
#include "support/FixtureData.h"
#include "support/RecordedDiagnostics.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

using namespace System::Resource;

namespace
{
TEST(CSoundTest, LoadsWithItsPeriod)
{
    FixtureData::InstallGame();
    CResourceManager* manager = CResourceManager::GetSingleton();
    CSound* click = manager->GetSound("data/sounds/click.wav");
    ASSERT_NE(click, nullptr);
    EXPECT_FLOAT_EQ(click->mPeriod, 0.5f);
    EXPECT_FLOAT_EQ(click->mLastPlayed, -6000.0f);
    EXPECT_EQ(click->mSoundName, "data/sounds/click.wav");
    ASSERT_NE(click->GetBuffer(), nullptr);
    EXPECT_EQ(click->GetBuffer()->getSampleRate(), 22050u);
    EXPECT_GT(click->GetBuffer()->getSampleCount(), 1000u);

    TempFolder folder;
    const std::string copy = folder.Write("copy.wav", ReadWholeFile("data/sounds/click.wav"));
    // The period travels as text and must come back as 2.5, not the 0.5 of the sound above; an id
    // of 0 means the load failed.
    ParamMap params{{"name", copy}, {"period", "2.5"}};
    const uint64_t id = manager->LoadSoundFromParams(params);
    ASSERT_NE(id, 0u);
    EXPECT_FLOAT_EQ(static_cast<CSound*>(manager->GetResource(id))->mPeriod, 2.5f);
}

TEST(CSoundTest, SoundsComeFromTheArchiveAndBrokenOnesFail)
{
    FixtureData::InstallGame();
    TempFolder folder;
    System::IO::VFSReader* vfs = System::IO::VFSReader::GetSingleton();
    const std::string wav = ReadWholeFile("data/sounds/click.wav");
    vfs->AddFile("packed/click.wav", wav.data(), wav.size());
    // Twelve bytes with the RIFF and WAVE tags but no chunks after them.
    vfs->AddFile("packed/noise.wav", "RIFF....WAVE", 12);
    ASSERT_TRUE(vfs->Save(folder / "sounds.vfs"));
    // Emptying the reader before opening the saved file makes the sound come from the archive on
    // disk, not from the list just built.
    vfs->Clear();
    ASSERT_TRUE(vfs->Open(folder / "sounds.vfs"));

    CResourceManager* manager = CResourceManager::GetSingleton();
    EXPECT_NE(manager->GetSound("packed/click.wav"), nullptr);
    RecordedDiagnostics diagnostics;
    EXPECT_EQ(manager->GetSound("packed/noise.wav"), nullptr);
    EXPECT_EQ(manager->GetSound("data/sounds/none.wav"), nullptr);
}
} // namespace
