// A game played in the editor's canvas and left with File > New: the editor
// gets back a clean canvas, and the next game starts as a new game does.
#include "CEditorWnd.h"
#include "CGame.h"
#include "CMapSizeDlg.h"
#include "CSFMLWnd.h"
#include "GUI/CGUIObject.h"
#include "GUI/CMessageSystem.h"
#include "GUI/CRoot.h"
#include "GUI/CWindow.h"
#include "Logic/CLogic.h"
#include "Logic/CPhysical.h"
#include "Logic/CPhysicalManager.h"
#include "Logic/CPlayer.h"
#include "Logic/CPlayerManager.h"
#include "Rendering/CDisplayable.h"
#include "Rendering/Effects/CGraphicalEffects.h"
#include "Rendering/Particles/CParticleManager.h"
#include "Rendering/PostProcessing/CPostProcessing.h"
#include "Utils/Hash.h"
#include "audio/CAudioManager.h"
#include "editor/CEditor.h"
#include "input/CBindManager.h"
#include "support/ConsoleTestSupport.h"
#include "support/MapTestSupport.h"
#include "tools/support/CEditorHarness.h"

#include <gtest/gtest.h>

#include <wx/spinctrl.h>
#include <wx/treectrl.h>

#include <gdk/gdk.h>
#include <gdk/gdkkeysyms.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

namespace
{
class ReturnToEditorTest : public testing::Test
{
protected:
    ReturnToEditorTest() : mHarness(CEditorHarness::EGame::Shipped) { mHarness.FocusCanvas(); }

    static CLogic* Logic() { return CLogic::GetSingleton(); }
    static CGame* Game() { return CGame::GetSingleton(); }
    CEditorWnd& Frame() { return mHarness.Frame(); }

    static size_t GraphicalEffects() { return CGraphicalEffects::GetSingleton()->GetEffects().size(); }
    static size_t ParticleSystems() { return part::CParticleManager::GetSingleton()->GetSystems().size(); }
    static size_t Messages()
    {
        const CMessageSystem* messages = CMessageSystem::GetSingleton();
        return messages->GetMessages().size() + messages->GetFloatingTexts().size();
    }

    void NewMap()
    {
        mHarness.Prompts().mDialogAnswers.push_back([](wxDialog&) { return wxID_OK; });
        mHarness.ChooseMenuItem("File", "New");
        ASSERT_EQ(Logic()->GetState(), L"editor");
    }

    CEditorHarness mHarness;
};

TEST_F(ReturnToEditorTest, FileNewLeavesNothingOfTheGameAndTheNextGameStartsClean)
{
    ASSERT_TRUE(mHarness.RunFrames(2));
    const std::set<std::string> editorScreens = CEditorHarness::VisibleScreens();

    ASSERT_NO_FATAL_FAILURE(mHarness.TypeAtConsole("start-new-game"));
    ASSERT_EQ(Logic()->GetState(), L"playing");
    CPlayer* player = CPlayerManager::GetSingleton()->GetPlayer(0);
    ASSERT_NE(player, nullptr);
    // What a fight leaves on screen: a splat, blood particles, a message and
    // a floating text.
    ASSERT_NO_FATAL_FAILURE(mHarness.TypeAtConsole("show-graphical-effect blood-splat 5 5"));
    ASSERT_NO_FATAL_FAILURE(mHarness.TypeAtConsole("msg hello"));
    ASSERT_TRUE(part::CParticleManager::GetSingleton()->CreateSystemAt(
        player->mPosition, SuperFastHash64("bloodsplatter"), 10.0f));
    CMessageSystem::GetSingleton()->AddFloatingText(player, sf::Color::Red, L"-5");
    // The controls help, by its key.
    mHarness.PressKey(GDK_KEY_F1);
    ASSERT_TRUE(mHarness.RunFrames(2));
    ASSERT_EQ(Logic()->mOpenPanel, L"controls0");
    ASSERT_TRUE(Game()->mFrozen);
    ASSERT_GT(GraphicalEffects(), 0u);
    ASSERT_GT(ParticleSystems(), 0u);
    ASSERT_GT(Messages(), 0u);
    ASSERT_NE(CEditorHarness::VisibleScreens(), editorScreens);

    ASSERT_NO_FATAL_FAILURE(NewMap());
    ASSERT_TRUE(mHarness.RunFrames(2));
    EXPECT_EQ(Logic()->mOpenPanel, L"");
    EXPECT_EQ(CEditorHarness::VisibleScreens(), editorScreens);
    EXPECT_EQ(GraphicalEffects(), 0u);
    EXPECT_EQ(ParticleSystems(), 0u);
    EXPECT_EQ(Messages(), 0u);

    // The next game: no panel, and its first key lets the world run.
    ASSERT_NO_FATAL_FAILURE(mHarness.TypeAtConsole("start-new-game"));
    ASSERT_EQ(Logic()->GetState(), L"playing");
    EXPECT_EQ(Logic()->mOpenPanel, L"");
    EXPECT_FALSE(Logic()->mGameScreens.mControlsWindows[0]->mVisible);
    const int up = System::Input::CBindManager::GetActualBindManager(0)->GetActionKey("MoveUp");
    ASSERT_GE(up, 'a');
    ASSERT_LE(up, 'z');
    const guint upKey = gdk_unicode_to_keyval(static_cast<guint32>(up));
    mHarness.PressKey(upKey);
    ASSERT_TRUE(mHarness.RunFrames(1));
    EXPECT_FALSE(Game()->mFrozen);
    player = CPlayerManager::GetSingleton()->GetPlayer(0);
    ASSERT_NE(player, nullptr);
    const sf::Vector2f start = player->mPosition;
    mHarness.KeyDown(upKey);
    EXPECT_TRUE(
        mHarness.RunUntil([&] { return CPlayerManager::GetSingleton()->GetPlayer(0)->mPosition != start; }));
    mHarness.KeyUp(upKey);
}
} // namespace

