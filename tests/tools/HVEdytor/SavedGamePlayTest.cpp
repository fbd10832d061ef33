// A new user's game in the editor's canvas, saved and loaded through the
// game's own screens: started at the console, played a little, saved into a
// slot from the pause menu, a new game started, the slot loaded from the load
// screen, and the player finds the game they left.
#include "CEditorWnd.h"
#include "CGameOptions.h"
#include "CSFMLWnd.h"
#include "GUI/CDialogDisplayer.h"
#include "GUI/CNotepad.h"
#include "Logic/CEnemy.h"
#include "Logic/CEquipment.h"
#include "Logic/CLogic.h"
#include "Logic/CPhysicalManager.h"
#include "Logic/CPhysicalTemplate.h"
#include "Logic/CPlayer.h"
#include "Logic/CPlayerManager.h"
#include "Logic/Stats/EAspect.h"
#include "Utils/StringUtils.h"
#include "input/CBindManager.h"
#include "support/CapturedStderr.h"
#include "support/GameStateDigest.h"
#include "tools/support/CCanvasPlayer.h"
#include "tools/support/CEditorHarness.h"

#include <gtest/gtest.h>

#include <gdk/gdk.h>
#include <gdk/gdkkeysyms.h>

#include <filesystem>
#include <sstream>
#include <string>

namespace
{
class SavedGamePlayTest : public testing::Test
{
protected:
    SavedGamePlayTest() : mHarness(CEditorHarness::EGame::Shipped) { mHarness.FocusCanvas(); }

    static CLogic* Logic() { return CLogic::GetSingleton(); }

    // The map's own walkers still standing (the nest's and the boss aside).
    static int MapWalkers()
    {
        int walkers = 0;
        for (CPhysical* physical : CPhysicalManager::GetSingleton()->GetPhysicals())
            if (CEnemy* enemy = dynamic_cast<CEnemy*>(physical);
                enemy && !enemy->IsDead() && enemy->mName.empty() && !enemy->mSpawner &&
                enemy->mTemplate->mFileName == "data/physicals/monsters/walker.xml")
                ++walkers;
        return walkers;
    }

    static int Level()
    {
        const CPlayer* player = CPlayerManager::GetSingleton()->GetPlayer(0);
        return player ? static_cast<int>(player->mStats.mBase.Get(aLevel)) : -1;
    }

