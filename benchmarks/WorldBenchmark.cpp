// The moving world: one physics step (every physical's update and the
// collision sweep, with the quadtree refiled as each frame does) and the
// walkability grid's build.
//   step        StepPhysics on a 256 x 256 map with 1,000 walls and N moving
//               circles spread over it ("crowded" 0), or all N in one leaf
//               of the quadtree ("crowded" 1); reports microseconds per
//               sweep and physicals swept per second; the crowd of 10,000
//               always steps 20 times
//   sweep       the same step with the indexed sweep or the one over every
//               entry ("every" 1), for their ratio in one run
//   walkability CWalkabilityGrid::Resize on the map benchmark's 512 x 512
//               map with its 20,000 walls: milliseconds per build, regions,
//               the peak resident memory the build adds and the heap the
//               built grid holds
//   in_game     what a game on that map holds once it runs: the grid its
//               first step builds and the quick chaser's four path fields
//               flooded round two players, in megabytes
// Positions and velocities come from a fixed generator, so every run steps
// the same world. Run from the repository root, with a display:
//   ./scripts/with-display.sh ./build/benchmarks/world_benchmarks
#include "BenchmarkMaps.h"
#include "CGameOptions.h"
#include "Logic/AI/CQuickChaserScheme.h"
#include "Logic/CCollisionResolver.h"
#include "Logic/CLogic.h"
#include "Logic/CPhysical.h"
#include "Logic/CPhysicalManager.h"
#include "Logic/CPlayer.h"
#include "Logic/CPlayerManager.h"
#include "Logic/PhysicalCategory.h"
#include "Map/CMapManager.h"
#include "Map/CPhysicalQuadTree.h"
#include "Map/SearchTools/CWalkabilityGrid.h"
#include "Utils/AtomicWriteFile.h"
#include "Utils/CSingletonCleaner.h"
#include "Utils/Diagnostics.h"
#include "resourcemanager/CResourceManager.h"

#include "BenchmarkEngine.h"
#include "FixedRandom.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

