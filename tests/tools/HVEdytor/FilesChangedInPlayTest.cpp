// A designer plays the sample game in the canvas while a checkout changes
// the files it is built from: the crate's picture and template, a monster's
// ability, the first map. The game goes on with what it has; the next game,
// started at the console, and File > Open show the files as they are now,
// and the editor keeps no old copy of what it read again.
#include "CEditorWnd.h"
#include "Logic/CLogic.h"
#include "Logic/CPhysical.h"
#include "Logic/CPhysicalManager.h"
#include "Logic/CPlayer.h"
#include "Map/CMap.h"
#include "resourcemanager/CResourceManager.h"
#include "support/CapturedStderr.h"
#include "support/HeapInUse.h"
#include "support/MapTestSupport.h"
#include "support/TempFolder.h"
#include "support/TestImages.h"
#include "tools/support/CCanvasPlayer.h"
#include "tools/support/CEditorHarness.h"
#include "tools/support/ChangedFiles.h"
#include "tools/support/PlayProblems.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace
{
const CPhysical* FirstCrate()
{
    for (const CPhysical* physical : CPhysicalManager::GetSingleton()->GetPhysicals())
        if (physical->mGenre == L"crate" && !physical->IsDead())
            return physical;
    return nullptr;
}
} // namespace

TEST(FilesChangedInPlayTest, ACheckoutUnderARunningGameReachesTheNextGameAndOpen)
{
    CEditorHarness harness(CEditorHarness::EGame::Shipped);
    const CapturedStderr captured;
    CCanvasPlayer player(harness);
    TempFolder folder;
    const std::string map = "data/maps/sample.xml";
    const std::string crateFile = "data/physicals/obstacles/crate.xml";
    const std::string cratePicture = "data/physicals/sample/crate.png";
    const std::string crate = ReadWholeFile(crateFile);
    const std::string ability = "data/abilities/slash.xml";
    const size_t sprites = [&]
    {
        std::string text = ReadWholeFile(map);
        size_t count = 0;
        for (size_t at = text.find("<sprite "); at != std::string::npos; at = text.find("<sprite ", at + 1))
            ++count;
        return count;
    }();

    harness.FocusCanvas();
    ASSERT_NO_FATAL_FAILURE(player.StartNewGame());
    const CPhysical* crateInGame = FirstCrate();
    ASSERT_NE(crateInGame, nullptr);
    ASSERT_TRUE(player.WalkTo(crateInGame->mPosition, 3.0f));

    // The checkout: a green crate twice as large, a rock more on the map,
    // the slash its players strike with written anew. The game goes on.
    const sf::Color green(30, 210, 40);
    ChangedFiles::WriteOutside(cratePicture,
                               ReadWholeFile(TestImages::WriteSolid(folder, "crate.png", 24, 24, green)));
    ChangedFiles::WriteOutside(crateFile, ChangedFiles::CrateOfSize(crate, "2"));
    ChangedFiles::WriteOutside(map, ChangedFiles::WithARock(ReadWholeFile(map)));
    ChangedFiles::WriteOutside(ability, ReadWholeFile(ability));
    player.Hold("MoveUp");
    ASSERT_TRUE(harness.RunFrames(10));
    player.Hold(nullptr);
    EXPECT_FALSE(ChangedFiles::CrateDrawnIn(harness, green)) << "a running game keeps what it read";

    // The next game shows the checkout.
    ASSERT_NO_FATAL_FAILURE(player.StartNewGame());
    ASSERT_EQ(MapTest::Current()->GetFileName(), map);
    EXPECT_EQ(MapTest::Current()->GetSprites().size(), sprites + 1);
    EXPECT_THAT(ChangedFiles::CrateSizes(), testing::Each(testing::FloatEq(2.0f)));
    crateInGame = FirstCrate();
    ASSERT_NE(crateInGame, nullptr);
    ASSERT_TRUE(player.WalkTo(crateInGame->mPosition, 3.0f));
    EXPECT_TRUE(ChangedFiles::CrateDrawnIn(harness, green)) << "the next game";
    // The player strikes with the slash read again.
    EXPECT_NE(player.AbilityStartedBy([&] { player.Type("aa"); }), nullptr);

    // Games started over and over, each after the map and the crate's
    // picture were written again, keep no copy of what they read again: in
    // all, less than one copy of the map more.
    const std::string copy = "data/maps/copy.xml";
    fs::copy_file(map, copy);
    System::Resource::CResourceManager* resources = System::Resource::CResourceManager::GetSingleton();
    const size_t heap = HeapInUse();
    ASSERT_NE(resources->LoadMap(copy), 0u);
    const size_t oneMap = HeapInUse() - heap;
    resources->UnloadResource(copy);
    for (int game = 0; game < 5; ++game)
    {
        ChangedFiles::WriteOutside(map, ReadWholeFile(map));
        ChangedFiles::WriteOutside(cratePicture, ReadWholeFile(cratePicture));
        ASSERT_NO_FATAL_FAILURE(player.StartNewGame());
    }
    ASSERT_TRUE(harness.RunFrames(2));
    EXPECT_LT(HeapInUse(), heap + oneMap) << "five games later; a map is " << oneMap << " bytes";

    // File > Open of the map, changed once more, shows its file as it is.
    ChangedFiles::WriteOutside(map, ChangedFiles::WithARock(ReadWholeFile(map)));
    harness.OpenMap(fs::absolute(map).string());
    EXPECT_EQ(MapTest::Current()->GetSprites().size(), sprites + 2);
    EXPECT_EQ(PlayProblems(captured), std::vector<std::string>());
}