    CEditorHarness mHarness;
    CCanvasPlayer mPlayer{mHarness};
};

TEST_F(SavedGamePlayTest, AGameSavedToASlotComesBackFromTheLoadScreen)
{
    CapturedStderr captured;
    ASSERT_TRUE(captured.IsCapturing());

    ASSERT_NO_FATAL_FAILURE(mHarness.TypeAtConsole("start-new-game"));
    ASSERT_EQ(Logic()->GetState(), L"playing");
    ASSERT_EQ(MapWalkers(), 3);

    // The boss's fight starts and every monster falls: the walkers' quest
    // moves on and writes its note. Some experience for a level more.
    ASSERT_NO_FATAL_FAILURE(mHarness.TypeAtConsole("start-boss-fight walker-king"));
    ASSERT_NO_FATAL_FAILURE(mHarness.TypeAtConsole("kill-all monster"));
    ASSERT_NO_FATAL_FAILURE(mHarness.TypeAtConsole("add-xp 150"));
    // The player walks: the first key lets the world run, the next walks.
    const int up = System::Input::CBindManager::GetActualBindManager(0)->GetActionKey("MoveUp");
    ASSERT_GE(up, 'a');
    ASSERT_LE(up, 'z');
    const guint upKey = gdk_unicode_to_keyval(static_cast<guint32>(up));
    mHarness.PressKey(upKey);
    const sf::Vector2f start = CPlayerManager::GetSingleton()->GetPlayer(0)->mPosition;
    mHarness.KeyDown(upKey);
    ASSERT_TRUE(mHarness.RunFrames(20));
    mHarness.KeyUp(upKey);
    EXPECT_NE(CPlayerManager::GetSingleton()->GetPlayer(0)->mPosition, start);
    // A bound, not a pace: a loaded machine paints slowly.
    ASSERT_TRUE(mHarness.RunUntil(
        []
        {
            return MapWalkers() == 0 && GUI::CNotepad::GetSingletonIfExists() &&
                   !GUI::CNotepad::GetSingleton()->GetCaptions().empty();
        },
        CEditorHarness::FramesIn(60.0f)));

    // The player walks up to the villager and strikes at it: it talks, and
    // hands its charm over for the culled walkers.
    const CPhysical* villager = CPhysicalManager::GetSingleton()->FindPhysical(L"villager");
    ASSERT_NE(villager, nullptr);
    ASSERT_TRUE(mPlayer.WalkTo(villager->mPosition, 1.2f));
    ASSERT_TRUE(mPlayer.Face(villager->mPosition, 5.0f));
    ASSERT_NO_FATAL_FAILURE(mPlayer.Type("aa"));
    ASSERT_TRUE(mHarness.RunUntil([] { return GUI::CDialogDisplayer::GetSingleton()->IsRunning(); }));
    for (unsigned key : {GDK_KEY_space, GDK_KEY_Down, GDK_KEY_Return, GDK_KEY_space, GDK_KEY_space})
    {
        mHarness.PressKey(key);
        ASSERT_TRUE(mHarness.RunFrames(2));
    }
    EXPECT_TRUE(CEquipment::GetSingleton()->HasItem(L"villager-charm"));
    const int level = Level();
    EXPECT_GE(level, 2);

    // Saved into the first slot from the pause menu.
    mHarness.PressKey(GDK_KEY_Escape);
    ASSERT_TRUE(mHarness.RunFrames(2));
    ASSERT_EQ(Logic()->GetState(), L"pause-menu");
    const std::string saved = GameStateDigest();
    ASSERT_NO_FATAL_FAILURE(mHarness.ClickWidget("pause-menu", "save-game-button"));
    ASSERT_NO_FATAL_FAILURE(mHarness.ClickWidget("save-screen", "save-slot0-button"));
    ASSERT_EQ(Logic()->GetState(), L"playing");
    EXPECT_TRUE(std::filesystem::exists(CGameOptions::GetSingleton()->GetUserFolder() + "/game0.save"));

    // A new game: the walkers stand again, the notepad is empty.
    ASSERT_NO_FATAL_FAILURE(mHarness.TypeAtConsole("start-new-game"));
    EXPECT_EQ(MapWalkers(), 3);
    EXPECT_TRUE(GUI::CNotepad::GetSingleton()->GetCaptions().empty());
    EXPECT_EQ(Level(), 1);

    // The slot, chosen on the load screen.
    mHarness.PressKey(GDK_KEY_Escape);
    ASSERT_TRUE(mHarness.RunFrames(2));
    ASSERT_NO_FATAL_FAILURE(mHarness.ClickWidget("pause-menu", "load-game-button"));
    ASSERT_NO_FATAL_FAILURE(mHarness.ClickWidget("save-screen", "save-slot0-button"));
    ASSERT_NO_FATAL_FAILURE(mHarness.ClickWidget("save-screen", "load-button"));
    ASSERT_EQ(Logic()->GetState(), L"playing");
    EXPECT_EQ(GameStateDigest(), saved);

    // What the player sees: the killed walkers stay dead, the level holds,
    // and the notepad shows the quest's notes.
    EXPECT_EQ(MapWalkers(), 0);
    EXPECT_EQ(CPhysicalManager::GetSingleton()->FindPhysical(L"walker-king"), nullptr);
    EXPECT_EQ(Level(), level);
    // The notepad's key opens it, and its caption is clicked.
    ASSERT_NO_FATAL_FAILURE(mPlayer.Press("Notepad"));
    ASSERT_NO_FATAL_FAILURE(mHarness.ExpectNotepadShowsItsFirstNote());

    std::istringstream lines(captured.Text());
    for (std::string line; std::getline(lines, line);)
        for (const char* word : {"error", "warning", "ERROR", "WARNING"})
            EXPECT_EQ(line.find(word), std::string::npos) << line;
}
} // namespace
