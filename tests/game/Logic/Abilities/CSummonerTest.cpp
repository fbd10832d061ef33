#include "Logic/Abilities/CSummoner.h"

#include "Logic/Abilities/CSummonContainer.h"
#include "Logic/CActorTemplate.h"
#include "Logic/CEnemy.h"
#include "Utils/MathsFunc.h"
#include "game/Logic/Abilities/WorldTestSupport.h"
#include "support/FixtureData.h"
#include "support/RecordedDiagnostics.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace
{
class CSummonerTest : public LoadedWorldTest
{
protected:
    // A monster of radius 0.5, kept out of the fixture game so that its
    // palette stays as it is.
    const std::string mHalfTile = FixtureData::Install("summons/half-tile.xml");

    // A summoner loaded from a "summoner" element of that body.
    std::unique_ptr<CSummoner> Summoner(const std::string& body)
    {
        XmlDocument document(folder.Write("summoner" + std::to_string(++written) + ".xml",
                                          "<summoner>" + body + "</summoner>"),
                             "summoner");
        auto summoner = std::make_unique<CSummoner>();
        summoner->Load(document, document.GetRoot());
        return summoner;
    }

    std::unique_ptr<CSummoner> HalfTiles(int count, float minRadius)
    {
        return Summoner("<template value=\"" + mHalfTile + "\"/><count value=\"" + std::to_string(count) +
                        "\"/><min-radius value=\"" + std::to_string(minRadius) + "\"/><ttl value=\"30\"/>");
    }

    // The living actors of the template.
    std::vector<CActor*> Summons() const
    {
        std::vector<CActor*> found;
        for (CActor* actor : Living<CActor>())
            if (actor->mTemplate && actor->mTemplate->mFileName == mHalfTile)
                found.push_back(actor);
        return found;
    }

    int written = 0;
};
} // namespace

// Cells of 0.5 tiles, ring 1, next to a lone actor of radius 0.5: the
// centre cell lies in the actor; the edges (0.5 away) and corners (0.71
// away) are free with min radius 0, only the corners with 0.6.
TEST_F(CSummonerTest, FreeCellsOfTheFirstRing)
{
    CActor* actor = MakeActor({8.0f, 8.0f});
    std::vector<CPhysical*> nearby;
    Map::CMapManager::GetSingleton()->GetQuadTree()->FindInRadius(actor->mPosition, 1.0f,
                                                                  CSummoner::kBlockingMask, nearby);
    ASSERT_EQ(nearby, std::vector<CPhysical*>{actor});

    for (int k = 0; k < 9; ++k)
    {
        const sf::Vector2f cell = CSummoner::GridCell(k, 0.5f, 1.0f);
        EXPECT_FLOAT_EQ(cell.x, -0.5f + 0.5f * static_cast<float>(k % 3)) << k;
        EXPECT_FLOAT_EQ(cell.y, -0.5f + 0.5f * static_cast<float>(k / 3)) << k;
    }

    const std::pair<float, std::vector<bool>> cases[] = {
        {0.0f, {true, true, true, true, false, true, true, true, true}},
        {0.6f, {true, false, true, false, false, false, true, false, true}},
    };
    for (const auto& [minRadius, expected] : cases)
    {
        std::vector<bool> free;
        const int count = CSummoner::CountFreeSpots(actor->mPosition, nearby, 0.5f, 1.0f, minRadius, free);
        EXPECT_EQ(free, expected) << minRadius;
        EXPECT_EQ(count, static_cast<int>(std::count(expected.begin(), expected.end(), true))) << minRadius;
    }
}

// A count of 3 is met by the first ring: three summons in three distinct
// free cells, registered with the summoning actor with their ttl.
TEST_F(CSummonerTest, SummonsTakeDistinctFreeCells)
{
    CActor* actor = MakeActor({8.0f, 8.0f});
    std::unique_ptr<CSummoner> summoner = HalfTiles(3, 0.0f);
    ASSERT_NE(summoner->mTemplate, nullptr);
    EXPECT_EQ(summoner->Summon(actor, {}), 3);
    const std::vector<CActor*> summons = Summons();
    ASSERT_EQ(summons.size(), 3u);
    std::set<std::pair<float, float>> cells;
    for (CActor* summon : summons)
    {
        const sf::Vector2f offset = summon->mPosition - actor->mPosition;
        EXPECT_TRUE(std::fabs(offset.x) == 0.5f || offset.x == 0.0f) << offset.x;
        EXPECT_TRUE(std::fabs(offset.y) == 0.5f || offset.y == 0.0f) << offset.y;
        EXPECT_FALSE(offset.x == 0.0f && offset.y == 0.0f);
        EXPECT_TRUE(summon->mName.empty());
        EXPECT_NE(dynamic_cast<CEnemy*>(summon), nullptr);
        cells.insert({offset.x, offset.y});
    }
    EXPECT_EQ(cells.size(), 3u);
    const std::vector<SSummonRecord>& records = actor->mSummons.GetRecords();
    ASSERT_EQ(records.size(), 3u);
    for (const SSummonRecord& record : records)
    {
        EXPECT_EQ(record.summoner, summoner.get());
        EXPECT_EQ(record.ttl, 30.0f);
        EXPECT_TRUE(record.summon);
    }

    // Other seeds choose other cells, always free ones.
    std::set<std::set<std::pair<float, float>>> choices;
    for (uint32_t seed = 1; seed <= 6; ++seed)
    {
        CRand::GetSingleton()->Seed(seed);
        summoner->Summon(actor, {});
        CPhysicalManager::GetSingleton()->FrameStarted(0.0f);
        std::set<std::pair<float, float>> chosen;
        for (CActor* summon : Summons())
            chosen.insert({summon->mPosition.x - 8.0f, summon->mPosition.y - 8.0f});
        EXPECT_EQ(chosen.size(), 3u);
        EXPECT_EQ(chosen.count({0.0f, 0.0f}), 0u);
        choices.insert(chosen);
    }
    EXPECT_GT(choices.size(), 1u);
}