// A new game asked in the editor whose map cannot be read (a picture it uses
// is cut short) makes no game: the console says why, and the canvas is the
// editor's again, with nothing of the game, and opens the next map.
TEST_F(ReturnToEditorTest, ANewGameWhoseMapCannotBeReadLeavesTheEditor)
{
    ASSERT_TRUE(mHarness.RunFrames(2));
    const std::set<std::string> editorScreens = CEditorHarness::VisibleScreens();
    const std::string rock = ConsoleTest::ReadFile("data/maps/doodahs/rock.png");
    ConsoleTest::WriteFile("data/maps/cut.png", rock.substr(0, rock.size() / 2));
    std::string cut = MapTest::SmallMap("");
    cut.replace(cut.find("data/maps/themes/test/rgrass.png"), 32, "data/maps/cut.png");
    ConsoleTest::WriteFile("data/maps/cut.xml", cut);
    ConsoleTest::WriteFile("data/console/cut-map.console",
                           "exec pre-new-game\nnew-player 0\nload-map cut.xml entry\nexec post-new-game\n");

    const size_t mark = ConsoleTest::OutputMark();
    ASSERT_NO_FATAL_FAILURE(mHarness.TypeAtConsole("start-new-game cut-map"));
    const std::wstring told = ConsoleTest::Joined(ConsoleTest::OutputSince(mark));
    EXPECT_NE(told.find(L"Cannot load map: data/maps/cut.xml"), std::wstring::npos) << WStringToUtf8(told);
    EXPECT_NE(told.find(L"error: the new game cut-map made no game: no map"), std::wstring::npos)
        << WStringToUtf8(told);
    EXPECT_EQ(Logic()->GetState(), L"editor");
    EXPECT_TRUE(CEditor::GetSingleton()->IsEditing());
    EXPECT_EQ(CPlayerManager::GetSingleton()->GetPlayer(0), nullptr);
    EXPECT_TRUE(CPhysicalManager::GetSingleton()->GetPhysicals().empty());
    EXPECT_EQ(CEditorHarness::VisibleScreens(), editorScreens);
    EXPECT_NE(mHarness.StatusText(), "A game has the canvas: File > New or Open returns to the editor");

    mHarness.OpenMap("data/maps/test.xml");
    ASSERT_TRUE(mHarness.RunFrames(2));
    EXPECT_EQ(Logic()->GetState(), L"editor");
    EXPECT_FALSE(CPhysicalManager::GetSingleton()->GetPhysicals().empty());
}

