// The monster AI's costs.
//   field_rebuild   the four path fields of the quick chaser (towards two
//                   players, two clearances, range 10) flooded anew on a
//                   128 x 128 tile map (512 x 512 cells) with 20 % walls;
//                   reports milliseconds per rebuild of all four
//   field_step      500 step queries from monsters within 10 tiles of the
//                   player; reports nanoseconds per query
//   boid_frame/N    one frame of a flock of N boid chasers round a player:
//                   the flock step, then every member's controller
//   ai_frame        one AI frame of 500 monsters, melee chasers and ranged
//                   casters in turn, with two players on a 64 x 64 map
// Positions come from a fixed generator, so every run measures the same
// world. Run from the repository root, with a display:
//   ./scripts/with-display.sh ./build/benchmarks/ai_benchmarks
#include "Logic/AI/CAISchemeManager.h"
#include "Logic/AI/CActorAI.h"
#include "Logic/AI/CQuickChaserScheme.h"
#include "Logic/AI/CShortestPaths.h"
#include "Logic/CEnemy.h"
#include "Logic/CPhysicalManager.h"
#include "Logic/CPlayer.h"
#include "Logic/CPlayerManager.h"
#include "Logic/PhysicalCategory.h"
#include "Logic/Stats/EAspect.h"
#include "Map/CMapManager.h"
#include "Map/CPhysicalQuadTree.h"

#include "BenchmarkEngine.h"
#include "FixedRandom.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

