#include "Logic/CLair.h"

#include "CGame.h"
#include "Logic/CDetector.h"
#include "Logic/CEnemy.h"
#include "Logic/CLogic.h"
#include "Logic/CPhysicalManager.h"
#include "Logic/CPhysicalTemplate.h"
#include "Logic/PhysicalCategory.h"
#include "Map/CMapManager.h"
#include "Utils/Random.h"
#include "support/FixtureData.h"
#include "support/GameWindow.h"
#include "support/MapTestSupport.h"
#include "support/RecordedDiagnostics.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

using Map::CMapManager;

namespace
{
const char* const kWalker = "data/physicals/monsters/walker.xml";

class CLairTest : public testing::Test
{
protected:
    CLairTest()
    {
        MapTest::Start();
        EngineSeedRand(7);
    }

    // An empty 20 x 20 map, with a cap on living monsters when it is given.
    static void LoadMap(int cap = -1)
    {
        // A file of its own for each cap: a map read once is kept by name.
        const std::string file = "data/maps/lairs" + std::to_string(cap) + ".xml";
        ASSERT_TRUE(CMapManager::BuildEmptyMapXml(20, 20, file));
        if (cap >= 0)
        {
            std::ifstream in(file);
            std::stringstream text;
            text << in.rdbuf();
            std::string map = text.str();
            const size_t at = map.find("<tiletype");
            ASSERT_NE(at, std::string::npos);
            map.insert(at, "<max-living-monsters>" + std::to_string(cap) + "</max-living-monsters>\n");
            in.close();
            std::ofstream(file) << map;
        }
        ASSERT_TRUE(CMapManager::GetSingleton()->LoadMap(file, true, ""));
    }

    // A lair at (10, 10) spawning a tile below itself; its wave is due.
    static CLair* MakeLair(float rate, int wave, int limit, bool withTemplate = true)
    {
        CLair* lair = CPhysicalManager::GetSingleton()->Create<CLair>(L"lair");
        lair->mCategory = PHYSICAL_LAIR;
        lair->SetPosition(sf::Vector2f(10.0f, 10.0f), true);
        lair->mSpawnOffset = sf::Vector2f(0.0f, 1.0f);
        lair->mSpawnRate = rate;
        lair->mGroupingHint = wave;
        lair->mSpawnLimit = limit;
        lair->mSpawnTimer = 100.0f;
        if (withTemplate)
            lair->AddMonsterTemplate(kWalker);
        return lair;
    }

    static std::vector<CEnemy*> Monsters()
    {
        std::vector<CEnemy*> monsters;
        for (CPhysical* physical : CPhysicalManager::GetSingleton()->GetPhysicals())
            if (auto* monster = dynamic_cast<CEnemy*>(physical); monster && !monster->mDead)
                monsters.push_back(monster);
        return monsters;
    }

    // Steps the world; with `clear` every monster is taken off the spawn
    // point after each step, to a place of its own.
    static void Step(int steps, bool clear)
    {
        for (int i = 0; i < steps; ++i)
        {
            CLogic::GetSingleton()->StepPhysics(0.025f);
            CPhysicalManager::GetSingleton()->FrameStarted(0.025f);
            if (!clear)
                continue;
            const std::vector<CEnemy*> monsters = Monsters();
            for (size_t k = 0; k < monsters.size(); ++k)
                monsters[k]->SetPosition(sf::Vector2f(2.0f + static_cast<float>(k), 2.0f), true);
        }
    }

    TempFolder folder;
};
} // namespace

// The first wave comes once the timer passes the wave's length (wave size
// over rate); lairs start between -0.5 and +0.5 spawn intervals from it.
TEST_F(CLairTest, TheFirstWaveWaitsForItsTimer)
{
    LoadMap();
    CLair* lair = MakeLair(0.2f, 3, 10);
    for (uint32_t seed = 1; seed <= 50; ++seed)
    {
        EngineSeedRand(seed);
        lair->SetNewWaveDelay();
        EXPECT_GE(lair->mSpawnTimer, -2.5f);
        EXPECT_LE(lair->mSpawnTimer, 2.5f);
    }
    lair->mSpawnTimer = 14.9f;
    Step(3, true);
    EXPECT_TRUE(Monsters().empty());
    Step(10, true);
    EXPECT_EQ(Monsters().size(), 3u);
    EXPECT_EQ(lair->mAlive, 3);
    EXPECT_EQ(lair->mWaveLeft, 0);
    // The next wave is set up: within half an interval of the wave's length.
    EXPECT_LE(lair->mSpawnTimer, 2.5f + 0.1f);
    for (CEnemy* monster : Monsters())
        EXPECT_EQ(monster->mSpawner, lair);
}

