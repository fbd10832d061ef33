// The shipped monsters and the chase map as the game reads them: every
// monster names schemes the registry knows and has a sight, and the chase
// map places each kind of hunter with the schemes of its template.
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
#include "Map/CMapManager.h"
#include "resourcemanager/CResourceManager.h"
#include "support/ConsoleTestSupport.h"
#include "support/FixtureData.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>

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
            const CAbility* firebolt = (*monster->mAbilityPerformer.mAbilities)[0].ability;
            ASSERT_NE(firebolt, nullptr);
            ASSERT_NE(firebolt->mAIHint, nullptr);
            EXPECT_FLOAT_EQ(firebolt->mAIHint->mPlayerDistance, 8.0f);
        }
    }
    EXPECT_EQ(walls, 20);
    EXPECT_EQ(lairs, 1);
    EXPECT_EQ(
        genres,
        (std::map<std::wstring, int>{
            {L"fire-caster", 1}, {L"pack-walker", 3}, {L"shambler", 1}, {L"walker", 1}, {L"warden", 1}}));
    auto* boids = dynamic_cast<CBoidChaserScheme*>(schemes->GetScheme(L"boid-chaser"));
    EXPECT_EQ(boids->GetFlock()->mMembers.size(), 3u);
    CPhysicalManager::GetSingleton()->KillAll(true);
}
