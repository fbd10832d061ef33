// The game logic's keys: the in-game panels, pausing and the menus' Escape,
// the editor's console and the screenshot key.
#include "CGame.h"
#include "GUI/CDialogDisplayer.h"
#include "Logic/Abilities/CAbilityPerformer.h"
#include "Logic/CNPC.h"
#include "Logic/CPhysicalTemplate.h"
#include "Logic/CPlayer.h"
#include "Logic/CPlayerManager.h"
#include "commands/CCommands.h"
#include "console/CConsole.h"
#include "game/GUI/MenuScreensTestSupport.h"
#include "game/Logic/Abilities/AbilityTestSupport.h"
#include "input/BindSlot.h"
#include "input/CBindManager.h"
#include "input/CPlayerController.h"
#include "input/Keys.h"
#include "resourcemanager/CResourceManager.h"

#include <filesystem>
#include <functional>

using namespace GUI;

namespace
{
constexpr int kHelp0 = 305;
constexpr int kAbilities0 = 280;
constexpr int kHelp1 = 306;

class MenuKeysTest : public MenuScreensTest
{
protected:
    void Press(int code) { logic->KeyPressed(System::Event::KeyEvent{code, false, false, false}); }
    void StartPlaying()
    {
        logic->SetState(L"playing", L"set-logic-state");
        menus->HideAll();
        menus->mHistory.clear();
        game->mFrozen = true;
        game->mPaused = false;
    }
    CGame* game = CGame::GetSingleton();
};
} // namespace

TEST_F(MenuKeysTest, PanelKeysOpenAndCloseTheirPanelsAndAnOpenPanelFreezesTheWorld)
{
    StartPlaying();
    // The first key lets the world run.
    Press(Key::A);
    EXPECT_FALSE(game->mFrozen);
    Press(kHelp0);
    EXPECT_EQ(logic->mOpenPanel, L"controls0");
    EXPECT_TRUE(game->mFrozen);
    Press(kAbilities0);
    EXPECT_EQ(logic->mOpenPanel, L"abilities0");
    Press(kAbilities0);
    EXPECT_EQ(logic->mOpenPanel, L"");
    EXPECT_FALSE(game->mFrozen);
    // Player 1's key opens nothing while there is no player 1.
    ASSERT_EQ(CPlayerManager::GetSingleton()->GetPlayer(1), nullptr);
    Press(kHelp1);
    EXPECT_EQ(logic->mOpenPanel, L"");
}

// The release of every bind that comes with the world's running again must
// not take back the press of the key that did it, whichever of the bind
// manager and the logic hears the key first; a key that opens a panel
// stays released.
TEST_F(MenuKeysTest, TheKeyThatLetsTheWorldRunActsToo)
{
    System::Input::CBindManager* binds = System::Input::CBindManager::GetActualBindManager(0);
    ASSERT_NE(binds, nullptr);
    const int up = binds->GetActionKey("MoveUp");
    ASSERT_GE(up, 0);
    const System::Event::KeyEvent key{up, false, false, false};
    for (const bool bindsFirst : {true, false})
    {
        SCOPED_TRACE(bindsFirst ? "the bind manager first" : "the logic first");
        binds->ReleaseAll();
        binds->FrameStarted(0.5f);
        StartPlaying();
        if (bindsFirst)
            binds->KeyPressed(key);
        Press(up);
        if (!bindsFirst)
            binds->KeyPressed(key);
        EXPECT_FALSE(game->mFrozen);
        binds->FrameStarted(0.025f);
        EXPECT_EQ(binds->GetActionState("MoveUp"), System::Input::BindSlot::Pressed);
        binds->FrameStarted(0.025f);
        EXPECT_EQ(binds->GetActionState("MoveUp"), System::Input::BindSlot::Held);
    }

    binds->KeyPressed(System::Event::KeyEvent{kHelp0, false, false, false});
    Press(kHelp0);
    EXPECT_TRUE(game->mFrozen);
    binds->FrameStarted(0.025f);
    EXPECT_EQ(binds->GetActionState("MoveUp"), System::Input::BindSlot::Up);
    EXPECT_EQ(binds->GetActionState("Help") & 3, 0);
}

TEST_F(MenuKeysTest, EscapeClosesThePanelThenTheConsoleThenPauses)
{
    StartPlaying();
    Press(kHelp0);
    Press(Key::Escape);
    EXPECT_EQ(logic->mOpenPanel, L"");
    EXPECT_EQ(logic->GetState(), L"playing");

    CConsole::GetSingleton()->SetShown(true);
    game->mConsoleOpen = true;
    Press(Key::Escape);
    EXPECT_FALSE(CConsole::GetSingleton()->IsShown());
    EXPECT_EQ(logic->GetState(), L"playing");
    game->mConsoleOpen = false;

    Press(Key::Escape);
    EXPECT_EQ(logic->GetState(), L"pause-menu");
    EXPECT_TRUE(game->mPaused);
    EXPECT_EQ(Visible(), std::vector<std::string>{"pause-menu"});
    EXPECT_EQ(History(), std::vector<std::wstring>{L"pause-menu"});

    // In the menus Escape goes back a screen, and from the pause menu plays on.
    menus->Show(L"options");
    Press(Key::Escape);
    EXPECT_EQ(Visible(), std::vector<std::string>{"pause-menu"});
    Press(Key::Escape);
    EXPECT_EQ(logic->GetState(), L"playing");
    EXPECT_FALSE(game->mPaused);
    EXPECT_TRUE(Visible().empty());

    // A pause menu whose history was lost still resumes.
    logic->SetState(L"pause-menu", L"set-logic-state");
    menus->mHistory.clear();
    Press(Key::Escape);
    EXPECT_EQ(logic->GetState(), L"playing");
}

