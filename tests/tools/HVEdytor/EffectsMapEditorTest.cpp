// Maps whose objects carry effects, opened in the running editor: permanent
// effects act as the objects spawn, the map saves as it was read, and what
// a foreign map's effects may run is what data may run.
#include "CEditorWnd.h"
#include "Logic/CActor.h"
#include "Logic/CPhysicalManager.h"
#include "Rendering/CDisplayable.h"
#include "console/CConsole.h"
#include "support/FixtureData.h"
#include "support/TempFolder.h"
#include "tools/support/CEditorHarness.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace fs = std::filesystem;

namespace
{
// Each test opens its own copy of a fixture map in a running editor, so saving never writes to the
// fixture itself.
class EffectsMapEditorTest : public testing::Test
{
protected:
    // A copy of the fixture map to open and save.
    std::string CopyOf(const std::string& fixture)
    {
        // Only the file name is kept: "effects/effects-map.xml" becomes "effects-map.xml" directly
        // in the temporary folder.
        return mTemp.Write(fs::path(fixture).filename().string(),
                           ReadWholeFile(FixtureData::Path(fixture).string()));
    }

    // Built before mTemp and destroyed after it, because members go in reverse order.
    CEditorHarness mHarness;
    TempFolder mTemp;
};
} // namespace

TEST_F(EffectsMapEditorTest, APermanentModifierScalesItsWalkerAndTheMapSavesByteForByte)
{
    // Put in place before OpenMap, so the hook is there when the map's objects spawn. The target
    // is relative to the working directory, and overwrite_existing keeps a file already there from
    // making the copy throw.
    fs::copy_file(FixtureData::Path("effects/pulse.xml"), "data/physicals/hooks/pulse.xml",
                  fs::copy_options::overwrite_existing);
    const std::string level = CopyOf("effects/effects-map.xml");
    mHarness.OpenMap(level);
    ASSERT_TRUE(mHarness.RunFrames(3));

    // The cast gives null both for a missing object and for one that is no CActor, so the
    // assertions below cover both.
    auto* giant = dynamic_cast<CActor*>(CPhysicalManager::GetSingleton()->FindPhysical(L"giant"));
    auto* statue = dynamic_cast<CActor*>(CPhysicalManager::GetSingleton()->FindPhysical(L"statue"));
    ASSERT_NE(giant, nullptr);
    ASSERT_NE(statue, nullptr);
    ASSERT_NE(giant->mDisplayable, nullptr);
    ASSERT_NE(statue->mDisplayable, nullptr);
    // The expected size comes from the base stat, which the modifier leaves alone: a base of 2
    // must be drawn as 3. A base of 0 would make the comparison pass with no effect at all, hence
    // the check that it is positive.
    const float base = giant->mStats.mBase.Get(aScale);
    EXPECT_GT(base, 0.0f);
    EXPECT_FLOAT_EQ(giant->mDisplayable->GetSizeX(), 1.5f * base);
    EXPECT_FLOAT_EQ(giant->mDisplayable->GetSizeY(), 1.5f * base);
    EXPECT_FLOAT_EQ(statue->mDisplayable->GetSizeX(), statue->mStats.mBase.Get(aScale));
    EXPECT_EQ(statue->mHoldCount, 1);

    mHarness.ChooseMenuItem("File", "Save");
    EXPECT_EQ(mHarness.StatusText(), "Map saved: " + wxString::FromUTF8(level));
    // Compared with the fixture, since the save has just overwritten the copy.
    EXPECT_EQ(ReadWholeFile(level), ReadWholeFile(FixtureData::Path("effects/effects-map.xml").string()));
}

TEST_F(EffectsMapEditorTest, AMapWhoseEffectsSayQuitOpensAndTheEditorKeepsRunning)
{
    const std::string level = CopyOf("effects/quit-map.xml");
    mHarness.OpenMap(level);
    ASSERT_TRUE(mHarness.RunFrames(5));
    EXPECT_TRUE(mHarness.IsFrameOpen());
    std::wstring log;
    for (const std::wstring& line : CConsole::GetSingleton()->GetOutput())
        log += line + L"\n";
    EXPECT_THAT(log, testing::HasSubstr(L"error: not allowed here: quit"));
    EXPECT_THAT(log, testing::HasSubstr(L"error: not allowed here: save-map"));
    // A relative name could land in the working directory or beside the map, so both are checked.
    EXPECT_FALSE(fs::exists("x.xml"));
    EXPECT_FALSE(fs::exists(mTemp / "x.xml"));
}