namespace
{
// Where every physical of the world is, by its place in the registry.
std::vector<sf::Vector2f> Positions()
{
    std::vector<sf::Vector2f> positions;
    for (const CPhysical* physical : CPhysicalManager::GetSingleton()->GetPhysicals())
        positions.push_back(physical->mPosition);
    return positions;
}

// How many of the physicals are no longer where they were.
size_t Moved(const std::vector<sf::Vector2f>& before)
{
    const std::vector<sf::Vector2f> now = Positions();
    size_t moved = 0;
    for (size_t i = 0; i < std::min(now.size(), before.size()); ++i)
        if (now[i] != before[i])
            ++moved;
    return moved;
}
} // namespace

// The designer leaves a running game through the menu bar with the mouse:
// the canvas loses its focus while the game's world runs, and has it back
// in the editor. The world the editor then shows stays still, silent and
// without the game's full-screen effects; the status line named the game
// while it had the canvas.
TEST_F(ReturnToEditorTest, LeftThroughTheMenuBarTheEditorsWorldStaysStill)
{
    // The designer's item, shown under the mouse.
    mHarness.ShowPage(CEditorWnd::DOODAHS_PAGE);
    mHarness.SelectTreeItems(Frame().doodahsTree, {"data/maps/doodahs/rock.png"});
    mHarness.FocusCanvas();
    ASSERT_TRUE(mHarness.RunFrames(2));
    const CDisplayable* preview = CEditor::GetSingleton()->GetCursor();
    ASSERT_TRUE(preview->GetVisible());

    ASSERT_NO_FATAL_FAILURE(mHarness.TypeAtConsole("start-new-game"));
    ASSERT_EQ(Logic()->GetState(), L"playing");
    ASSERT_TRUE(mHarness.RunFrames(2));
    EXPECT_EQ(mHarness.StatusText(), "A game has the canvas: File > New or Open returns to the editor");
    ASSERT_NO_FATAL_FAILURE(mHarness.TypeAtConsole("load-playlist data/music/boss.xml"));
    ASSERT_NO_FATAL_FAILURE(mHarness.TypeAtConsole("toggle-fx mode rtt"));
    ASSERT_NO_FATAL_FAILURE(mHarness.TypeAtConsole("toggle-fx light on"));
    Audio::CAudioManager* audio = Audio::CAudioManager::GetSingleton();
    if (audio->HasDevice())
    {
        ASSERT_NE(audio->GetMusicPlayer()->GetCurrent(), nullptr);
    }
    pfx::CPostProcessing* post = pfx::CPostProcessing::GetSingleton();
    ASSERT_NE(post->GetMode(), pfx::CPostProcessing::ModeOff);
    // The game's first key lets its world run.
    mHarness.PressKey(GDK_KEY_z);
    ASSERT_TRUE(mHarness.RunFrames(2));
    ASSERT_FALSE(Game()->mFrozen);

    // The mouse goes to the menu bar: the canvas loses its focus while the
    // world runs.
    mHarness.SendFocus(Frame().mCanvas, false);
    ASSERT_TRUE(mHarness.RunFrames(2));
    ASSERT_TRUE(Game()->mFrozen);
    ASSERT_NO_FATAL_FAILURE(NewMap());
    mHarness.SendFocus(Frame().mCanvas, true);
    ASSERT_TRUE(mHarness.RunFrames(2));
    EXPECT_EQ(mHarness.StatusText(), "New map created!");
    // The item in hand is shown again, as it was.
    EXPECT_TRUE(preview->GetVisible());

    // A map with monsters and a nest.
    mHarness.OpenMap("data/maps/sample.xml");
    ASSERT_TRUE(mHarness.RunFrames(2));
    const size_t count = CPhysicalManager::GetSingleton()->GetPhysicals().size();
    const std::vector<sf::Vector2f> before = Positions();
    // Several seconds of engine time.
    ASSERT_TRUE(mHarness.RunFrames(200));
    EXPECT_TRUE(Game()->mFrozen);
    EXPECT_EQ(CPhysicalManager::GetSingleton()->GetPhysicals().size(), count);
    EXPECT_EQ(Moved(before), 0u);
    EXPECT_EQ(audio->GetMusicPlayer()->GetCurrent(), nullptr);
    EXPECT_EQ(post->GetMode(), pfx::CPostProcessing::ModeOff);
    EXPECT_FALSE(post->GetEffect("light")->mEnabled);
}
