// A new user's game in the editor's canvas, saved and loaded through the
// game's own screens: started at the console, played a little, saved into a
// slot from the pause menu, a new game started, the slot loaded from the load
// screen, and the player finds the game they left.
#include "CEditorWnd.h"
#include "CGameOptions.h"
#include "CSFMLWnd.h"
#include "GUI/CGUIObject.h"
#include "GUI/CNotepad.h"
#include "GUI/CRoot.h"
#include "GUI/CTextArea.h"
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

    // A line typed at the console, opened and closed again with F11.
    void Type(const std::string& line)
    {
        mHarness.PressKey(GDK_KEY_F11);
        for (char c : line)
            mHarness.PressKey(gdk_unicode_to_keyval(static_cast<guint32>(c)));
        mHarness.PressKey(GDK_KEY_Return);
        mHarness.PressKey(GDK_KEY_F11);
        ASSERT_TRUE(mHarness.RunFrames(2));
    }

    // A left click on the widget of that name under the screen of that name,
    // where the user sees it in the canvas.
    void Click(const char* screen, const char* widget)
    {
        GUI::CGUIObject* parent = GUI::CRoot::GetSingleton()->FindObject(screen);
        ASSERT_NE(parent, nullptr) << screen;
        ASSERT_TRUE(parent->mVisible) << screen;
        GUI::CGUIObject* target = parent->FindObject(widget);
        ASSERT_NE(target, nullptr) << widget;
        const int x = static_cast<int>(target->mPos.x + target->mSize.x / 2.0f);
        const int y = static_cast<int>(target->mPos.y + target->mSize.y / 2.0f);
        mHarness.SendCanvasMouse(wxEVT_MOTION, x, y);
        ASSERT_TRUE(mHarness.RunFrames(1));
        mHarness.SendCanvasMouse(wxEVT_LEFT_DOWN, x, y);
        ASSERT_TRUE(mHarness.RunFrames(1));
        mHarness.SendCanvasMouse(wxEVT_LEFT_UP, x, y);
        ASSERT_TRUE(mHarness.RunFrames(2));
    }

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
};

TEST_F(SavedGamePlayTest, AGameSavedToASlotComesBackFromTheLoadScreen)
{
    CapturedStderr captured;
    ASSERT_TRUE(captured.IsCapturing());

    ASSERT_NO_FATAL_FAILURE(Type("start-new-game"));
    ASSERT_EQ(Logic()->GetState(), L"playing");
    ASSERT_EQ(MapWalkers(), 3);

    // The boss's fight starts and every monster falls: the walkers' quest
    // moves on and writes its note. Some experience for a level more.
    ASSERT_NO_FATAL_FAILURE(Type("start-boss-fight walker-king"));
    ASSERT_NO_FATAL_FAILURE(Type("kill-all monster"));
    ASSERT_NO_FATAL_FAILURE(Type("add-xp 150"));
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
    ASSERT_TRUE(mHarness.RunUntil(
        []
        {
            return MapWalkers() == 0 && GUI::CNotepad::GetSingletonIfExists() &&
                   !GUI::CNotepad::GetSingleton()->GetCaptions().empty();
        }));

    // The villager talks, and hands its charm over for the culled walkers.
    ASSERT_NO_FATAL_FAILURE(Type("start-dialog villager"));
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
    ASSERT_NO_FATAL_FAILURE(Click("pause-menu", "save-game-button"));
    ASSERT_NO_FATAL_FAILURE(Click("save-screen", "save-slot0-button"));
    ASSERT_EQ(Logic()->GetState(), L"playing");
    EXPECT_TRUE(std::filesystem::exists(CGameOptions::GetSingleton()->GetUserFolder() + "/game0.save"));

    // A new game: the walkers stand again, the notepad is empty.
    ASSERT_NO_FATAL_FAILURE(Type("start-new-game"));
    EXPECT_EQ(MapWalkers(), 3);
    EXPECT_TRUE(GUI::CNotepad::GetSingleton()->GetCaptions().empty());
    EXPECT_EQ(Level(), 1);

    // The slot, chosen on the load screen.
    mHarness.PressKey(GDK_KEY_Escape);
    ASSERT_TRUE(mHarness.RunFrames(2));
    ASSERT_NO_FATAL_FAILURE(Click("pause-menu", "load-game-button"));
    ASSERT_NO_FATAL_FAILURE(Click("save-screen", "save-slot0-button"));
    ASSERT_NO_FATAL_FAILURE(Click("save-screen", "load-button"));
    ASSERT_EQ(Logic()->GetState(), L"playing");
    EXPECT_EQ(GameStateDigest(), saved);

    // What the player sees: the killed walkers stay dead, the level holds,
    // and the notepad shows the quest's notes.
    EXPECT_EQ(MapWalkers(), 0);
    EXPECT_EQ(CPhysicalManager::GetSingleton()->FindPhysical(L"walker-king"), nullptr);
    EXPECT_EQ(Level(), level);
    // (No key of the game opens the notepad yet: its screen is shown as the
    // in-game screen set shows it, and its caption clicked.)
    Logic()->mGameScreens.Show(L"notepad");
    ASSERT_TRUE(mHarness.RunFrames(2));
    GUI::CNotepad* notepad = GUI::CNotepad::GetSingleton();
    ASSERT_FALSE(notepad->GetCaptions().empty());
    ASSERT_NO_FATAL_FAILURE(Click("notepad", "caption-btn0"));
    const std::wstring page = notepad->GetPageContent()->mText;
    EXPECT_NE(page.find(notepad->GetCaptions().front().pages.front()), std::wstring::npos)
        << WStringToUtf8(page);

    std::istringstream lines(captured.Text());
    for (std::string line; std::getline(lines, line);)
        for (const char* word : {"error", "warning", "ERROR", "WARNING"})
            EXPECT_EQ(line.find(word), std::string::npos) << line;
}
} // namespace
