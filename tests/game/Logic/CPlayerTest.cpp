/*
 * Checks players from both sides: what the manager does with them by number, and what one player
 * does with experience, death and abilities. Experience passed to AddXp is compared with the
 * loaded level table and comes out as levels, points, base stats and messages. The player manager
 * finds players by number, while the physical manager's FrameStarted deletes the dead ones, so
 * some effects show only after a sweep. The ability tests build a player directly and give it a
 * small tree whose nodes are addressed by index.
 */
#include "Logic/CPlayer.h"

#include "CLocalizator.h"
#include "GUI/CMessageSystem.h"
#include "Logic/Abilities/CAbility.h"
#include "Logic/Abilities/CAbilityTree.h"
#include "Logic/CDynamicRegion.h"
#include "Logic/CLogic.h"
#include "Logic/CPhysicalManager.h"
#include "Logic/CPlayerManager.h"
#include "Logic/Stats/CRPGCalc.h"
#include "game/Logic/Abilities/AbilityTestSupport.h"
#include "input/CPlayerController.h"
#include "support/FixtureData.h"
#include "support/MapTestSupport.h"
#include "support/RecordedDiagnostics.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace
{
// Returns the whole file as one string; a file that cannot be opened gives an empty one.
std::string ReadFixture(const std::string& relative)
{
    std::ifstream in(FixtureData::Path(relative));
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The fixture game with the level table 100, 250, 500 (levels 2 to 4).
class CPlayerTest : public testing::Test
{
protected:
    CPlayerTest()
    {
        MapTest::Start();
        // The level table has to be in place before Load reads it, since the expected levels and
        // points below depend on it.
        ConsoleTest::WriteFile("data/rpg.xml", ReadFixture("rpg/rpg.xml"));
        CRPGCalc::GetSingleton()->Load("data/rpg.xml");
        logic = CLogic::GetSingleton();
        logic->SetState(L"playing", L"set-logic-state");
        manager = CPlayerManager::GetSingleton();
    }

    CPlayer* Create(int number)
    {
        CPlayer* player = manager->CreatePlayer(number);
        // A fatal assertion cannot be used in a function that returns a value, so this one only
        // records the failure and the callers assert again before using the pointer.
        EXPECT_NE(player, nullptr);
        return player;
    }

    // Runs the physical manager's frame start, which destroys players that are marked dead.
    static void Sweep() { CPhysicalManager::GetSingleton()->FrameStarted(0.025f); }

    CLogic* logic = nullptr;
    CPlayerManager* manager = nullptr;
};

TEST_F(CPlayerTest, ExperienceRaisesLevelsByTheTable)
{
    struct Case
    {
        const char* name;
        float xp;
        // When set, levels still rise and health grows, but no points and no messages are given.
        bool ignorePoints;
        int level;
        int attributePoints;
        int skillPoints;
        size_t messages;
    };
    // A level needs more than its entry in the table: 300 passes 100 and 250 and gives level 3,
    // while exactly 250 stays at level 2. Level 2 brings 1 attribute and 2 skill points, level 3
    // brings 3 and 1, and level 4 only 1 skill point. Each level adds two messages, so three
    // levels make 6.
    const Case cases[] = {
        {"two levels at once", 300.0f, false, 3, 4, 3, 4},
        {"equal experience does not level", 250.0f, false, 2, 1, 2, 2},
        {"below the first level", 100.0f, false, 1, 0, 0, 0},
        {"past the table stops at its end", 2000000000.0f, false, 4, 4, 4, 6},
        {"ignored points", 300.0f, true, 3, 0, 0, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Creating player 0 again replaces the one from the previous case, so each case starts at
        // level 1 without points.
        CPlayer* player = Create(0);
        ASSERT_NE(player, nullptr);
        const float maxHp = player->mStats.mBase.Get(aMaxHP);
        // Messages pile up over the cases, so only the difference is compared.
        const size_t before = CMessageSystem::GetSingleton()->GetMessages().size();
        player->AddXp(c.xp, c.ignorePoints, false);
        EXPECT_EQ(player->GetLevel(), c.level);
        EXPECT_EQ(player->mAttributePoints, c.attributePoints);
        EXPECT_EQ(player->mSkillPoints, c.skillPoints);
        // Each level gained adds 5 to the base maximum, so level 3 means 10 more than at the
        // start, with or without points.
        EXPECT_FLOAT_EQ(player->mStats.mBase.Get(aMaxHP), maxHp + 5.0f * static_cast<float>(c.level - 1));
        EXPECT_EQ(CMessageSystem::GetSingleton()->GetMessages().size() - before, c.messages);
    }
}

TEST_F(CPlayerTest, TheLevelUpMessageTakesOnlyTheLevelAndKeepsTheRestAsWritten)
{
    // The locale is loaded before the experience is given, because the checks compare finished
    // English texts.
    CLocalizator::GetSingleton()->LoadLocale("data/locale/en/main.xml");
    CPlayer* player = Create(0);
    ASSERT_NE(player, nullptr);
    player->AddXp(150.0f, false, true);
    const std::vector<std::wstring>& messages = CMessageSystem::GetSingleton()->GetMessages();
    // This has to be fatal: with fewer than two messages the index size() - 2 would wrap round.
    ASSERT_GE(messages.size(), 2u);
    // The locale text holds a further %s after the number; only the level is filled in and the
    // rest must come through untouched.
    EXPECT_EQ(messages[messages.size() - 2], L"Level up! You are now level 2. 100%s sure.");
    EXPECT_EQ(messages.back(), L"You got a skill point.");
    // At 150 the player stands between two entries of the table: 100 was needed for the current
    // level and 250 is needed for the next.
    EXPECT_EQ(player->GetNextLevelXp(), 250);
    EXPECT_EQ(player->GetCurrentLevelXp(), 100);
}

// The call to spend a skill point stays while the player has a point left
// to spend, and goes with the last one; the level's message stays.
TEST_F(CPlayerTest, TheCallToSpendASkillPointGoesWithTheLastPoint)
{
    CLocalizator::GetSingleton()->LoadLocale("data/locale/en/main.xml");
    CPlayer* player = Create(0);
    ASSERT_NE(player, nullptr);
    CMessageSystem* messages = CMessageSystem::GetSingleton();
    messages->Clear();
    // The first level of the table brings two points.
    player->AddXp(150.0f, false, true);
    ASSERT_EQ(player->mSkillPoints, 2);
    // This is a copy and not a reference, as the list is compared with it after messages have been
    // taken away.
    const std::vector<std::wstring> texts = messages->GetMessages();
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_EQ(texts[1], L"You got a skill point.");
    --player->mSkillPoints;
    // The message is dropped in FrameStarted and not when the point is spent, so each change needs
    // this call. A step of 0 lets no time pass.
    messages->FrameStarted(0.0f);
    EXPECT_EQ(messages->GetMessages(), texts);
    --player->mSkillPoints;
    messages->FrameStarted(0.0f);
    EXPECT_EQ(messages->GetMessages(), std::vector<std::wstring>{texts[0]});
}

TEST_F(CPlayerTest, ExperienceIsSharedUnlessPointsAreIgnored)
{
    CPlayer* first = Create(0);
    CPlayer* second = Create(1);
    ASSERT_TRUE(first && second);
    // Without ignored points the two players split the 100 into 50 each. With them both get the
    // full 100 on top, which makes 150.
    manager->AddXp(false, 100.0f, true);
    EXPECT_FLOAT_EQ(first->mXp, 50.0f);
    EXPECT_FLOAT_EQ(second->mXp, 50.0f);
    manager->AddXp(true, 100.0f, true);
    EXPECT_FLOAT_EQ(first->mXp, 150.0f);
    EXPECT_FLOAT_EQ(second->mXp, 150.0f);
}

TEST_F(CPlayerTest, ASecondPlayerOfTheSameNumberReplacesTheFirst)
{
    CPlayer* first = Create(1);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(logic->mGameScreens.mHuds[1].mPlayer, 1);
    CPlayer* second = Create(1);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(manager->GetPlayer(1), second);
    // The replaced player is marked dead and loses its number at once, but the object exists until
    // the sweep, so it can still be read here.
    EXPECT_TRUE(first->mDead);
    EXPECT_EQ(first->mNumber, -1);
    RecordedDiagnostics diagnostics;
    Sweep();
    // The old player's destructor tries to unregister itself and is no longer listed, which gives
    // the warning. That it is not found is what keeps the new player's entry in place.
    EXPECT_THAT(diagnostics.Text(),
                testing::HasSubstr("CPlayer::~CPlayer(player1)\nwarning: CPlayerManager::"
                                   "UnregisterPlayer(CPlayer*) - player not found in mPlayer\n"));
    EXPECT_EQ(manager->GetPlayer(1), second);
    EXPECT_EQ(manager->GetPlayer(-1), nullptr);
    EXPECT_EQ(manager->GetPlayers().size(), 1u);
}

TEST_F(CPlayerTest, OnlyPlayersZeroAndOneOfAPlayerTemplateAreCreated)
{
    // The file for player 1 now holds a monster: it loads as a template, but of the wrong class.
    ConsoleTest::WriteFile("data/player/player1.xml", ReadFixture("game/physicals/monsters/walker.xml"));
    struct Case
    {
        int number;
        const char* message;
    };
    // Numbers 2 and -1 are refused for the number itself; number 1 passes that check and fails on
    // the class of its template.
    const Case cases[] = {
        {2, "error: CPlayerManager::CreatePlayer - no player 2, only 0 and 1\n"},
        {-1, "error: CPlayerManager::CreatePlayer - no player -1, only 0 and 1\n"},
        {1, "error: CPlayerManager::CreatePlayer - data/player/player1.xml is not a player template\n"},
    };
    for (const Case& c : cases)
    {
        RecordedDiagnostics diagnostics;
        EXPECT_EQ(manager->CreatePlayer(c.number), nullptr);
        EXPECT_THAT(diagnostics.Text(), testing::HasSubstr(c.message));
    }
    std::filesystem::remove("data/player/player0.xml");
    RecordedDiagnostics diagnostics;
    EXPECT_EQ(manager->CreatePlayer(0), nullptr);
    EXPECT_THAT(diagnostics.Text(), testing::HasSubstr("no player template data/player/player0.xml"));
    // None of the failed attempts may leave a player registered.
    EXPECT_TRUE(manager->GetPlayers().empty());
}

TEST_F(CPlayerTest, PlayersEnterARegionSideBySideFacingItsWay)
{
    CPlayer* first = Create(0);
    CPlayer* second = Create(1);
    ASSERT_TRUE(first && second);
    CDynamicRegion* region = CPhysicalManager::GetSingleton()->Create<CDynamicRegion>(L"entry");
    region->SetPosition(sf::Vector2f(3.0f, 4.0f), true);
    region->mFacingAngle = 90.0f;
    EXPECT_EQ(manager->MovePlayersToRegion("entry"), region);
    EXPECT_EQ(first->mPosition, sf::Vector2f(3.0f, 4.0f));
    // The second player is put half a tile to the right of the region's centre, where the first
    // one stands.
    EXPECT_EQ(second->mPosition, sf::Vector2f(3.5f, 4.0f));
    // The facing is set twice, as the controller's angle and as the physical's rotation; here both
    // must be 90.
    EXPECT_FLOAT_EQ(second->GetController()->mAngle, 90.0f);
    EXPECT_EQ(second->mRotation, 90);
    EXPECT_EQ(manager->MovePlayersToRegion("nowhere"), nullptr);

    manager->GatherPlayers();
    // Gathering draws the second player in to 0.1 tile beside the first.
    EXPECT_EQ(second->mPosition, sf::Vector2f(3.1f, 4.0f));
}

TEST_F(CPlayerTest, TheFirstDeathMakesTheOthersImmortalAndEndsTheGameAfterTheSweep)
{
    // Player 1 alone of its number, with no player 0: still found.
    CPlayer* second = Create(1);
    CPlayer* first = Create(0);
    ASSERT_TRUE(first && second);
    manager->UnregisterPlayer(0);
    Sweep();
    // The earlier player 0 has been unregistered and swept, so the variable gets a new player
    // before it is used again.
    first = Create(0);
    ASSERT_NE(first, nullptr);

    first->Kill();
    EXPECT_TRUE(first->mDied);
    EXPECT_TRUE(second->mImmortal);
    // The first death has already made this player immortal, so Kill has no effect on it.
    second->Kill();
    EXPECT_FALSE(second->mDied);
    EXPECT_EQ(logic->GetState(), L"playing");
    // The state stays at playing until the dead player is swept, and only then turns to death; the
    // survivor keeps its number.
    Sweep();
    EXPECT_EQ(logic->GetState(), L"death");
    EXPECT_EQ(manager->GetPlayer(0), nullptr);
    EXPECT_EQ(manager->GetPlayer(1), second);
}

TEST_F(CPlayerTest, AGodModePlayerRegainsHealthAndManaAndCannotDie)
{
    CPlayer* player = Create(0);
    ASSERT_NE(player, nullptr);
    manager->SetGodMode(true);
    player->mStats.SetHP(50.0f);
    player->mStats.SetMana(50.0f);
    // With the normal regeneration at 0, the gain in mana can come only from god mode: one step of
    // 0.025 adds 0.5 to health and to mana.
    player->mStats.mCurrent.Set(aManaRegen, 0.0f);
    player->Update(0.025f);
    EXPECT_FLOAT_EQ(player->mStats.mHP, 50.5f);
    EXPECT_FLOAT_EQ(player->mStats.mMana, 50.5f);
    player->Kill();
    EXPECT_FALSE(player->mDied);
    EXPECT_FALSE(player->mDead);
}

// A small tree: a shared-trigger pair "ab" (bolt, flame), a node needing
// bolt at level 2 and level 3, an unbuyable one and one of maximum level 1.
class CPlayerAbilityTest : public CPlayerTest
{
protected:
    CPlayerAbilityTest()
    {
        bolt = AbilityTest::Write("bolt", "self", "<trigger>ab</trigger><name>Bolt</name>");
        flame = AbilityTest::Write("flame", "self", "<trigger>ab</trigger><name>Flame</name>");
        AbilityTest::Write("nova", "self", "<trigger>ba</trigger><name>Nova</name>");
        AbilityTest::Write("relic", "self", "<trigger>c</trigger><no-buy/>");
        AbilityTest::Write("once", "self", "<trigger>d</trigger><max-level value=\"1\"/>");
        // The order of the nodes fixes the indices used below: bolt 0, flame 1, nova 2, relic 3,
        // once 4. Bolt and once have a start level, so the player begins with two abilities, bolt
        // at 0 and once at 1.
        ConsoleTest::WriteFile(
            "trees/fire.xml",
            "<root><name>Fire</name>"
            "<ability code=\"bolt\"><name>abilities/bolt.xml</name><start-level>1</start-level>"
            "<shared-trigger/></ability>"
            "<ability code=\"flame\"><name>abilities/flame.xml</name><shared-trigger/></ability>"
            "<ability code=\"nova\"><name>abilities/nova.xml</name><req ability=\"bolt\" level=\"2\"/>"
            "<req-level>3</req-level></ability>"
            "<ability code=\"relic\"><name>abilities/relic.xml</name></ability>"
            "<ability code=\"once\"><name>abilities/once.xml</name><start-level>1</start-level></ability>"
            "</root>");
        CAbilityTree::Load("trees/fire.xml", &tree);
        player = std::make_unique<CPlayer>(L"tester");
        // The performer is handed pointers to the player's own lists, so it sees abilities that
        // are learned later.
        player->mAbilityPerformer.SetAbilityLists(&player->mAbilities, &player->mAbilityAnimationSlots);
        player->mStats.SetBaseAspect(aLevel, 1.0f);
        player->SetAbilityTrees({"fire"}, {&tree});
    }

    CAbility* bolt = nullptr;
    CAbility* flame = nullptr;
    // Declared before player, and therefore destroyed after it, because the player is given a
    // pointer to this tree.
    CAbilityTree tree;
    std::unique_ptr<CPlayer> player;
};

TEST_F(CPlayerAbilityTest, PurchaseStatusesComeInTheirOrder)
{
    ASSERT_EQ(tree.mNodes.size(), 5u);
    EXPECT_EQ(player->FindAbilityTree("fire"), 0);
    EXPECT_EQ(player->FindAbilityTree("ice"), -1);
    EXPECT_EQ(player->FindAbility(0, "nova"), 2);
    EXPECT_EQ(player->FindAbility(0, "ice"), -1);
    // An index outside the trees is answered with -1, like an unknown name.
    EXPECT_EQ(player->FindAbility(-1, "nova"), -1);

    struct Case
    {
        const char* name;
        int node;
        int skillPoints;
        int level;
        EAbilityPurchase status;
    };
    // Each case shows which reason wins when several apply. At level 2 nova lacks both the level
    // and bolt at 2, and the level is reported; at level 3 only the requirement is left, since
    // bolt still stands at 1.
    const Case cases[] = {
        {"max level before the points", 4, 0, 1, apMaxLevel},
        {"unbuyable before the points", 3, 0, 1, apNotBuyable},
        {"no skill point", 1, 0, 1, apNoSkillPoints},
        {"level too low", 2, 1, 2, apLevelTooLow},
        {"requirement missing", 2, 1, 3, apRequirementsMissing},
        {"available", 1, 1, 1, apAvailable},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        player->mSkillPoints = c.skillPoints;
        player->mStats.SetBaseAspect(aLevel, static_cast<float>(c.level));
        // Here the node comes first and the tree second, the reverse of FindAbility and
        // LearnAbility.
        EXPECT_EQ(player->CheckAbilityPurchase(c.node, 0), c.status);
    }
    // The text lists the requirements of nova that are still missing, with the level needed.
    EXPECT_EQ(player->DescribeAbility(0, 2), L" (Bolt [2])");
    // The last case left one skill point, which this purchase spends. Bolt rises to 2, so nothing
    // is missing for nova any more and the list is empty.
    EXPECT_EQ(player->BuyAbility(0, 0), apAvailable);
    EXPECT_EQ(player->mSkillPoints, 0);
    EXPECT_EQ(player->mAbilities[0].level, 2);
    EXPECT_EQ(player->DescribeAbility(0, 2), L" ()");
    // At level 1 nova is also out of reach by level, but the lack of points is reported first.
    EXPECT_EQ(player->CheckAbilityPurchase(2, 0), apNoSkillPoints);
}

TEST_F(CPlayerAbilityTest, LearningASharedTriggerAbilityMakesItTheActiveOne)
{
    // Bolt from the start; learning it again raises its level.
    ASSERT_EQ(player->mAbilities.size(), 2u);
    player->LearnAbility(0, 0);
    EXPECT_EQ(player->mAbilities[0].level, 2);
    EXPECT_EQ(player->mAbilities.size(), 2u);

    CPlayerController* controller = player->GetController();
    // The keys 0 and 1 stand for the trigger ab, and the answer is an index into the player's
    // abilities, not into the tree.
    EXPECT_EQ(controller->FindSequence({0, 1}), 0);
    player->LearnAbility(0, 1);
    // Flame is appended at index 2, behind bolt and once. Of the two that share a trigger only one
    // is active, so bolt is switched off.
    ASSERT_EQ(player->mAbilities.size(), 3u);
    EXPECT_EQ(player->mAbilities[0].active, 0);
    EXPECT_EQ(player->mAbilities[2].active, 1);
    EXPECT_EQ(controller->FindSequence({0, 1}), 2);
    // Switching back must change the flags and the controller together, so that the same keys lead
    // to bolt again.
    player->SetActiveAbility(0, 0);
    EXPECT_EQ(player->mAbilities[0].active, 1);
    EXPECT_EQ(player->mAbilities[2].active, 0);
    EXPECT_EQ(controller->FindSequence({0, 1}), 0);
    // Indices outside the trees change nothing.
    player->LearnAbility(0, 9);
    player->LearnAbility(-1, 0);
    EXPECT_EQ(player->mAbilities.size(), 3u);
}
} // namespace