// Only the four corners of the widest ring lie 2.6 tiles out: ten wanted,
// four summoned, on the grid counted last (half a cell over).
TEST_F(CSummonerTest, TooFewCellsGiveAsManySummonsAsCells)
{
    CActor* actor = MakeActor({8.0f, 8.0f});
    std::unique_ptr<CSummoner> summoner = HalfTiles(10, 2.6f);
    EXPECT_EQ(summoner->Summon(actor, {}), 4);
    std::set<std::pair<float, float>> offsets;
    for (CActor* summon : Summons())
        offsets.insert({summon->mPosition.x - 8.25f, summon->mPosition.y - 8.25f});
    EXPECT_EQ(offsets, (std::set<std::pair<float, float>>{
                           {-2.0f, -2.0f}, {2.0f, -2.0f}, {-2.0f, 2.0f}, {2.0f, 2.0f}}));
    EXPECT_EQ(actor->mSummons.GetRecords().size(), 4u);

    // Beyond every ring nothing is tried and nothing summoned.
    std::unique_ptr<CSummoner> distant = HalfTiles(3, 4.5f);
    EXPECT_EQ(distant->Summon(actor, {}), 0);
    EXPECT_EQ(Summons().size(), 4u);
}

// One generation per summoner: summoning again kills the first group,
// another summoner's group stays; the summoning actor's end is its
// summons' end.
TEST_F(CSummonerTest, EachSummonerKeepsOneGenerationThatDiesWithTheActor)
{
    CActor* actor = MakeActor({8.0f, 8.0f});
    std::unique_ptr<CSummoner> first = HalfTiles(2, 0.0f);
    std::unique_ptr<CSummoner> second = HalfTiles(2, 0.0f);
    first->Summon(actor, {});
    const std::vector<CActor*> firstGroup = Summons();
    ASSERT_EQ(firstGroup.size(), 2u);
    Refile();

    second->Summon(actor, {});
    EXPECT_EQ(Summons().size(), 4u) << "two summoners keep both groups";
    Refile();

    first->Summon(actor, {});
    for (CActor* gone : firstGroup)
        EXPECT_TRUE(gone->mDead);
    CPhysicalManager::GetSingleton()->FrameStarted(0.0f);
    EXPECT_EQ(Summons().size(), 4u);
    EXPECT_EQ(actor->mSummons.GetRecords().size(), 4u);

    actor->mDead = true;
    CPhysicalManager::GetSingleton()->FrameStarted(0.0f);
    for (CActor* summon : Summons())
        EXPECT_TRUE(summon->mDead);
    CPhysicalManager::GetSingleton()->FrameStarted(0.0f);
    EXPECT_TRUE(Living<CActor>().empty());
}

// A summoner without a usable template (missing, not an actor, no size)
// summons nothing, says so, and leaves the container as it was.
TEST_F(CSummonerTest, ASummonerWithoutAUsableTemplateSummonsNothing)
{
    const std::string noSize = FixtureData::Install("summons/no-size.xml");
    CActor* actor = MakeActor({8.0f, 8.0f});
    std::unique_ptr<CSummoner> good = HalfTiles(3, 0.0f);
    ASSERT_EQ(good->Summon(actor, {}), 3);

    const std::pair<std::string, const char*> cases[] = {
        {"data/physicals/monsters/none.xml", "no actor template"},
        {"data/physicals/bullets/arrow.xml", "no actor template"},
        {noSize, "the template's largest radius is not above 0"},
    };
    for (const auto& [file, said] : cases)
    {
        SCOPED_TRACE(file);
        RecordedDiagnostics diagnostics;
        std::unique_ptr<CSummoner> broken =
            Summoner("<template value=\"" + file + "\"/><count value=\"3\"/><min-radius value=\"0\"/>");
        EXPECT_EQ(broken->Summon(actor, {}), 0);
        EXPECT_TRUE(diagnostics.Contains(std::string("warning: CSummoner::Summon: ") + said))
            << diagnostics.Text();
        EXPECT_EQ(actor->mSummons.GetRecords().size(), 3u);
        for (CActor* summon : Summons())
            EXPECT_FALSE(summon->mDead);
    }
    EXPECT_EQ(Summons().size(), 3u);
}

