#include "Logic/boss/CBossManager.h"

#include "CGame.h"
#include "Logic/AI/CActorAI.h"
#include "Logic/CEnemy.h"
#include "Logic/CLogic.h"
#include "Logic/CPhysicalManager.h"
#include "Logic/CPhysicalTemplate.h"
#include "Logic/CPlayer.h"
#include "Logic/CPlayerManager.h"
#include "Map/CMapManager.h"
#include "audio/CAudioManager.h"
#include "audio/CMusicPlayer.h"
#include "commands/LogicCommands.h"
#include "resourcemanager/CResourceManager.h"
#include "support/ConsoleTestSupport.h"
#include "support/MapTestSupport.h"
#include "support/RecordedDiagnostics.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

using Map::CMapManager;

namespace
{
const CommandEntry kSchemeCommands[] = {
    {L"set-ai-scheme", "$MAN_SET_AI_SCHEME", &ConsoleTest::RecordCall},
    {nullptr, nullptr, nullptr},
};

// A blank map with player 0 at (5, 5) and the test's "set-ai-scheme"
// recording what the fights run.
class CBossManagerTest : public testing::Test
{
protected:
    CBossManagerTest()
    {
        MapTest::Start();
        ConsoleTest::RegisterTestCommands(kSchemeCommands);
        EXPECT_TRUE(CMapManager::BuildEmptyMapXml(30, 30, "data/maps/blank.xml"));
        EXPECT_TRUE(CMapManager::GetSingleton()->LoadMap("data/maps/blank.xml", true, ""));
        player = CPlayerManager::GetSingleton()->CreatePlayer(0);
        EXPECT_NE(player, nullptr);
        if (player)
            player->SetPosition(sf::Vector2f(5.0f, 5.0f));
        bosses = CBossManager::GetSingleton();
    }
    ~CBossManagerTest() override { CPhysicalManager::GetSingleton()->KillAll(true); }

    CEnemy* Walker(const std::wstring& name, sf::Vector2f position)
    {
        CPhysicalTemplate* kind = System::Resource::CResourceManager::GetSingleton()->GetTemplate(
            "data/physicals/monsters/walker.xml");
        EXPECT_NE(kind, nullptr);
        auto* enemy = kind ? dynamic_cast<CEnemy*>(kind->CreatePhysical(name)) : nullptr;
        EXPECT_NE(enemy, nullptr);
        if (enemy)
            enemy->SetPosition(position);
        return enemy;
    }

    // One frame step as the engine gives it, the world frozen.
    void Step() { bosses->FrameStarted(0.025f); }

    CPlayer* player = nullptr;
    CBossManager* bosses = nullptr;
};
} // namespace

TEST_F(CBossManagerTest, ItStepsInTheFrozenWorldOnly)
{
    for (int state : {0, 1, 3})
        EXPECT_FALSE(bosses->RunsInState(state)) << state;
    EXPECT_TRUE(bosses->RunsInState(2));
}

// The radius must hold the player strictly.
TEST_F(CBossManagerTest, APlayerAtTheRadiusStartsNoFightAHairInsideDoes)
{
    CEnemy* boss = Walker(L"boss", sf::Vector2f(8.0f, 5.0f));
    bosses->AddBoss("chaser", L"boss", 3.0f, "");
    Step();
    EXPECT_EQ(bosses->mActiveBoss.Get(), nullptr);
    EXPECT_TRUE(ConsoleTest::Calls().empty());

    boss->SetPosition(sf::Vector2f(std::nextafter(8.0f, 0.0f), 5.0f));
    Step();
    EXPECT_EQ(bosses->mActiveBoss.Get(), boss);
    ASSERT_EQ(ConsoleTest::Calls().size(), 1u);
    EXPECT_EQ(ConsoleTest::Calls()[0], (std::vector<std::wstring>{L"set-ai-scheme", L"boss", L"chaser"}));
    // While the fight runs nothing else starts.
    Step();
    EXPECT_EQ(ConsoleTest::Calls().size(), 1u);
}

