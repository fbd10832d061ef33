/*
 * Checks what a monster's death sets off in the boss manager and the bestiary, and how AI settings
 * shape what an actor does. Each test starts on a newly loaded blank map of 20 by 20 tiles and
 * makes its actors from a template or directly through the physical manager. The boss manager is
 * shared between tests, so those that add boss records clear them before they end.
 */
#include "Logic/CEnemy.h"

#include "Logic/AI/CActorAI.h"
#include "Logic/CBestiary.h"
#include "Logic/CLogic.h"
#include "Logic/CNPC.h"
#include "Logic/CPhysicalManager.h"
#include "Logic/CPhysicalTemplate.h"
#include "Logic/PhysicalCategory.h"
#include "Logic/boss/CBossManager.h"
#include "Map/CMapManager.h"
#include "resourcemanager/CResourceManager.h"
#include "support/ConsoleTestSupport.h"
#include "support/MapTestSupport.h"
#include "support/RecordedDiagnostics.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <sstream>

using Map::CMapManager;

namespace
{
class CEnemyTest : public testing::Test
{
protected:
    CEnemyTest()
    {
        MapTest::Start();
        EXPECT_TRUE(CMapManager::BuildEmptyMapXml(20, 20, "data/maps/blank.xml"));
        EXPECT_TRUE(CMapManager::GetSingleton()->LoadMap("data/maps/blank.xml", true, ""));
    }
    // The physical manager outlives the fixture, so actors left alive here would carry over into
    // the next test.
    ~CEnemyTest() override { CPhysicalManager::GetSingleton()->KillAll(true); }

    TempFolder folder;
};
} // namespace

// A dying monster ends the boss fight it leads, enters the bestiary (saved
// as its script) and dies; killed again while dying, it tells nobody again.
TEST_F(CEnemyTest, ADyingMonsterEndsItsBossFightAndEntersTheBestiary)
{
    const char* walker = "data/physicals/monsters/walker.xml";
    CPhysicalTemplate* kind = System::Resource::CResourceManager::GetSingleton()->GetTemplate(walker);
    ASSERT_NE(kind, nullptr);
    auto* boss = dynamic_cast<CEnemy*>(kind->CreatePhysical(L"boss"));
    ASSERT_NE(boss, nullptr);
    CBossManager* bosses = CBossManager::GetSingleton();
    // Both records name the same scheme and differ only in the boss's name, so the check below
    // shows that the right one is removed.
    bosses->AddBoss("chaser", L"other", 5.0f, "");
    bosses->AddBoss("chaser", L"boss", 5.0f, "");
    bosses->mActiveBoss = boss;
    CBestiary* bestiary = CBestiary::GetSingleton();
    // Set before the kill, because the kill itself writes the bestiary to this path and the test
    // reads it back.
    bestiary->mFilePath = "bestiary.save";

    boss->Kill();
    EXPECT_TRUE(boss->IsDead());
    EXPECT_EQ(bosses->mActiveBoss.Get(), nullptr);
    ASSERT_EQ(bosses->GetBosses().size(), 1u);
    EXPECT_EQ(bosses->GetBosses()[0].name, L"other");
    EXPECT_EQ(bestiary->GetMonsters(), (std::set<std::string>{walker}));
    std::ifstream in("bestiary.save");
    std::stringstream text;
    text << in.rdbuf();
    // The whole file is compared, so it must hold one console command for the walker and nothing
    // else.
    EXPECT_EQ(text.str(), std::string("bestiary-add ") + walker + "\n");

    // Hit twice in one sweep: the second death is no death.
    bosses->mActiveBoss = boss;
    boss->Kill();
    EXPECT_EQ(bosses->mActiveBoss.Get(), boss);
    bosses->Clear();
}

// Another physical than the active boss leaves the boss records alone.
TEST_F(CEnemyTest, RemoveBossOnlyEndsTheActiveBoss)
{
    CEnemy* monster = CPhysicalManager::GetSingleton()->Create<CEnemy>(L"boss");
    CEnemy* other = CPhysicalManager::GetSingleton()->Create<CEnemy>(L"other");
    CBossManager* bosses = CBossManager::GetSingleton();
    bosses->AddBoss("chaser", L"boss", 5.0f, "");
    // The monster's name matches the boss record, yet another physical is active, so neither the
    // record nor the active boss may change.
    bosses->mActiveBoss = other;
    bosses->RemoveBoss(monster);
    EXPECT_EQ(bosses->mActiveBoss.Get(), other);
    EXPECT_EQ(bosses->GetBosses().size(), 1u);
    EXPECT_FALSE(CBestiary::GetSingleton()->EnableMonster(nullptr));
    bosses->Clear();
}

// An NPC stands under its AI: it neither walks nor casts, but takes damage
// and dies like any actor.
TEST_F(CEnemyTest, AnNPCStandsButDies)
{
    CNPC* npc = CPhysicalManager::GetSingleton()->Create<CNPC>(L"villager");
    // The NPC is made without a template, so the test fills in its category and hit points itself.
    npc->mCategory = PHYSICAL_NPC;
    npc->SetPosition(sf::Vector2f(5.0f, 5.0f), true);
    npc->mStats.mCurrent.Set(aMaxHP, 10.0f);
    npc->mStats.mHP = 10.0f;
    EXPECT_EQ(npc->GetAI()->mHold, 1);
    // Ten steps make a quarter of a second. The position is then compared exactly, so the
    // slightest drift fails.
    for (int i = 0; i < 10; ++i)
        CLogic::GetSingleton()->StepPhysics(0.025f);
    EXPECT_EQ(npc->mPosition, sf::Vector2f(5.0f, 5.0f));
    // The blow of 50 far exceeds the 10 hit points, so it kills at once.
    npc->TakeDamage(50.0f, dtPhysical, {});
    EXPECT_TRUE(npc->IsDead());
}

// A scheme name that no scheme answers leaves the monster without AI, said
// once for its template.
TEST_F(CEnemyTest, AnUnknownSchemeNameIsReportedOncePerTemplate)
{
    ConsoleTest::WriteFile("data/physicals/monsters/lost.xml",
                           "<root type=\"enemy\"><radius min=\"0.4\" max=\"0.4\"/>"
                           "<ai name=\"wanderer-typo\"/></root>");
    CPhysicalTemplate* kind =
        System::Resource::CResourceManager::GetSingleton()->GetTemplate("data/physicals/monsters/lost.xml");
    ASSERT_NE(kind, nullptr);
    // Recording starts after the template has loaded, so the warning found below comes from
    // creating the monsters.
    RecordedDiagnostics diagnostics;
    for (int i = 0; i < 2; ++i)
    {
        auto* enemy = dynamic_cast<CEnemy*>(kind->CreatePhysical(L""));
        ASSERT_NE(enemy, nullptr);
        EXPECT_EQ(enemy->GetAI()->mScheme, nullptr);
    }
    const std::string line = "warning: data/physicals/monsters/lost.xml names the unknown AI scheme "
                             "\"wanderer-typo\"; its monsters will not act\n";
    const std::string text = diagnostics.Text();
    const size_t first = text.find(line);
    ASSERT_NE(first, std::string::npos) << text;
    // The search resumes one character past the first match; finding nothing proves that the
    // second monster added no second warning.
    EXPECT_EQ(text.find(line, first + 1), std::string::npos) << "said twice";
}