// Each limit stops the lair: its spawn limit, the map's cap, its monster
// count; a wave of 0, a rate of 0 and no templates never spawn.
TEST_F(CLairTest, EachLimitStopsTheLair)
{
    struct Case
    {
        const char* what;
        float rate;
        int wave;
        int limit;
        int monsterCount;
        int mapCap;
        bool withTemplate;
        size_t expected;
    };
    const Case cases[] = {
        {"a wave of 5 under no cap", 0.2f, 5, 10, -1, -1, true, 5},
        {"the spawn limit", 0.2f, 5, 2, -1, -1, true, 2},
        {"the map's cap", 0.2f, 5, 10, -1, 3, true, 3},
        {"the monster count runs out", 0.2f, 5, 10, 2, -1, true, 2},
        {"a wave of 0", 0.2f, 0, 10, -1, -1, true, 0},
        {"a rate of 0", 0.0f, 3, 10, -1, -1, true, 0},
        {"no templates", 0.2f, 3, 10, -1, -1, false, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        LoadMap(c.mapCap);
        RecordedDiagnostics diagnostics;
        CLair* lair = MakeLair(c.rate, c.wave, c.limit, c.withTemplate);
        lair->mMonsterCount = c.monsterCount;
        Step(40, true);
        EXPECT_EQ(Monsters().size(), c.expected);
        EXPECT_EQ(lair->mAlive, static_cast<int>(c.expected)) << "only a monster made counts";
        EXPECT_TRUE(std::isfinite(lair->mSpawnTimer));
        if (c.monsterCount > 0)
        {
            EXPECT_EQ(lair->mMonsterCount, 0);
        }
        if (!c.withTemplate)
        {
            const std::string text = diagnostics.Take();
            EXPECT_NE(text.find("warning: CLair::Spawn: lair lair has no monster templates"),
                      std::string::npos);
            EXPECT_EQ(text.find("templates", text.find("templates") + 1), std::string::npos) << "said once";
        }
        CPhysicalManager::GetSingleton()->KillAll(true);
    }
}

// A monster or player on the spawn point holds the lair back; the monsters
// come once it is clear.
TEST_F(CLairTest, AnOccupiedSpawnPointWaits)
{
    LoadMap();
    CLair* lair = MakeLair(0.2f, 3, 10);
    Step(10, false);
    const size_t waiting = Monsters().size();
    EXPECT_GE(waiting, 1u);
    EXPECT_LT(waiting, 3u);
    Step(10, false);
    EXPECT_EQ(Monsters().size(), waiting) << "the point is still taken";
    Step(10, true);
    EXPECT_EQ(Monsters().size(), 3u);
    EXPECT_EQ(lair->mAlive, 3);
}

// A full lair's timer stands and its next wave waits; a death frees a place,
// restarts the timer from 0 and lets the wave go on.
TEST_F(CLairTest, AFullLairRestartsItsTimerWhenAMonsterDies)
{
    LoadMap();
    CLair* lair = MakeLair(0.2f, 2, 2);
    Step(10, true);
    ASSERT_EQ(Monsters().size(), 2u);
    lair->mSpawnTimer = 100.0f;
    Step(6, true);
    EXPECT_EQ(Monsters().size(), 2u);
    EXPECT_EQ(lair->mWaveLeft, 2) << "the next wave waits for a place";
    EXPECT_FLOAT_EQ(lair->mSpawnTimer, 100.0f) << "the timer stands";

    Monsters()[0]->Kill();
    Step(1, true);
    EXPECT_EQ(lair->mAlive, 1);
    EXPECT_FALSE(lair->mFull);
    EXPECT_EQ(lair->mSpawnTimer, 0.0f);
    EXPECT_EQ(lair->mSpawned.size(), 1u);
    Step(1, true);
    EXPECT_EQ(Monsters().size(), 2u);
    EXPECT_EQ(lair->mWaveLeft, 1);
}

// Whichever goes first, the other is left with nothing pointing at it.
TEST_F(CLairTest, ALairAndItsMonstersMayGoInEitherOrder)
{
    for (bool lairFirst : {true, false})
    {
        SCOPED_TRACE(lairFirst ? "lair first" : "monsters first");
        LoadMap();
        CLair* lair = MakeLair(0.2f, 2, 5);
        Step(10, true);
        ASSERT_EQ(Monsters().size(), 2u);
        CDetector* detector = lair->mSpawnDetector;
        ASSERT_NE(detector, nullptr);
        EXPECT_EQ(detector->mFilter, static_cast<uint32_t>(PHYSICAL_PLAYER | PHYSICAL_MONSTER));
        EXPECT_EQ(detector->mFlags, CDetector::kMarkTriggered);
        if (lairFirst)
        {
            lair->mDead = true;
            Step(2, true);
            for (CEnemy* monster : Monsters())
                EXPECT_EQ(monster->mSpawner, nullptr);
            EXPECT_EQ(CPhysicalManager::GetSingleton()->GetPhysicals().size(), 2u) << "the detector went too";
            for (CEnemy* monster : Monsters())
                monster->mDead = true;
            Step(1, true);
        }
        else
        {
            for (CEnemy* monster : Monsters())
                monster->mDead = true;
            Step(1, true);
            EXPECT_EQ(lair->mAlive, 0);
            EXPECT_TRUE(lair->mSpawned.empty());
            detector->mDead = true;
            Step(1, true);
            EXPECT_EQ(lair->mSpawnDetector, nullptr);
        }
        CPhysicalManager::GetSingleton()->KillAll(true);
    }
}

// A lair template reads its lair's values; one without monsters makes a lair
// that never spawns and says so once; one without a spawn rate warns as it
// loads, naming its file.
TEST_F(CLairTest, TemplatesSetUpTheirLairs)
{
    LoadMap();
    System::Resource::CResourceManager* resources = System::Resource::CResourceManager::GetSingleton();
    RecordedDiagnostics diagnostics;
    const std::string empty = FixtureData::Install("lairs/empty-nest.xml");
    CPhysicalTemplate* emptyKind = resources->GetTemplate(empty);
    ASSERT_NE(emptyKind, nullptr);
    EXPECT_EQ(diagnostics.Take().find("warning"), std::string::npos);
    auto* lair = dynamic_cast<CLair*>(emptyKind->CreatePhysical(L"empty"));
    ASSERT_NE(lair, nullptr);
    EXPECT_EQ(lair->mLayer, CLair::kLayer);
    EXPECT_EQ(lair->mSpawnLimit, 3);
    EXPECT_EQ(lair->mGroupingHint, 2);
    EXPECT_TRUE(lair->mTemplates.empty());
    ASSERT_NE(lair->mSpawnDetector, nullptr);
    lair->SetPosition(sf::Vector2f(10.0f, 10.0f), true);
    lair->mSpawnTimer = 100.0f;
    Step(20, true);
    EXPECT_TRUE(Monsters().empty());
    EXPECT_EQ(lair->mAlive, 0);
    const std::string said = diagnostics.Take();
    EXPECT_NE(said.find("has no monster templates"), std::string::npos);

    const std::string noRate = FixtureData::Install("lairs/no-rate-nest.xml");
    CPhysicalTemplate* noRateKind = resources->GetTemplate(noRate);
    ASSERT_NE(noRateKind, nullptr);
    EXPECT_NE(diagnostics.Take().find("warning: CLairTemplate::ReadXml: " + noRate + ": no spawn rate"),
              std::string::npos);
    auto* idle = dynamic_cast<CLair*>(noRateKind->CreatePhysical(L"idle"));
    ASSERT_NE(idle, nullptr);
    EXPECT_EQ(idle->mSpawnTimer, 0.0f);
    idle->SetPosition(sf::Vector2f(4.0f, 4.0f), true);
    Step(20, true);
    EXPECT_TRUE(Monsters().empty());
    EXPECT_TRUE(std::isfinite(idle->mSpawnTimer));
}

// Through the real engine: the map with a nest, two walkers and a cap of 3
// loads, the world steps, and a walker comes out of the nest at its spawn
// point; the cap holds.
TEST_F(CLairTest, WalkersComeOutOfTheNestInTheRunningWorld)
{
    GameWindow window(320, 320);
    const std::string map = FixtureData::Install("maps/nest-walkers.xml");
    ASSERT_TRUE(CMapManager::GetSingleton()->LoadMap(map, true, ""));
    auto* nest = dynamic_cast<CLair*>(CPhysicalManager::GetSingleton()->FindPhysical(L"nest"));
    ASSERT_NE(nest, nullptr);
    EXPECT_EQ(nest->mMonsterCount, 5);
    ASSERT_EQ(Monsters().size(), 2u);
    CLogic::GetSingleton();
    CGame* game = CGame::GetSingleton();
    game->mFrozen = false;
    game->SetHostFeedsInput(true);
    game->SetFrameTimeSource([] { return 0.1f; });
    CEnemy* spawned = nullptr;
    for (int frame = 0; frame < 2000 && !spawned; ++frame)
    {
        game->Update();
        for (CEnemy* monster : Monsters())
            if (monster->mSpawner == nest)
                spawned = monster;
    }
    ASSERT_NE(spawned, nullptr);
    const sf::Vector2f point = nest->GetSpawnPoint();
    EXPECT_NEAR(spawned->mPosition.x, point.x, 0.5f);
    EXPECT_NEAR(spawned->mPosition.y, point.y, 0.5f);
    EXPECT_EQ(nest->mMonsterCount, 4);
    for (int frame = 0; frame < 300; ++frame)
        game->Update();
    EXPECT_EQ(Monsters().size(), 3u) << "the map's cap";
    game->mFrozen = true;
}

// A lair template that can never spawn says why, naming its file, and makes
// a lair that stands idle: no spawn limit (the limit is then 0) or a wave
// of no monsters.
TEST_F(CLairTest, ATemplateThatNeverSpawnsSaysWhy)
{
    LoadMap();
    const std::string body = "<genre>nest</genre><radius min=\"0.5\" max=\"0.5\"/>"
                             "<spawnRate min=\"5\" max=\"5\"/><spawnPosition x=\"0\" y=\"1\"/>"
                             "<monster filename=\"data/physicals/monsters/walker.xml\"/>";
    const struct
    {
        const char* file;
        std::string elements;
        const char* cause;
    } cases[] = {
        {"no-limit.xml", "<grouping-hint>2</grouping-hint>", "no \"spawnLimit\""},
        {"zero-limit.xml", "<spawnLimit min=\"0\" max=\"0\"/><grouping-hint>2</grouping-hint>",
         "no spawn limit above 0"},
        {"zero-wave.xml", "<spawnLimit min=\"3\" max=\"3\"/><grouping-hint>0</grouping-hint>",
         "a \"grouping-hint\" of 0"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.file);
        const std::string file = folder.Write(c.file, "<root type=\"lair\">" + body + c.elements + "</root>");
        RecordedDiagnostics diagnostics;
        CPhysicalTemplate* kind = System::Resource::CResourceManager::GetSingleton()->GetTemplate(file);
        ASSERT_NE(kind, nullptr);
        EXPECT_EQ(diagnostics.Lines(), std::vector<std::string>{"warning: CLairTemplate::ReadXml: " + file +
                                                                ": " + c.cause + ", the lair never spawns"});
        auto* lair = dynamic_cast<CLair*>(kind->CreatePhysical(L"idle"));
        ASSERT_NE(lair, nullptr);
        lair->SetPosition(sf::Vector2f(10.0f, 10.0f), true);
        lair->mSpawnTimer = 100.0f;
        Step(20, true);
        EXPECT_TRUE(Monsters().empty());
        CPhysicalManager::GetSingleton()->KillAll(true);
    }
}