TEST_F(CBossManagerTest, TheFirstBossAddedWinsAndTheNextStartsAfterItDies)
{
    CEnemy* first = Walker(L"first", sf::Vector2f(6.0f, 5.0f));
    CEnemy* second = Walker(L"second", sf::Vector2f(5.0f, 6.0f));
    bosses->AddBoss("", L"first", 5.0f, "");
    bosses->AddBoss("guard", L"second", 5.0f, "");
    Step();
    EXPECT_EQ(bosses->mActiveBoss.Get(), first);
    // Empty scheme and playlist: only the active boss is set.
    EXPECT_TRUE(ConsoleTest::Calls().empty());

    first->Kill();
    EXPECT_EQ(bosses->mActiveBoss.Get(), nullptr);
    ASSERT_EQ(bosses->GetBosses().size(), 1u);
    EXPECT_EQ(bosses->GetBosses()[0].name, L"second");
    Step();
    EXPECT_EQ(bosses->mActiveBoss.Get(), second);
    EXPECT_EQ(ConsoleTest::RecordedWords(), (std::vector<std::wstring>{L"second"}));
}

// A boss struck from beyond its radius fights as one a player came near,
// and sees the player wherever it stands. The end of its fight (here another
// begun at the console) ends its mark, and its own sight is back.
TEST_F(CBossManagerTest, AStruckBossFightsFromAnywhereUntilItsFightEnds)
{
    CEnemy* far = Walker(L"far", sf::Vector2f(25.0f, 25.0f));
    CEnemy* other = Walker(L"other", sf::Vector2f(20.0f, 5.0f));
    CActorAI* ai = far->GetAI();
    ai->mSightRadius = 4.0f;
    bosses->AddBoss("chaser", L"far", 2.0f, "");
    bosses->AddBoss("", L"other", 2.0f, "");
    Step();
    ASSERT_EQ(bosses->mActiveBoss.Get(), nullptr);

    far->TakeDamage(1.0f, dtFire, {});
    Step();
    EXPECT_EQ(bosses->mActiveBoss.Get(), far);
    EXPECT_EQ(ConsoleTest::Calls(),
              (std::vector<std::vector<std::wstring>>{{L"set-ai-scheme", L"far", L"chaser"}}));
    EXPECT_EQ(ai->GetSight(), CActorAI::kUnlimitedSight);
    EXPECT_FALSE(ai->KeepsToItsPlace());

    bosses->SetActiveBoss(other);
    EXPECT_EQ(ai->GetSight(), 4.0f);
    EXPECT_TRUE(ai->KeepsToItsPlace());
    EXPECT_FALSE(ai->mStruck);
    other->Kill();
    Step();
    EXPECT_EQ(bosses->mActiveBoss.Get(), nullptr) << "a fight that ended is not begun again";
}

// "start-boss-fight" naming the boss already fought leaves its fight as it
// runs: the boss keeps its mark and its fight's sight, its music plays on and
// none of its fight's lines runs again.
TEST_F(CBossManagerTest, StartingTheFightOfTheBossBeingFoughtChangesNothing)
{
    RegisterLogicCommands();
    CEnemy* boss = Walker(L"boss", sf::Vector2f(25.0f, 25.0f));
    CActorAI* ai = boss->GetAI();
    ai->mSightRadius = 4.0f;
    bosses->AddBoss("chaser", L"boss", 2.0f, "data/music/main-menu.xml");
    boss->TakeDamage(1.0f, dtFire, {});
    Step();
    ASSERT_EQ(bosses->mActiveBoss.Get(), boss);
    Audio::CMusicPlayer* music = Audio::CAudioManager::GetSingleton()->GetMusicPlayer();
    System::Resource::CMusic* song = music->GetCurrent();
    ASSERT_NE(song, nullptr);
    ConsoleTest::Calls().clear();

    EXPECT_EQ(ConsoleTest::Execute(L"start-boss-fight boss"), std::vector<std::wstring>{});
    Step();
    EXPECT_EQ(bosses->mActiveBoss.Get(), boss);
    EXPECT_TRUE(ai->mStruck);
    EXPECT_EQ(ai->GetSight(), CActorAI::kUnlimitedSight);
    EXPECT_FALSE(ai->KeepsToItsPlace());
    EXPECT_EQ(music->GetCurrent(), song);
    EXPECT_EQ(music->GetPrevious(), nullptr) << "no song fades out";
    EXPECT_TRUE(ConsoleTest::Calls().empty());
    ASSERT_EQ(bosses->GetBosses().size(), 1u);
    EXPECT_EQ(bosses->GetBosses()[0].name, L"boss");
}

