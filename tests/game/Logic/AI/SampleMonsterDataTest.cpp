// The shipped monsters and the maps as the game reads them: every monster
// names schemes the registry knows and has a sight, the chase map places
// each kind of hunter with the schemes of its template, and the arena places
// the Hex Queen, the adventure's strongest fight.
#include "Logic/AI/CAIAbilityHint.h"
#include "Logic/AI/CAISchemeManager.h"
#include "Logic/AI/CActorAI.h"
#include "Logic/AI/CBoidChaserScheme.h"
#include "Logic/Abilities/CAbility.h"
#include "Logic/CEnemy.h"
#include "Logic/CEnemyTemplate.h"
#include "Logic/CLair.h"
#include "Logic/CPhysicalManager.h"
#include "Logic/PhysicalCategory.h"
#include "Logic/Stats/EAspect.h"
#include "Map/CMapManager.h"
#include "resourcemanager/CResourceManager.h"
#include "support/ConsoleTestSupport.h"
#include "support/FixtureData.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

TEST(SampleMonsterDataTest, EveryShippedMonsterNamesKnownSchemes)
{
    FixtureData::InstallShippedGame();
    ConsoleTest::StartConsole();
    int monsters = 0;
    for (const auto& entry : std::filesystem::directory_iterator("data/physicals/monsters"))
    {
        if (entry.path().extension() != ".xml")
            continue;
        const std::string file = "data/physicals/monsters/" + entry.path().filename().string();
        auto* kind = dynamic_cast<CEnemyTemplate*>(
            System::Resource::CResourceManager::GetSingleton()->GetTemplate(file));
        ASSERT_NE(kind, nullptr) << file;
        EXPECT_FALSE(kind->mAISchemes.empty()) << file;
        for (const std::wstring& scheme : kind->mAISchemes)
            EXPECT_NE(CAISchemeManager::GetSingleton()->GetScheme(scheme), nullptr) << file;
        // Each keeps to its place until a player comes within its sight, so
        // that a player meets the groups of a map one at a time.
        EXPECT_TRUE(kind->mHasSight) << file;
        EXPECT_GT(kind->mSightMin, 0.0f) << file;
        EXPECT_LE(kind->mSightMax, 8.0f) << file;
        ++monsters;
    }
    EXPECT_GE(monsters, 4);
}

TEST(SampleMonsterDataTest, TheChaseMapPlacesEveryKindOfHunter)
{
    FixtureData::InstallShippedGame();
    ConsoleTest::StartConsole();
    ASSERT_TRUE(Map::CMapManager::GetSingleton()->LoadMap("data/maps/chase.xml", true, ""));
    CAISchemeManager* schemes = CAISchemeManager::GetSingleton();
    std::map<std::wstring, int> genres;
    int walls = 0;
    int lairs = 0;
    for (CPhysical* physical : CPhysicalManager::GetSingleton()->GetPhysicals())
    {
        walls += physical->mCategory == PHYSICAL_WALL ? 1 : 0;
        lairs += dynamic_cast<CLair*>(physical) ? 1 : 0;
        auto* monster = dynamic_cast<CEnemy*>(physical);
        if (!monster)
            continue;
        ++genres[monster->mGenre];
        const std::wstring& genre = monster->mGenre;
        const wchar_t* scheme = genre == L"walker" || genre == L"shambler" ? L"melee-chaser"
                                : genre == L"pack-walker"                  ? L"boid-chaser"
                                                                           : L"ranged-caster";
        EXPECT_EQ(monster->GetAI()->mScheme, schemes->GetScheme(scheme)) << genre;
        EXPECT_FLOAT_EQ(monster->GetAI()->mAngle, genre == L"shambler" ? 270.0f : 90.0f) << genre;
        if (genre == L"fire-caster")
        {
            ASSERT_NE(monster->mAbilityPerformer.mAbilities, nullptr);
            const CAbility* firebolt = (*monster->mAbilityPerformer.mAbilities)[0].ability.Get();
            ASSERT_NE(firebolt, nullptr);
            ASSERT_NE(firebolt->mAIHint, nullptr);
            EXPECT_FLOAT_EQ(firebolt->mAIHint->mPlayerDistance, 8.0f);
        }
    }
    // The rooms' walls and the eight round the exit's gate.
    EXPECT_EQ(walls, 28);
    EXPECT_EQ(lairs, 1);
    EXPECT_EQ(
        genres,
        (std::map<std::wstring, int>{
            {L"fire-caster", 1}, {L"pack-walker", 3}, {L"shambler", 1}, {L"walker", 1}, {L"warden", 1}}));
    auto* boids = dynamic_cast<CBoidChaserScheme*>(schemes->GetScheme(L"boid-chaser"));
    EXPECT_EQ(boids->GetFlock()->mMembers.size(), 3u);
    CPhysicalManager::GetSingleton()->KillAll(true);
}

// The adventure's last boss is its hardest fight: the queen's own template
// gives her at least the king's health, and her hexes and her summons on top,
// and the arena places her from it.
TEST(SampleMonsterDataTest, TheHexQueenHasAtLeastTheKingsHealthWithHerHexesAndSummons)
{
    FixtureData::InstallShippedGame();
    ConsoleTest::StartConsole();
    System::Resource::CResourceManager* resources = System::Resource::CResourceManager::GetSingleton();
    auto* queen =
        dynamic_cast<CEnemyTemplate*>(resources->GetTemplate("data/physicals/monsters/hex-queen.xml"));
    auto* king =
        dynamic_cast<CEnemyTemplate*>(resources->GetTemplate("data/physicals/monsters/walker-king.xml"));
    ASSERT_NE(queen, nullptr);
    ASSERT_NE(king, nullptr);
    const float kingsMost = king->mMaxStats.mBase.Get(aMaxHP);
    EXPECT_GE(queen->mMinStats.mBase.Get(aMaxHP), kingsMost);
    std::vector<std::string> abilities;
    for (const SAbilityRecord& record : queen->mAbilities)
        abilities.push_back(record.ability ? record.ability->GetName() : std::string());
    EXPECT_EQ(abilities,
              (std::vector<std::string>{"data/abilities/hex-bolt.xml", "data/abilities/summon-walkers.xml"}));

    ASSERT_TRUE(Map::CMapManager::GetSingleton()->LoadMap("data/maps/boss.xml", true, ""));
    auto* placed = dynamic_cast<CEnemy*>(CPhysicalManager::GetSingleton()->FindPhysical(L"hex-queen"));
    ASSERT_NE(placed, nullptr);
    EXPECT_EQ(placed->mTemplate, queen);
    EXPECT_GE(placed->mStats.mHP, kingsMost);
    CPhysicalManager::GetSingleton()->KillAll(true);
}