namespace
{
// Tiles along each side of the walled map. The path fields divide a tile into 4 x 4 cells, so 128
// tiles give 512 cells a side, and the cell read in BM_FieldRebuild follows from this number.
constexpr int kWalledSide = 128;
constexpr int kOpenSide = 64;
// Seconds of game time handed to each AI frame, which makes 40 frames to a second.
constexpr float kStep = 0.025f;

// Paths of the map files, not their text. main fills both before any benchmark runs, because the
// benchmarks pass them straight to LoadMap.
std::string gWalledMap;
std::string gOpenMap;

// The map of that side with walls on a fifth of its tiles, none near the
// two players' corners of the middle.
std::string WalledMapText(const std::string& wall)
{
    std::ostringstream out;
    out << "<map>\n<version>3</version>\n<width>" << kWalledSide << "</width>\n<height>" << kWalledSide
        << "</height>\n<tiletype code=\"aa\" image=\"data/maps/themes/test/rgrass.png\"/>\n<tiles>";
    // One code per tile, 128 * 128 = 16384 in all. The walls below also use the code aa, but they
    // look it up among the objtype elements, not the tiletype ones.
    for (int i = 0; i < kWalledSide * kWalledSide; ++i)
        out << "aa ";
    out << "</tiles>\n<objtype code=\"aa\" file=\"" << wall << "\"/>\n";
    // The generator starts afresh here, and the loop draws one number for every tile, even where
    // no wall may stand. The layout elsewhere therefore doesn't depend on which tiles are kept
    // free. Those are the 3 x 3 blocks around tiles (64, 64) and (70, 60), that is x 63 to 65 with
    // y 63 to 65, and x 69 to 71 with y 59 to 61. The players stand at the centres of these
    // blocks, at (64.5, 64.5) and (70.5, 60.5), so their positions and these exclusions must
    // change together.
    FixedRandom random;
    for (int y = 0; y < kWalledSide; ++y)
        for (int x = 0; x < kWalledSide; ++x)
            if (random.Next() < 0.2f && (std::abs(x - 64) > 1 || std::abs(y - 64) > 1) &&
                (std::abs(x - 70) > 1 || std::abs(y - 60) > 1))
                out << "<obj code=\"aa\" x=\"" << x + 0.5f << "\" y=\"" << y + 0.5f << "\"/>\n";
    out << "</map>\n";
    return out.str();
}

// Makes a monster without a picture at the given place and puts it under the named AI scheme.
// Callers keep the pointer only for the length of their run and never delete it; Finish removes
// the monster through the physical manager.
CEnemy* AddMonster(const sf::Vector2f& at, const wchar_t* scheme)
{
    CEnemy* monster = CPhysicalManager::GetSingleton()->Create<CEnemy>(L"");
    monster->mCategory = PHYSICAL_MONSTER;
    monster->mHasDisplayable = false;
    monster->SetRadius(0.35f);
    monster->SetPosition(at, true);
    // The radius goes into the base stats, while speed and turn speed go straight into the current
    // ones.
    monster->mStats.mBase.Set(aRadius, 0.6f);
    monster->mStats.mCurrent.Set(aSpeed, 2.0f);
    monster->mStats.mCurrent.Set(aTurnSpeed, 180.0f);
    CActorAI::SetScheme(monster->GetAI(), CAISchemeManager::GetSingleton()->GetScheme(scheme), 1.0f);
    return monster;
}

// Ends a benchmark by emptying the world, so that the next one doesn't meet leftover players or
// monsters. The objects go first, while the map they stand on is still loaded.
void Finish()
{
    CPhysicalManager::GetSingleton()->KillAll(true);
    Map::CMapManager::GetSingleton()->UnloadMap();
}

// Builds the four fields without flooding them; a caller must call Rebuild before asking for
// steps. The order is player0 with clearance 0.99, player0 with 1.99, then the same two for
// player1, so index 0 is the narrow field towards player 0. The names must match those
// BenchmarkEngine::AddPlayer gives.
std::vector<std::unique_ptr<CShortestPaths>> Fields()
{
    std::vector<std::unique_ptr<CShortestPaths>> fields;
    for (const wchar_t* name : {L"player0", L"player1"})
        for (const float clearance : {0.99f, 1.99f})
        {
            auto field = std::make_unique<CShortestPaths>();
            field->mName = name;
            field->mRange = 10.0f;
            field->mClearance = clearance;
            fields.push_back(std::move(field));
        }
    return fields;
}

// The library may call a benchmark function several times while it settles on an iteration count.
// Each call therefore loads the map and adds the players itself, and clears everything away at the
// end.
void BM_FieldRebuild(benchmark::State& state)
{
    Map::CMapManager::GetSingleton()->LoadMap(gWalledMap, true, "");
    BenchmarkEngine::AddPlayer(0, {64.5f, 64.5f});
    BenchmarkEngine::AddPlayer(1, {70.5f, 60.5f});
    std::vector<std::unique_ptr<CShortestPaths>> fields = Fields();
    double seconds = 0.0;
    for (auto _ : state)
    {
        // The function's own clock covers only the four rebuilds. The read below stays outside it.
        const Clock::time_point start = Clock::now();
        for (const auto& field : fields)
            field->Rebuild();
        seconds += std::chrono::duration<double>(Clock::now() - start).count();
        // Reads a cell from the middle of the grid (tile 64 * 4 cells = 256) so that the flooding
        // has a visible use.
        benchmark::DoNotOptimize(fields[0]->GetCell(256, 256));
    }
    state.counters["ms_per_rebuild_of_four"] = seconds / static_cast<double>(state.iterations()) * 1e3;
    // The fields go before the players they lead to and the map they were flooded on.
    fields.clear();
    Finish();
}
BENCHMARK(BM_FieldRebuild)->Unit(benchmark::kMillisecond);

void BM_FieldStep(benchmark::State& state)
{
    Map::CMapManager::GetSingleton()->LoadMap(gWalledMap, true, "");
    BenchmarkEngine::AddPlayer(0, {64.5f, 64.5f});
    std::vector<std::unique_ptr<CShortestPaths>> fields = Fields();
    // Only the first field is flooded, once and before the timing, since every query below goes to
    // it. The other three stay unbuilt, and player 1 isn't in this world.
    fields[0]->Rebuild();
    FixedRandom random;
    std::vector<CEnemy*> monsters;
    // The square reaches 8.5 tiles to each side of the player, so its corners lie about 12 tiles
    // away, beyond the field's range of 10. The monsters' AI is never updated here, so each pass
    // asks from the same places.
    for (int i = 0; i < 500; ++i)
        monsters.push_back(AddMonster({random.Range(56.0f, 73.0f), random.Range(56.0f, 73.0f)}, L"none"));
    double seconds = 0.0;
    // Counts the queries that found a step over all iterations, and gives each GetStep result a
    // use.
    int found = 0;
    for (auto _ : state)
    {
        sf::Vector2f point;
        const Clock::time_point start = Clock::now();
        for (CEnemy* monster : monsters)
            found += fields[0]->GetStep(monster->GetAI()->mOrders, point) ? 1 : 0;
        seconds += std::chrono::duration<double>(Clock::now() - start).count();
        benchmark::DoNotOptimize(point);
    }
    // Each iteration makes 500 queries: 0.001 seconds over 10 iterations is 0.0001 per pass, or
    // 200 ns per query.
    state.counters["ns_per_query"] = seconds / static_cast<double>(state.iterations()) / 500.0 * 1e9;
    // A fraction from 0 to 1. With 10 iterations and 4500 steps found it is 4500 / 10 / 500 = 0.9.
    state.counters["share_with_step"] =
        static_cast<double>(found) / static_cast<double>(state.iterations()) / 500.0;
    fields.clear();
    Finish();
}
BENCHMARK(BM_FieldStep)->Unit(benchmark::kMicrosecond);

void BM_BoidFrame(benchmark::State& state)
{
    Map::CMapManager::GetSingleton()->LoadMap(gOpenMap, true, "");
    BenchmarkEngine::AddPlayer(0, {32.0f, 32.0f});
    const int count = static_cast<int>(state.range(0));
    // About one member per square tile round the player.
    const float half = 0.5f * std::sqrt(static_cast<float>(count));
    // With 200 members, half is about 7.07, so the square is 14.14 tiles wide and has an area of
    // 200. Its centre lies at (32, 40), 8 tiles from the player: 50 members start clear of the
    // player, while the square of 500 reaches over them.
    FixedRandom random;
    std::vector<CEnemy*> members;
    for (int i = 0; i < count; ++i)
        members.push_back(
            AddMonster({random.Range(32.0f - half, 32.0f + half), random.Range(40.0f - half, 40.0f + half)},
                       L"boid-chaser"));
    // Comes after the last monster is placed and before the first frame, so that the tree is
    // brought up to date with the whole flock.
    Map::CMapManager::GetSingleton()->GetQuadTree()->Refile();
    CAISchemeManager* schemes = CAISchemeManager::GetSingleton();
    double seconds = 0.0;
    for (auto _ : state)
    {
        const Clock::time_point start = Clock::now();
        // The schemes' shared work for the frame comes before the members' own updates, which rely
        // on it. No physics step runs in this loop.
        schemes->FrameStarted(kStep);
        for (CEnemy* member : members)
            member->GetAI()->Update(kStep);
        seconds += std::chrono::duration<double>(Clock::now() - start).count();
    }
    state.counters["us_per_frame"] = seconds / static_cast<double>(state.iterations()) * 1e6;
    Finish();
}
BENCHMARK(BM_BoidFrame)->Arg(50)->Arg(200)->Arg(500)->Unit(benchmark::kMicrosecond);

void BM_AIFrame(benchmark::State& state)
{
    Map::CMapManager::GetSingleton()->LoadMap(gOpenMap, true, "");
    BenchmarkEngine::AddPlayer(0, {24.0f, 32.0f});
    BenchmarkEngine::AddPlayer(1, {40.0f, 32.0f});
    FixedRandom random;
    std::vector<CEnemy*> monsters;
    // Even numbers become melee chasers and odd ones ranged casters, 250 of each, all at least one
    // tile from the map's edge.
    for (int i = 0; i < 500; ++i)
        monsters.push_back(
            AddMonster({random.Range(1.0f, kOpenSide - 1.0f), random.Range(1.0f, kOpenSide - 1.0f)},
                       i % 2 ? L"ranged-caster" : L"melee-chaser"));
    Map::CMapManager::GetSingleton()->GetQuadTree()->Refile();
    CAISchemeManager* schemes = CAISchemeManager::GetSingleton();
    // The fields belong to the scheme itself, not to this benchmark. They are flooded here, ahead
    // of the clock, so that the first measured frame starts with built fields.
    auto* quick = dynamic_cast<CQuickChaserScheme*>(schemes->GetScheme(L"quickchaser"));
    for (const auto& field : quick->mFields)
        field->Rebuild();
    double seconds = 0.0;
    for (auto _ : state)
    {
        const Clock::time_point start = Clock::now();
        schemes->FrameStarted(kStep);
        for (CEnemy* monster : monsters)
            monster->GetAI()->Update(kStep);
        seconds += std::chrono::duration<double>(Clock::now() - start).count();
    }
    state.counters["us_per_frame"] = seconds / static_cast<double>(state.iterations()) * 1e6;
    Finish();
}
BENCHMARK(BM_AIFrame)->Unit(benchmark::kMicrosecond);
} // namespace

// The engine must exist before the files are written, as its constructor makes their folder, and
// must outlive the runs, as its destructor removes that folder. The wall file's path is written
// into the walled map. The first write that fails ends the program with 1 before anything is
// measured.
int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    BenchmarkEngine engine("ai");
    const fs::path folder = engine.Folder();
    const std::string wall = (folder / "wall.xml").string();
    gWalledMap = (folder / "walled.xml").string();
    gOpenMap = (folder / "open.xml").string();
    if (!BenchmarkEngine::WriteFile(wall, "<root type=\"wall\">\n\t<size x=\"1\" y=\"1\" />\n</root>\n") ||
        !BenchmarkEngine::WriteFile(gWalledMap, WalledMapText(wall)) ||
        !Map::CMapManager::BuildEmptyMapXml(kOpenSide, kOpenSide, gOpenMap))
        return 1;

    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