// One fight at a time: a boss struck during another's forgets the blow once
// it stands at its post, and does not start its own when that ends, wherever
// the players are by then; one knocked off its post keeps it until it is
// back there.
TEST_F(CBossManagerTest, ABossStruckDuringAnothersFightForgetsTheBlowAtItsPost)
{
    struct Case
    {
        const char* what;
        // Where it stands after the blow, from its post.
        sf::Vector2f moved;
        bool fightsAfter;
    };
    const Case cases[] = {
        {"at its post", {0.0f, 0.0f}, false},
        {"within its own radius of it", {0.25f, 0.0f}, false},
        {"knocked off it", {2.0f, 0.0f}, true},
    };
    int n = 0;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        ConsoleTest::Calls().clear();
        const std::wstring nearName = L"near" + std::to_wstring(n);
        const std::wstring farName = L"far" + std::to_wstring(n++);
        CEnemy* near = Walker(nearName, sf::Vector2f(6.0f, 5.0f));
        CEnemy* far = Walker(farName, sf::Vector2f(25.0f, 25.0f));
        CActorAI* ai = far->GetAI();
        ai->mHome = far->mPosition;
        ai->mHomeKnown = true;
        bosses->AddBoss("", nearName, 2.0f, "");
        bosses->AddBoss("chaser", farName, 2.0f, "");
        Step();
        ASSERT_EQ(bosses->mActiveBoss.Get(), near);

        far->TakeDamage(1.0f, dtFire, {});
        far->SetPosition(ai->mHome + c.moved);
        Step();
        EXPECT_EQ(bosses->mActiveBoss.Get(), near) << "one fight at a time";
        EXPECT_EQ(ai->mStruck, c.fightsAfter);
        near->Kill();
        Step();
        EXPECT_EQ(bosses->mActiveBoss.Get(), c.fightsAfter ? far : nullptr);
        EXPECT_EQ(ConsoleTest::Calls().size(), c.fightsAfter ? 1u : 0u);

        // Back at its post before the other fight ends, it forgets it too.
        if (c.fightsAfter)
        {
            bosses->SetActiveBoss(nullptr);
            const std::wstring againName = nearName + L"-again";
            CEnemy* again = Walker(againName, sf::Vector2f(6.0f, 5.0f));
            bosses->AddBoss("", againName, 2.0f, "");
            Step();
            ASSERT_EQ(bosses->mActiveBoss.Get(), again);
            far->TakeDamage(1.0f, dtFire, {});
            Step();
            EXPECT_TRUE(ai->mStruck) << "off its post";
            far->SetPosition(ai->mHome);
            Step();
            EXPECT_FALSE(ai->mStruck) << "back at its post";
            again->Kill();
            Step();
            EXPECT_EQ(bosses->mActiveBoss.Get(), nullptr);
        }
        far->Kill();
        bosses->Clear();
    }
}

TEST_F(CBossManagerTest, TheBossPlaylistPlaysWhenTheFightStarts)
{
    Walker(L"boss", sf::Vector2f(6.0f, 5.0f));
    bosses->AddBoss("", L"boss", 5.0f, "data/music/main-menu.xml");
    Audio::CMusicPlayer* music = Audio::CAudioManager::GetSingleton()->GetMusicPlayer();
    ASSERT_EQ(music->GetCurrent(), nullptr);
    Step();
    EXPECT_NE(bosses->mActiveBoss.Get(), nullptr);
    EXPECT_NE(music->GetCurrent(), nullptr);
}

// A boss removed without dying ("destroy-physical", a cleared world) left
// its record behind, which named a missing monster at every step: it is said
// once and the record goes.
TEST_F(CBossManagerTest, ADestroyedBossIsReportedOnceAndForgotten)
{
    Walker(L"boss", sf::Vector2f(6.0f, 5.0f));
    CEnemy* next = Walker(L"next", sf::Vector2f(20.0f, 20.0f));
    bosses->AddBoss("", L"boss", 5.0f, "");
    bosses->AddBoss("", L"next", 2.0f, "");
    Step();
    ASSERT_NE(bosses->mActiveBoss.Get(), nullptr);

    CPhysicalManager::GetSingleton()->DeletePhysical(L"boss");
    EXPECT_EQ(bosses->mActiveBoss.Get(), nullptr);
    RecordedDiagnostics diagnostics;
    for (int i = 0; i < 3; ++i)
        Step();
    EXPECT_EQ(diagnostics.Lines(),
              (std::vector<std::string>{"error @ CBossManager::FrameStarted: Bad boss ID: boss!"}));
    ASSERT_EQ(bosses->GetBosses().size(), 1u);
    EXPECT_EQ(bosses->GetBosses()[0].name, L"next");

    next->SetPosition(sf::Vector2f(5.0f, 6.0f));
    Step();
    EXPECT_EQ(bosses->mActiveBoss.Get(), next);
}