namespace
{
constexpr int kWorldSide = 256;
constexpr int kWalls = 1000;
constexpr float kStep = 0.025f;
// A leaf of the quadtree is an eighth of the map each way.
constexpr float kLeafSide = kWorldSide / 8.0f;
constexpr double kMegabyte = 1024.0 * 1024.0;

fs::path gFolder;
std::string gWorldMap;
std::string gObjectsMap;

CPhysical* AddBody(uint32_t category, const sf::Vector2f& position)
{
    CPhysical* physical = CPhysicalManager::GetSingleton()->Create<CPhysical>(L"");
    physical->mCategory = category;
    physical->mHasDisplayable = false;
    physical->SetPosition(position, true);
    return physical;
}

// The world of one step benchmark: walls spread over the map, circles
// spread likewise or packed into the leaf at the map's top left.
void BuildWorld(int circles, bool crowded)
{
    Map::CMapManager::GetSingleton()->LoadMap(gWorldMap, true, "");
    FixedRandom random;
    for (int i = 0; i < kWalls; ++i)
    {
        CPhysical* wall = AddBody(
            PHYSICAL_WALL, {random.Range(1.0f, kWorldSide - 1.0f), random.Range(1.0f, kWorldSide - 1.0f)});
        wall->SetBox(sf::Vector2f(1.0f, 1.0f));
    }
    const float reach = crowded ? kLeafSide : static_cast<float>(kWorldSide);
    for (int i = 0; i < circles; ++i)
    {
        CPhysical* circle =
            AddBody(PHYSICAL_MONSTER, {random.Range(0.5f, reach - 0.5f), random.Range(0.5f, reach - 0.5f)});
        circle->SetRadius(0.4f);
        circle->mVelocity = sf::Vector2f(random.Range(-3.0f, 3.0f), random.Range(-3.0f, 3.0f));
    }
    Map::CMapManager::GetSingleton()->GetQuadTree()->Refile();
    // The walkability grid is built once, at a game's first step; the step
    // rows time the steps after it (the grid's build has its own row).
    Map::CMapManager::GetSingleton()->GetWalkabilityGrid();
}

void BM_StepPhysics(benchmark::State& state)
{
    const int circles = static_cast<int>(state.range(0));
    const bool crowded = state.range(1) != 0;
    BuildWorld(circles, crowded);
    CLogic* logic = CLogic::GetSingleton();
    CPhysicalQuadTree* tree = Map::CMapManager::GetSingleton()->GetQuadTree();
    const Clock::time_point start = Clock::now();
    for (auto _ : state)
    {
        logic->StepPhysics(kStep);
        tree->Refile();
    }
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    const double sweeps = static_cast<double>(state.iterations());
    state.counters["us_per_sweep"] = seconds / sweeps * 1e6;
    state.counters["physicals_per_s"] =
        benchmark::Counter(sweeps * static_cast<double>(circles + kWalls), benchmark::Counter::kIsRate);
    Map::CMapManager::GetSingleton()->UnloadMap();
}
BENCHMARK(BM_StepPhysics)
    ->ArgNames({"circles", "crowded"})
    ->Args({1000, 0})
    ->Args({10000, 0})
    ->Args({1000, 1})
    ->Unit(benchmark::kMicrosecond);
// The big crowd spreads as it steps, and its first steps cost the most: a
// fixed count of steps, so that runs compare the same world.
BENCHMARK(BM_StepPhysics)
    ->ArgNames({"circles", "crowded"})
    ->Args({10000, 1})
    ->Unit(benchmark::kMicrosecond)
    ->Iterations(20);

// The same step with either sweep, in one run: the indexed sweep against
// the one over every entry of a node and its ancestors ("every" 1), which
// meet the same contacts in the same order.
void BM_StepPhysicsSweep(benchmark::State& state)
{
    const int circles = static_cast<int>(state.range(0));
    const bool crowded = state.range(1) != 0;
    const CCollisionResolver::SweepMode mode = state.range(2) != 0 ? CCollisionResolver::SweepMode::EveryEntry
                                                                   : CCollisionResolver::SweepMode::Indexed;
    BuildWorld(circles, crowded);
    CPhysicalManager* physicals = CPhysicalManager::GetSingleton();
    CPhysicalQuadTree* tree = Map::CMapManager::GetSingleton()->GetQuadTree();
    const Clock::time_point start = Clock::now();
    for (auto _ : state)
    {
        const std::vector<CPhysical*>& all = physicals->GetPhysicals();
        physicals->BeginWorldStep();
        for (size_t i = 0; i < all.size(); ++i)
            if (!all[i]->mDead)
                all[i]->Update(kStep);
        tree->Refile();
        CCollisionResolver::ResolveCollisions(*tree, mode);
        physicals->EndWorldStep();
        tree->Refile();
    }
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    state.counters["us_per_sweep"] = seconds / static_cast<double>(state.iterations()) * 1e6;
    Map::CMapManager::GetSingleton()->UnloadMap();
}
BENCHMARK(BM_StepPhysicsSweep)
    ->ArgNames({"circles", "crowded", "every"})
    ->Args({1000, 0, 0})
    ->Args({1000, 0, 1})
    ->Args({10000, 0, 0})
    ->Args({10000, 0, 1})
    ->Args({1000, 1, 0})
    ->Args({1000, 1, 1})
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_StepPhysicsSweep)
    ->ArgNames({"circles", "crowded", "every"})
    ->Args({10000, 1, 0})
    ->Args({10000, 1, 1})
    ->Unit(benchmark::kMicrosecond)
    ->Iterations(20);

