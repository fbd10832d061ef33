// The shipped sample game begun anew by every road that begins one, after a
// game that came some way: nothing of the last game's progress (quest flags
// and nodes, notepad pages, quest items, condition latches) reaches the new
// one. And what the sample's data tells a player: the villager gives its
// charm once, and the arena tells the queen's fall, then the gate's opening,
// then the quest's end. Any warning or error line printed fails the test.
#include "CGame.h"
#include "CGameOptions.h"
#include "GUI/CButton.h"
#include "GUI/CDialogDisplayer.h"
#include "GUI/CMessageSystem.h"
#include "GUI/CNotepad.h"
#include "GUI/CRoot.h"
#include "Logic/CDoor.h"
#include "Logic/CEnemy.h"
#include "Logic/CEquipment.h"
#include "Logic/CLogic.h"
#include "Logic/CPhysicalManager.h"
#include "Logic/CPlayer.h"
#include "Logic/CPlayerManager.h"
#include "Logic/Quests/CQuest.h"
#include "Logic/Quests/CQuestManager.h"
#include "Logic/SDialogNode.h"
#include "Logic/conditions/CCondition.h"
#include "Logic/conditions/CConditionManager.h"
#include "Map/CMap.h"
#include "Map/CMapManager.h"
#include "commands/CCommands.h"
#include "game/GUI/FrameSteps.h"
#include "game/Logic/ShippedGameTest.h"
#include "input/CInputHandler.h"
#include "input/Keys.h"
#include "resourcemanager/VFSReader.h"
#include "support/ConsoleTestSupport.h"
#include "support/FixtureData.h"
#include "support/RecordedDiagnostics.h"

#include <gtest/gtest.h>

#include <SFML/System/Vector2.hpp>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace
{
class SampleProgressTest : public ShippedGameTest
{
protected:
    void SetUp() override
    {
        ShippedGameTest::SetUp();
        // A condition that stays registered from game to game: a latch left
        // set would carry the last game's "once" into the next.
        mLasting = std::make_unique<CCondition>();
        mLasting->mCheck = CCondition::Once;
        CConditionManager::GetSingleton()->Register(mLasting.get());
    }

    static Quests::CQuest* Quest()
    {
        return Quests::CQuestManager::GetSingleton()->GetQuests().front().get();
    }
    // The villager's conversation from its hello up to its answers: the
    // answers offered, by their node.
    std::vector<const SDialogNode*> VillagersAnswers()
    {
        CPhysical* villager = Find(L"villager");
        if (!villager)
            return {};
        Place(Player(), villager->mPosition.x + 1.0f, villager->mPosition.y);
        Run(L"start-dialog villager");
        GUI::CDialogDisplayer* dialog = GUI::CDialogDisplayer::GetSingleton();
        if (mSteps->RunUntil([&] { return dialog->GetState() == GUI::CDialogDisplayer::Statement; }, 20) < 0)
            return {};
        mSteps->Press(Key::Space);
        if (mSteps->RunUntil([&] { return dialog->GetState() == GUI::CDialogDisplayer::Answers; }, 20) < 0)
            return {};
        return dialog->GetOptionNodes();
    }

    // Takes the answer of that text and lets the conversation run out.
    void Answer(const std::wstring& text)
    {
        GUI::CDialogDisplayer* dialog = GUI::CDialogDisplayer::GetSingleton();
        const std::vector<const SDialogNode*> answers = dialog->GetOptionNodes();
        for (size_t i = 0; i < answers.size() && answers[i]->string != text; ++i)
            mSteps->Press(Key::Down);
        mSteps->Press(Key::Space);
        for (int press = 0; press < 6 && dialog->IsRunning(); ++press)
            mSteps->Press(Key::Space);
        EXPECT_FALSE(dialog->IsRunning());
        // A key that strikes nobody lets the world run again.
        mSteps->Press(Key::X);
    }

    static size_t Charms()
    {
        const std::vector<SEquipmentItem>& items = CEquipment::GetSingleton()->GetItems();
        return static_cast<size_t>(std::count_if(items.begin(), items.end(),
                                                 [](const SEquipmentItem& item)
                                                 { return item.id == L"villager-charm"; }));
    }

    std::unique_ptr<CCondition> mLasting;
};

const wchar_t* const kCulled = L"The walkers are thinned out.";
} // namespace

