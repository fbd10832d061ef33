// Opening, drawing and saving large maps, each load measured against the
// floor (reading and parsing the same file) in the same run, so the ratios
// hold on any machine:
//   floor       read, parse and walk the file, split the tile codes
//   read        Map::CMap::LoadFromXml alone
//   load        CMapManager::LoadMap with GL and images warm, the map's
//               heap and peak resident memory beside it
//   frame       one editor frame with the map open, view 1000 x 700 pixels:
//               the map manager's view update, the quadtree's culling and
//               DrawAll into a render texture; still and panning; "gl" 0
//               stops every draw before the GL driver (the engine's CPU)
//   save        Map::CMap::SaveToFile
// Every load and save reports "x_floor", its median over the floor's median.
// Run from the repository root (it reads data/), with a display:
//   ./scripts/with-display.sh ./build/benchmarks/map_benchmarks
#include "BenchmarkMaps.h"
#include "CGame.h"
#include "CGameOptions.h"
#include "Logic/CLogic.h"
#include "Logic/CPhysicalManager.h"
#include "Map/CMap.h"
#include "Map/CMapManager.h"
#include "Map/CPhysicalQuadTree.h"
#include "Rendering/CDrawableManager.h"
#include "Utils/AtomicWriteFile.h"
#include "Utils/CSingletonCleaner.h"
#include "Utils/Diagnostics.h"
#include "resourcemanager/CResourceManager.h"

#include "BenchmarkEngine.h"
#include <SFML/Graphics/RenderTexture.hpp>
#include <SFML/Graphics/RenderWindow.hpp>

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <unistd.h>

namespace fs = std::filesystem;
using BenchmarkMaps::Median;
using Clock = std::chrono::steady_clock;

namespace
{
constexpr double kMegabyte = 1024.0 * 1024.0;
constexpr int kFloorRuns = 9;

fs::path gFolder;
std::string gSpritesMap;
std::string gObjectsMap;

double Seconds(Clock::time_point from, Clock::time_point to)
{
    return std::chrono::duration<double>(to - from).count();
}

// The floor of each file, measured once per run (median of several).
double FloorSeconds(const std::string& path)
{
    static std::map<std::string, double> floors;
    if (const auto known = floors.find(path); known != floors.end())
        return known->second;
    std::vector<double> runs;
    benchmark::DoNotOptimize(BenchmarkMaps::WalkFloor(path));
    for (int i = 0; i < kFloorRuns; ++i)
    {
        const Clock::time_point start = Clock::now();
        benchmark::DoNotOptimize(BenchmarkMaps::WalkFloor(path));
        runs.push_back(Seconds(start, Clock::now()));
    }
    return floors[path] = Median(runs);
}

void ReportAgainstFloor(benchmark::State& state, const std::vector<double>& runs, const std::string& path)
{
    const double median = Median(runs);
    state.counters["median_ms"] = median * 1000.0;
    state.counters["floor_ms"] = FloorSeconds(path) * 1000.0;
    state.counters["x_floor"] = median / FloorSeconds(path);
}

const std::string& MapOf(const benchmark::State& state)
{
    return state.range(0) ? gObjectsMap : gSpritesMap;
}

void BM_Floor(benchmark::State& state)
{
    const std::string& path = MapOf(state);
    for (auto _ : state)
        benchmark::DoNotOptimize(BenchmarkMaps::WalkFloor(path));
    state.counters["floor_ms"] = FloorSeconds(path) * 1000.0;
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                            static_cast<int64_t>(fs::file_size(path)));
}
BENCHMARK(BM_Floor)->ArgName("objects")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_ReadMap(benchmark::State& state)
{
    const std::string& path = MapOf(state);
    std::vector<double> runs;
    for (auto _ : state)
    {
        const Clock::time_point start = Clock::now();
        System::Resource::OwnedResource<Map::CMap> map(new Map::CMap());
        const bool loaded = map->LoadFromXml(path).Succeeded();
        const double seconds = Seconds(start, Clock::now());
        benchmark::DoNotOptimize(loaded);
        map.reset();
        state.SetIterationTime(seconds);
        runs.push_back(seconds);
    }
    ReportAgainstFloor(state, runs, path);
}
BENCHMARK(BM_ReadMap)->ArgName("objects")->Arg(0)->Arg(1)->UseManualTime()->Unit(benchmark::kMillisecond);

// As the editor lets go of the designer's map: held while its name goes, so
// it is dropped as it is let go (one that nobody held would stay with the
// resource manager for whoever took a plain pointer to it).
void UnloadCurrentMap(const std::string& path)
{
    const System::Resource::ResourceRef<Map::CMap> held(Map::CMapManager::GetSingleton()->GetCurrentMap());
    Map::CMapManager::GetSingleton()->UnloadMap();
    System::Resource::CResourceManager::GetSingleton()->UnloadResource(path);
}