void BM_WalkabilityResize(benchmark::State& state)
{
    Map::CMapManager* maps = Map::CMapManager::GetSingleton();
    maps->LoadMap(gObjectsMap, true, "");
    CWalkabilityGrid* grid = maps->GetWalkabilityGrid();
    const int side = BenchmarkMaps::kSide * Map::CMapManager::kCellsPerTile;
    std::vector<double> runs;
    std::vector<double> peak;
    std::vector<double> held;
    for (auto _ : state)
    {
        // The grid of the load goes first, so each build starts from none.
        state.PauseTiming();
        grid->Resize(0, 0);
        const size_t heapBefore = ProcessMemory::HeapInUse();
        const size_t residentBefore = ProcessMemory::Resident();
        ProcessMemory::ResetPeak();
        state.ResumeTiming();
        const Clock::time_point start = Clock::now();
        grid->Resize(side, side);
        runs.push_back(std::chrono::duration<double>(Clock::now() - start).count());
        state.PauseTiming();
        peak.push_back(static_cast<double>(ProcessMemory::PeakResident()) -
                       static_cast<double>(residentBefore));
        held.push_back(static_cast<double>(ProcessMemory::HeapInUse()) - static_cast<double>(heapBefore));
        state.ResumeTiming();
    }
    state.counters["median_ms"] = BenchmarkMaps::Median(runs) * 1000.0;
    state.counters["regions"] = static_cast<double>(grid->GetRegions().size());
    state.counters["peak_rss_MB"] = BenchmarkMaps::Median(peak) / kMegabyte;
    // What the grid keeps for as long as a game runs on the map.
    state.counters["held_MB"] = BenchmarkMaps::Median(held) / kMegabyte;
    maps->UnloadMap();
}
BENCHMARK(BM_WalkabilityResize)->Unit(benchmark::kMillisecond);

void BM_WalkabilityInGame(benchmark::State& state)
{
    Map::CMapManager* maps = Map::CMapManager::GetSingleton();
    std::vector<double> grid;
    std::vector<double> fields;
    for (auto _ : state)
    {
        state.PauseTiming();
        // The chaser comes before the map, as at a game's start: its fields
        // stay empty until the map's grid exists.
        auto chaser = std::make_unique<CQuickChaserScheme>();
        maps->LoadMap(gObjectsMap, true, "");
        const float middle = BenchmarkMaps::kSide * 0.5f;
        BenchmarkEngine::AddPlayer(0, {middle, middle});
        BenchmarkEngine::AddPlayer(1, {middle + 20.0f, middle - 15.0f});
        const size_t heapBefore = ProcessMemory::HeapInUse();
        state.ResumeTiming();
        maps->GetWalkabilityGrid();
        const size_t heapGrid = ProcessMemory::HeapInUse();
        for (const auto& field : chaser->mFields)
            field->Rebuild();
        state.PauseTiming();
        grid.push_back(static_cast<double>(heapGrid) - static_cast<double>(heapBefore));
        fields.push_back(static_cast<double>(ProcessMemory::HeapInUse()) - static_cast<double>(heapGrid));
        chaser.reset();
        CPhysicalManager::GetSingleton()->KillAll(true);
        maps->UnloadMap();
        state.ResumeTiming();
    }
    state.counters["grid_MB"] = BenchmarkMaps::Median(grid) / kMegabyte;
    state.counters["fields_MB"] = BenchmarkMaps::Median(fields) / kMegabyte;
    state.counters["held_MB"] = (BenchmarkMaps::Median(grid) + BenchmarkMaps::Median(fields)) / kMegabyte;
}
BENCHMARK(BM_WalkabilityInGame)->Iterations(3)->Unit(benchmark::kMillisecond);
} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    BenchmarkEngine engine("world");
    gFolder = engine.Folder();
    gWorldMap = (gFolder / "world.xml").string();
    gObjectsMap = (gFolder / "objects.xml").string();
    if (!Map::CMapManager::BuildEmptyMapXml(kWorldSide, kWorldSide, gWorldMap) ||
        !BenchmarkEngine::WriteFile(gObjectsMap, BenchmarkMaps::BuildText(true)))
        return 1;

    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