// Names with blanks reach the fight's lines whole, as a save writes them.
TEST_F(CBossManagerTest, ABossWithBlanksInItsNamesGetsItsSchemeAndPlaylist)
{
    std::filesystem::copy_file("data/music/main-menu.xml", "data/music/boss theme.xml");
    CEnemy* boss = Walker(L"big walker", sf::Vector2f(6.0f, 5.0f));
    bosses->AddBoss("chaser", L"big walker", 5.0f, "data/music/boss theme.xml");
    Audio::CMusicPlayer* music = Audio::CAudioManager::GetSingleton()->GetMusicPlayer();
    RecordedDiagnostics diagnostics;
    Step();
    EXPECT_EQ(bosses->mActiveBoss.Get(), boss);
    ASSERT_EQ(ConsoleTest::Calls().size(), 1u);
    EXPECT_EQ(ConsoleTest::Calls()[0],
              (std::vector<std::wstring>{L"set-ai-scheme", L"big walker", L"chaser"}));
    EXPECT_NE(music->GetCurrent(), nullptr);
    EXPECT_EQ(diagnostics.Text(), "");
}

// A boss killed before a player came near has no fight left to start.
TEST_F(CBossManagerTest, ABossKilledBeforeItsFightIsForgottenWithoutAnErrorLine)
{
    CEnemy* boss = Walker(L"boss", sf::Vector2f(20.0f, 20.0f));
    bosses->AddBoss("chaser", L"boss", 2.0f, "");
    Step();
    ASSERT_EQ(bosses->mActiveBoss.Get(), nullptr);
    RecordedDiagnostics diagnostics;
    boss->Kill();
    EXPECT_TRUE(bosses->GetBosses().empty());
    CPhysicalManager::GetSingleton()->DeletePhysical(L"boss");
    for (int i = 0; i < 3; ++i)
        Step();
    for (const std::string& line : diagnostics.Lines())
        EXPECT_EQ(line.find("error"), std::string::npos) << line;
    EXPECT_TRUE(ConsoleTest::Calls().empty());
}

TEST_F(CBossManagerTest, AMapLoadForgetsEveryBoss)
{
    Walker(L"boss", sf::Vector2f(6.0f, 5.0f));
    bosses->AddBoss("", L"boss", 5.0f, "");
    Step();
    ASSERT_NE(bosses->mActiveBoss.Get(), nullptr);
    EXPECT_TRUE(CMapManager::BuildEmptyMapXml(10, 10, "data/maps/other.xml"));
    EXPECT_TRUE(CMapManager::GetSingleton()->LoadMap("data/maps/other.xml", true, ""));
    EXPECT_EQ(bosses->mActiveBoss.Get(), nullptr);
    EXPECT_TRUE(bosses->GetBosses().empty());
}

// A map object with a trigger radius becomes a boss when the map spawns it.
TEST_F(CBossManagerTest, AMapObjectWithATriggerRadiusIsABoss)
{
    FixtureData::Install("maps/boss-arena.xml");
    ASSERT_TRUE(CMapManager::GetSingleton()->LoadMap("tests/data/maps/boss-arena.xml", true, ""));
    ASSERT_EQ(bosses->GetBosses().size(), 1u);
    const CBossManager::SBoss& boss = bosses->GetBosses()[0];
    EXPECT_EQ(boss.name, L"arena-boss");
    EXPECT_EQ(boss.aiScheme, "chaser");
    EXPECT_EQ(boss.radius, 3.0f);
    EXPECT_EQ(boss.playlist, "data/music/main-menu.xml");
}

struct SSerializeCase
{
    const char* scheme;
    float radius;
    const char* playlist;
    const char* line;
};

TEST_F(CBossManagerTest, SerializeWritesOneSetBossLinePerBoss)
{
    const SSerializeCase cases[] = {
        {"chaser", 5.0f, "data/music/boss.xml", "set-boss b0 chaser 5 data/music/boss.xml\n"},
        {"", 2.5f, "", "set-boss b1 \"\" 2.5 \n"},
        {"guard", 1.0f / 3.0f, "", "set-boss b2 guard 0.333333 \n"},
    };
    std::string expected;
    for (size_t i = 0; i < std::size(cases); ++i)
    {
        bosses->AddBoss(cases[i].scheme, L"b" + std::to_wstring(i), cases[i].radius, cases[i].playlist);
        expected += cases[i].line;
    }
    EXPECT_EQ(bosses->Serialize(), expected);
    // The "" stands alone as one token, which "set-boss" reads as no scheme.
    EXPECT_EQ(CCommands::Tokenize(L"set-boss b1 \"\" 2.5 "),
              (std::vector<std::wstring>{L"set-boss", L"b1", L"", L"2.5"}));
}