// However a new game begins, after a game with progress, it begins where a
// first game does: no flag, quest node, note, quest item or latch of the last.
TEST_F(SampleProgressTest, EveryRoadIntoANewGameLeavesTheLastGamesProgressBehind)
{
    CLogic* logic = CLogic::GetSingleton();
    const auto pauseMenu = [this, logic]
    {
        mSteps->Press(Key::Escape);
        ASSERT_EQ(logic->GetState(), L"pause-menu");
    };
    const auto mainMenu = [logic]
    {
        Run(L"exit-to-main-menu");
        ASSERT_EQ(logic->GetState(), L"main-menu");
    };
    const struct
    {
        const char* road;
        std::function<void()> before;
        std::function<void()> begin;
        bool twoPlayers;
    } roads[] = {
        {"start-new-game", [] {}, [] { Run(L"start-new-game"); }, false},
        {"exec new-game over the pause menu", pauseMenu, [] { Run(L"exec new-game"); }, false},
        {"exec new-game-hs over the pause menu", pauseMenu, [] { Run(L"exec new-game-hs"); }, true},
        {"exec new-game during play", [] {}, [] { Run(L"exec new-game"); }, false},
        {"new-player while no game is played", mainMenu,
         []
         {
             Run(L"new-player 0");
             Run(L"load-map sample.xml entry");
         },
         false},
        {"the menus' New game", mainMenu,
         [logic]
         {
             logic->mMenuScreens.Show(L"new-game-options");
             GUI::CGUIObject* options = GUI::CRoot::GetSingleton()->FindObject("ng-options");
             ASSERT_NE(options, nullptr);
             auto* button = dynamic_cast<GUI::CButton*>(options->FindObject("hot-seat-button"));
             ASSERT_NE(button, nullptr);
             button->mOnClick();
         },
         true},
    };
    for (const auto& road : roads)
    {
        SCOPED_TRACE(road.road);
        // A game that came some way: the walkers culled, the villager met,
        // its charm in hand, two notes and a latched condition.
        Run(L"define-quest-flag walkers-culled");
        Run(L"define-quest-flag charm-given");
        Run(L"set-quest-node data/plot/test-quest.xml 1");
        Run(L"add-notepad-page Walkers \"An old note\"");
        Run(L"add-quest-item villager-charm \"Villager's charm\"");
        mLasting->mLatch = true;
        ASSERT_EQ(Quest()->GetCurrentNode(), 1);
        ASSERT_TRUE(CEquipment::GetSingleton()->HasItem(L"villager-charm"));
        ASSERT_NE(GUI::CNotepad::GetSingleton()->FindCaption(L"Walkers"), nullptr);

        road.before();
        road.begin();

        EXPECT_EQ(logic->GetState(), L"playing");
        ASSERT_NE(Player(), nullptr);
        EXPECT_EQ(CPlayerManager::GetSingleton()->GetPlayer(1) != nullptr, road.twoPlayers);
        EXPECT_EQ(MapFile(), "data/maps/sample.xml");
        EXPECT_TRUE(Quests::CQuestManager::GetSingleton()->GetFlags().empty());
        EXPECT_EQ(Quest()->GetCurrentNode(), Quests::CQuest::kStartNode);
        EXPECT_TRUE(GUI::CNotepad::GetSingleton()->GetCaptions().empty());
        EXPECT_TRUE(CEquipment::GetSingleton()->GetItems().empty());
        EXPECT_FALSE(mLasting->mLatch);
        // A new game waits for its first key.
        EXPECT_TRUE(CGame::GetSingleton()->mFrozen);
        mSteps->Press(Key::X);
        EXPECT_FALSE(CGame::GetSingleton()->mFrozen);

        // The villager has only its question for a new game's player.
        std::vector<std::wstring> offered;
        for (const SDialogNode* answer : VillagersAnswers())
            offered.push_back(answer->string);
        EXPECT_EQ(offered.size(), 1u);
        EXPECT_EQ(std::find(offered.begin(), offered.end(), kCulled), offered.end());
        GUI::CDialogDisplayer::GetSingleton()->EndDialog();
        mSteps->Press(Key::X);
    }
}

// Once the charm is given the villager no longer offers the news that earns
// it: the charm comes once, however often the player talks.
TEST_F(SampleProgressTest, TheVillagerGivesItsCharmOnce)
{
    Run(L"define-quest-flag walkers-culled");
    std::vector<const SDialogNode*> answers = VillagersAnswers();
    ASSERT_EQ(answers.size(), 2u);
    EXPECT_EQ(answers[1]->string, kCulled);
    Answer(kCulled);
    EXPECT_EQ(Charms(), 1u);
    EXPECT_TRUE(Quests::CQuestManager::GetSingleton()->IsFlagDefined(L"charm-given"));

    for (int talk = 0; talk < 2; ++talk)
    {
        SCOPED_TRACE(talk);
        answers = VillagersAnswers();
        ASSERT_EQ(answers.size(), 1u);
        EXPECT_NE(answers[0]->string, kCulled);
        Answer(answers[0]->string);
        EXPECT_EQ(Charms(), 1u);
    }
}

// The arena tells the queen's fall first, then the gate her fall opens, then
// the quest's end.
TEST_F(SampleProgressTest, TheArenaTellsTheQueensFallThenTheGateThenTheQuestsEnd)
{
    Run(L"set-quest-node data/plot/test-quest.xml 1");
    Run(L"load-map data/maps/boss.xml entry");
    ASSERT_EQ(MapFile(), "data/maps/boss.xml");
    mSteps->Press(Key::Space);
    auto* queen = dynamic_cast<CEnemy*>(Find(L"hex-queen"));
    ASSERT_NE(queen, nullptr);
    auto* gate = dynamic_cast<CDoor*>(Find(L"home-gate"));
    ASSERT_NE(gate, nullptr);
    CMessageSystem::GetSingleton()->Clear();
    queen->mHoldCount = 0;
    queen->Kill();
    ASSERT_GE(mSteps->RunUntil([] { return Quest()->GetCurrentNode() == 2; }, 200), 0) << "the quest's end";
    EXPECT_EQ(gate->mState, CDoor::Open);
    // Among whatever else her fall tells (the players' new level).
    const std::vector<std::wstring> told = CMessageSystem::GetSingleton()->GetMessages();
    std::vector<std::wstring> ours;
    for (const std::wstring& text : told)
        if (text == L"The Hex Queen has fallen!" ||
            text == L"The south-east gate creaks open: the way home." ||
            text == L"Quest complete: the valley is safe.")
            ours.push_back(text);
    EXPECT_EQ(ours, (std::vector<std::wstring>{L"The Hex Queen has fallen!",
                                               L"The south-east gate creaks open: the way home.",
                                               L"Quest complete: the valley is safe."}));
}