TEST_F(MenuKeysTest, AConversationKeepsTheWorldStillUntilEscapeEndsIt)
{
    CPhysicalTemplate* villager =
        System::Resource::CResourceManager::GetSingleton()->GetTemplate("data/physicals/npcs/villager.xml");
    ASSERT_NE(villager, nullptr);
    auto* npc = dynamic_cast<CNPC*>(villager->CreatePhysical(L"villager"));
    ASSERT_NE(npc, nullptr);
    StartPlaying();
    GUI::CDialogDisplayer* dialog = GUI::CDialogDisplayer::GetSingleton();
    dialog->StartDialog(npc);
    Press(Key::A);
    EXPECT_TRUE(game->mFrozen);
    Press(Key::Escape);
    EXPECT_FALSE(dialog->IsRunning());
    EXPECT_EQ(logic->GetState(), L"pause-menu");
}

// The key that ends the world's wait (after a start, a load, a conversation
// or a cutscene) readies the players, whatever it does: what they were in
// the middle of when the world stopped (a strike's delay, and its cooldown
// when the strike began the conversation) and the keys typed before hold
// them back no more; every other cooldown goes on. Any other key leaves them
// as they are: one in a running world, one that closes a panel (or a panel
// would be a way to cut a delay short), one while a conversation holds the
// world.
TEST_F(MenuKeysTest, OnlyTheKeyThatEndsTheWorldsWaitReadiesThePlayers)
{
    CCommands::GetSingleton()->Execute(L"new-player 0", ECommandTrust::Full);
    CPlayer* player = CPlayerManager::GetSingleton()->GetPlayer(0);
    ASSERT_NE(player, nullptr);
    CPlayerController* controller = player->GetController();
    ASSERT_NE(controller, nullptr);
    CAbilityPerformer& performer = player->mAbilityPerformer;
    SAbilityRecord strike;
    strike.ability = AbilityTest::Write("strike", "self", "<delay value=\"0.3\"/><cooldown value=\"0.5\"/>");
    ASSERT_NE(strike.ability, nullptr);
    const int index = performer.AddAbility(strike, 2);
    ASSERT_GE(index, 0);
    CPhysicalTemplate* villager =
        System::Resource::CResourceManager::GetSingleton()->GetTemplate("data/physicals/npcs/villager.xml");
    ASSERT_NE(villager, nullptr);
    auto* npc = dynamic_cast<CNPC*>(villager->CreatePhysical(L"villager"));
    ASSERT_NE(npc, nullptr);
    GUI::CDialogDisplayer* dialog = GUI::CDialogDisplayer::GetSingleton();

    struct Case
    {
        const char* name;
        std::function<void()> before;
        int key;
        bool readied;
        // The strike was ready again after the key.
        bool cooled;
    };
    const Case cases[] = {
        {"the first key after a start", [] {}, Key::A, true, false},
        {"the first key after a start, opening a panel", [] {}, kHelp0, true, false},
        {"a key in a running world", [this] { Press(Key::A); }, Key::A, false, false},
        {"the key that closes a panel", [this] { Press(kHelp0); }, kHelp0, false, false},
        {"a key while a conversation runs", [&] { dialog->StartDialog(npc); }, Key::A, false, false},
        {"the first key after a conversation",
         [&]
         {
             Press(Key::A);
             dialog->StartDialog(npc);
             dialog->EndDialog();
         },
         Key::A, true, false},
        // As the strike's talking detector marks it.
        {"the first key after a conversation the strike began",
         [&]
         {
             Press(Key::A);
             dialog->StartDialog(npc);
             performer.MarkInterrupted(strike.ability.Get());
             dialog->EndDialog();
         },
         Key::A, true, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        StartPlaying();
        c.before();
        performer.mEntries[static_cast<size_t>(index)].cooldownLeft = 0.0f;
        ASSERT_EQ(performer.UseAbility(index, 0.0f), uarStarted);
        ASSERT_EQ(performer.GetState(), CAbilityPerformer::stDelay);
        controller->mSequence = {1};
        Press(c.key);
        EXPECT_EQ(performer.GetState() == CAbilityPerformer::stIdle, c.readied);
        EXPECT_EQ(performer.mEntries[static_cast<size_t>(index)].cooldownLeft == 0.0f, c.cooled);
        EXPECT_EQ(controller->mSequence.empty(), c.readied);
        dialog->EndDialog();
        if (!logic->mOpenPanel.empty())
            Press(kHelp0);
        performer.Recover();
    }
}

TEST_F(MenuKeysTest, TheEditorsEscapeTogglesTheConsoleAndOtherKeysDoNothing)
{
    logic->EnterEditor();
    CConsole* console = CConsole::GetSingleton();
    ASSERT_FALSE(console->IsShown());
    Press(Key::Escape);
    EXPECT_TRUE(console->IsShown());
    Press(kHelp0);
    EXPECT_EQ(logic->mOpenPanel, L"");
    Press(Key::Escape);
    EXPECT_FALSE(console->IsShown());
    EXPECT_EQ(logic->GetState(), L"editor");
    EXPECT_TRUE(Visible().empty());
}

TEST_F(MenuKeysTest, F10TakesAScreenshotInEveryState)
{
    const auto count = [this]
    {
        size_t files = 0;
        for (const auto& entry : std::filesystem::directory_iterator(options->GetUserFolder()))
            files += entry.path().extension() != ".xml" && entry.path().filename() != "first_game" ? 1 : 0;
        return files + CConsole::GetSingleton()->GetOutput().size();
    };
    for (const wchar_t* state : {L"main-menu", L"playing", L"editor"})
    {
        logic->SetState(state, L"set-logic-state");
        const size_t before = count();
        Press(Key::F10);
        EXPECT_GT(count(), before) << WStringToUtf8(state);
    }
}
