// A game played in the editor's canvas and left with File > New: the editor
// gets back a clean canvas, and the next game starts as a new game does.
#include "CEditorWnd.h"
#include "CGame.h"
#include "CMapSizeDlg.h"
#include "GUI/CGUIObject.h"
#include "GUI/CMessageSystem.h"
#include "GUI/CRoot.h"
#include "GUI/CWindow.h"
#include "Logic/CLogic.h"
#include "Logic/CPlayer.h"
#include "Logic/CPlayerManager.h"
#include "Rendering/Effects/CGraphicalEffects.h"
#include "Rendering/Particles/CParticleManager.h"
#include "Utils/Hash.h"
#include "input/CBindManager.h"
#include "tools/support/CEditorHarness.h"

#include <gtest/gtest.h>

#include <wx/spinctrl.h>

#include <gdk/gdk.h>
#include <gdk/gdkkeysyms.h>

#include <set>
#include <string>

namespace
{
class ReturnToEditorTest : public testing::Test
{
protected:
    ReturnToEditorTest() : mHarness(CEditorHarness::EGame::Shipped) { mHarness.FocusCanvas(); }

    static CLogic* Logic() { return CLogic::GetSingleton(); }
    static CGame* Game() { return CGame::GetSingleton(); }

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