// A null summoner changes nothing, with the message.
TEST_F(CSummonerTest, RegisteringWithoutASummonerIsRefused)
{
    CActor* actor = MakeActor({8.0f, 8.0f});
    CActor* other = MakeActor({4.0f, 4.0f});
    RecordedDiagnostics diagnostics;
    actor->mSummons.RegisterSummoned({CSafePtrNode<CActor>(other)}, nullptr, 1.0f);
    EXPECT_TRUE(actor->mSummons.GetRecords().empty());
    EXPECT_TRUE(diagnostics.Contains("CSummonContainer::RegisterSummoned: summoner is NULL, aborting\n"));
    EXPECT_FALSE(other->mDead);
}

// The "summon" effect summons around the actor it runs on and registers
// the summons with it.
TEST_F(CSummonerTest, TheSummonEffectSummonsAroundItsTarget)
{
    CActor* actor = MakeActor({5.0f, 5.0f});
    const CEffectHandle* effect =
        LoadEffect("<effect type=\"summon\"><summoner><template value=\"" + mHalfTile +
                   "\"/><count value=\"2\"/><min-radius value=\"0\"/></summoner></effect>");
    effect->ApplyToPhysical(actor);
    const std::vector<CActor*> summons = Summons();
    ASSERT_EQ(summons.size(), 2u);
    for (CActor* summon : summons)
        EXPECT_LE(VectorLength(summon->mPosition - actor->mPosition), 1.0f);
    EXPECT_EQ(actor->mSummons.GetRecords().size(), 2u);
    EXPECT_EQ(actor->mSummons.GetRecords()[0].ttl, 10000.0f);
}

// Walkers of the fixture game summoned on its walled map, as the game shows
// them: each one paints its place in the window.
TEST_F(CSummonerTest, SummonedWalkersAreDrawn)
{
    GameWindow window(640, 640);
    ShowWalledMap();
    CActor* caster = MakeActor({6.0f, 7.0f}, PHYSICAL_PLAYER, 0.5f, 0);
    std::unique_ptr<CSummoner> summoner =
        Summoner("<template value=\"data/physicals/monsters/walker.xml\"/><count value=\"3\"/><min-radius "
                 "value=\"0\"/>");
    const sf::Image before = Frame(window);
    ASSERT_EQ(summoner->Summon(caster, {}), 3);
    const sf::Image after = Frame(window);
    for (const SSummonRecord& record : caster->mSummons.GetRecords())
    {
        ASSERT_TRUE(record.summon);
        EXPECT_EQ(record.summon->mGenre, L"walker");
        EXPECT_GT(ChangedPixels(before, after, record.summon->mPosition * 64.0f, 16), 0)
            << record.summon->mPosition.x << ", " << record.summon->mPosition.y;
    }
}

// A template of a tiny radius would make a grid of millions of cells: the
// summoner's file is named at loading, and the summons stand on cells of the
// smallest size.
TEST_F(CSummonerTest, ATinyRadiusIsSaidAndTheCellsKeepTheirSmallestSize)
{
    const std::string tiny = folder.Write(
        "tiny.xml",
        "<root type=\"enemy\"><radius min=\"0.000001\" max=\"0.000001\"/><maxhp min=\"10\" max=\"10\"/>"
        "<anim type=\"default\" name=\"walker-idle\"/></root>");
    CActor* actor = MakeActor({8.0f, 8.0f});
    RecordedDiagnostics diagnostics;
    std::unique_ptr<CSummoner> summoner =
        Summoner("<template value=\"" + tiny + "\"/><count value=\"3\"/><min-radius value=\"0.6\"/>");
    EXPECT_THAT(diagnostics.Text(),
                testing::HasSubstr("warning: CSummoner::Load: " + folder / "summoner" +
                                   std::to_string(written) + ".xml: the largest radius of " + tiny +
                                   " is 1e-06, below 0.05; summons are "
                                   "placed on cells of 0.05\n"));
    EXPECT_EQ(summoner->Summon(actor, {}), 3);
    ASSERT_EQ(actor->mSummons.GetRecords().size(), 3u);
    for (const SSummonRecord& record : actor->mSummons.GetRecords())
        // The second grid lies half a cell over.
        EXPECT_GE(VectorLength(record.summon->mPosition - actor->mPosition), 0.55f);
}