// What opening a map costs once the images and templates it uses are
// loaded and the GL context is up, and what the open map holds.
void BM_LoadMap(benchmark::State& state)
{
    const std::string& path = MapOf(state);
    Map::CMapManager* manager = Map::CMapManager::GetSingleton();
    // Warm: images, templates and textures stay cached in the resource
    // manager when the map goes.
    manager->LoadMap(path, true, "");
    UnloadCurrentMap(path);

    std::vector<double> runs;
    std::vector<double> heap;
    std::vector<double> peak;
    for (auto _ : state)
    {
        const size_t heapBefore = ProcessMemory::HeapInUse();
        const size_t residentBefore = ProcessMemory::Resident();
        ProcessMemory::ResetPeak();
        const Clock::time_point start = Clock::now();
        const bool loaded = manager->LoadMap(path, true, "");
        const double seconds = Seconds(start, Clock::now());
        benchmark::DoNotOptimize(loaded);
        heap.push_back(static_cast<double>(ProcessMemory::HeapInUse()) - static_cast<double>(heapBefore));
        peak.push_back(static_cast<double>(ProcessMemory::PeakResident()) -
                       static_cast<double>(residentBefore));
        state.counters["physicals"] =
            static_cast<double>(CPhysicalManager::GetSingleton()->GetPhysicals().size());
        state.counters["scene_nodes"] = manager->GetQuadTree()->GetTotalCount();
        UnloadCurrentMap(path);
        state.SetIterationTime(seconds);
        runs.push_back(seconds);
    }
    ReportAgainstFloor(state, runs, path);
    state.counters["map_heap_MB"] = Median(heap) / kMegabyte;
    state.counters["peak_rss_MB"] = Median(peak) / kMegabyte;
}
BENCHMARK(BM_LoadMap)->ArgName("objects")->Arg(0)->Arg(1)->UseManualTime()->Unit(benchmark::kMillisecond);

// A target of the canvas's size that never becomes active: the library
// then leaves every draw before its first GL call, so a frame into it costs
// the engine's own work and nothing of the GL driver.
class DriverlessTarget : public sf::RenderTarget
{
public:
    explicit DriverlessTarget(sf::Vector2u size) : mSize(size) { initialize(); }
    sf::Vector2u getSize() const override { return mSize; }
    bool setActive(bool) override { return false; }

private:
    sf::Vector2u mSize;
};

// One frame of the editor's canvas with the map open: the map manager's
// step (refiling, culling the quadtree, the visible tiles) and drawing every
// layer into a texture of the canvas's size. Panning moves the view a few
// pixels each frame, so tiles and quadtree nodes come and go. With "gl" 0
// the frame goes into a target that stops every draw before the GL driver:
// the CPU the frame costs outside the driver.
void BM_EditorFrame(benchmark::State& state)
{
    const std::string& path = MapOf(state);
    const bool panning = state.range(1) != 0;
    const bool gl = state.range(2) != 0;
    const sf::Vector2u canvas(1000, 700);
    sf::RenderWindow window(sf::VideoMode(canvas.x, canvas.y), "map benchmark", sf::Style::None);
    CGame::GetSingleton()->mWindow = &window;
    sf::RenderTexture texture;
    DriverlessTarget driverless(canvas);
    sf::RenderTarget* target = &driverless;
    if (gl)
    {
        texture.create(canvas.x, canvas.y);
        target = &texture;
    }

    Map::CMapManager* manager = Map::CMapManager::GetSingleton();
    CDrawableManager* drawables = CDrawableManager::GetSingleton();
    manager->LoadMap(path, true, "");
    const float middle = BenchmarkMaps::kSide * 64.0f * 0.5f;
    sf::View view(sf::Vector2f(middle, middle), sf::Vector2f(canvas));
    float step = 0.0f;
    auto frame = [&]
    {
        if (panning)
        {
            // Across a tenth of the map and back.
            step = step >= 3200.0f ? 0.0f : step + 7.0f;
            view.setCenter(middle + step, middle + step * 0.5f);
        }
        window.setView(view);
        target->setView(view);
        manager->FrameStarted(0.0f);
        target->clear();
        drawables->DrawAll(target);
        if (gl)
            texture.display();
    };
    // The driver compiles its shaders and uploads the textures on the first
    // frames of a new context; the editor's frames are the steady ones.
    for (int i = 0; i < 20; ++i)
        frame();
    for (auto _ : state)
        frame();
    state.counters["drawn_scene_nodes"] = manager->GetQuadTree()->GetDrawnCount();
    UnloadCurrentMap(path);
    CGame::GetSingleton()->mWindow = nullptr;
}
BENCHMARK(BM_EditorFrame)
    ->ArgNames({"objects", "panning", "gl"})
    ->ArgsProduct({{0, 1}, {0, 1}, {0, 1}})
    ->Unit(benchmark::kMicrosecond);

void BM_SaveMap(benchmark::State& state)
{
    const std::string& path = MapOf(state);
    System::Resource::OwnedResource<Map::CMap> map(new Map::CMap());
    map->LoadFromXml(path);
    const std::string target = (gFolder / "saved.xml").string();
    std::vector<double> runs;
    for (auto _ : state)
    {
        const Clock::time_point start = Clock::now();
        const bool saved = map->SaveToFile(target);
        const double seconds = Seconds(start, Clock::now());
        benchmark::DoNotOptimize(saved);
        state.SetIterationTime(seconds);
        runs.push_back(seconds);
    }
    ReportAgainstFloor(state, runs, path);
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                            static_cast<int64_t>(fs::file_size(target)));
}
BENCHMARK(BM_SaveMap)->ArgName("objects")->Arg(0)->Arg(1)->UseManualTime()->Unit(benchmark::kMillisecond);
} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    BenchmarkEngine engine("map");
    gFolder = engine.Folder();
    gSpritesMap = (gFolder / "sprites.xml").string();
    gObjectsMap = (gFolder / "objects.xml").string();
    if (!BenchmarkEngine::WriteFile(gSpritesMap, BenchmarkMaps::BuildText(false)) ||
        !BenchmarkEngine::WriteFile(gObjectsMap, BenchmarkMaps::BuildText(true)))
        return 1;
    Diagnostics::Printf("map files: %s %ju bytes, %s %ju bytes\n", gSpritesMap.c_str(),
                        static_cast<uintmax_t>(fs::file_size(gSpritesMap)), gObjectsMap.c_str(),
                        static_cast<uintmax_t>(fs::file_size(gObjectsMap)));

    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
