// Opening, drawing and saving large maps, each load measured against the
// floor (reading and parsing the same file) in the same run, so the ratios
// hold on any machine:
//   floor       the file read, stamped and parsed as the map loader reads it
//               (XmlDocument, StampOfBytes), every element and attribute
//               visited and the tile codes split (BenchmarkMaps::WalkFloor)
//   read        Map::CMap::LoadFromXml alone, its pictures loaded
//   load        CMapManager::LoadMap with GL and images warm, the map's
//               heap and peak resident memory beside it
//   rereads     the heap in use as the map manager reads the map again and
//               again, its file changed on disk before each read
//   frame       one editor frame with the map open, view 1000 x 700 pixels:
//               the map manager's view update, the quadtree's culling and
//               DrawAll into a render texture; still and panning; "gl" 0
//               stops every draw before the GL driver (the engine's CPU)
//   save        Map::CMap::SaveToFile
// Every load and save reports "x_floor", the median of its runs each over
// a walk of the floor right after it in the same benchmark. Every measure
// comes after a run of its own that is not measured, on memory the process
// then holds: the same work whichever benchmarks ran before.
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
#include <fstream>
#include <malloc.h>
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

// One walk of the floor, timed.
double FloorRun(const std::string& path)
{
    const Clock::time_point start = Clock::now();
    benchmark::DoNotOptimize(BenchmarkMaps::WalkFloor(path));
    return Seconds(start, Clock::now());
}

// The floor of the file, measured now (median of several), after a walk of
// its own that brings in the memory the walk uses: nothing of an earlier
// measure is kept.
double FloorSeconds(const std::string& path)
{
    std::vector<double> runs;
    benchmark::DoNotOptimize(BenchmarkMaps::WalkFloor(path));
    for (int i = 0; i < kFloorRuns; ++i)
        runs.push_back(FloorRun(path));
    return Median(runs);
}

// The floor measured beside a benchmark's runs: one walk after each run, in
// the same state of the machine, each run set against the walk after it.
// Its first walk, not measured, brings in the memory the walks use, as each
// benchmark's own first run does for its runs.
class FloorBeside
{
public:
    explicit FloorBeside(const std::string& path) : mPath(path)
    {
        benchmark::DoNotOptimize(BenchmarkMaps::WalkFloor(path));
    }

    // A run of the benchmark, then a walk of the floor.
    void Add(double seconds)
    {
        const double floor = FloorRun(mPath);
        mRuns.push_back(seconds);
        mFloors.push_back(floor);
        mRatios.push_back(seconds / floor);
    }

    void Report(benchmark::State& state) const
    {
        state.counters["median_ms"] = Median(mRuns) * 1000.0;
        state.counters["floor_ms"] = Median(mFloors) * 1000.0;
        state.counters["x_floor"] = Median(mRatios);
    }

private:
    std::string mPath;
    std::vector<double> mRuns;
    std::vector<double> mFloors;
    std::vector<double> mRatios;
};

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
    // The first read loads the pictures of the tiles, which stay.
    {
        System::Resource::OwnedResource<Map::CMap> map(new Map::CMap());
        map->LoadFromXml(path);
    }
    FloorBeside floor(path);
    for (auto _ : state)
    {
        const Clock::time_point start = Clock::now();
        System::Resource::OwnedResource<Map::CMap> map(new Map::CMap());
        const bool loaded = map->LoadFromXml(path).Succeeded();
        const double seconds = Seconds(start, Clock::now());
        benchmark::DoNotOptimize(loaded);
        map.reset();
        state.SetIterationTime(seconds);
        floor.Add(seconds);
    }
    floor.Report(state);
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

    FloorBeside floor(path);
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
        floor.Add(seconds);
    }
    floor.Report(state);
    state.counters["map_heap_MB"] = Median(heap) / kMegabyte;
    state.counters["peak_rss_MB"] = Median(peak) / kMegabyte;
}
BENCHMARK(BM_LoadMap)->ArgName("objects")->Arg(0)->Arg(1)->UseManualTime()->Unit(benchmark::kMillisecond);

// Another program's write of the file, in place: the engine does not hear
// of it, and finds the file's version moved when it next asks for it.
bool WriteAsAnotherProgram(const std::string& path, const std::string& text)
{
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file << text;
    file.close();
    return static_cast<bool>(file);
}

// What the engine keeps as the designer's map is read again and again:
// another program changes its file (a byte more or less at its end, so its
// version moves), the map goes ("unload-map": the map in the canvas is not
// read again) and comes back by name ("load-map"). The heap in use before
// the first load, with the map loaded, and after the first and the eighth
// read again.
void BM_RereadMapMemory(benchmark::State& state)
{
    Map::CMapManager* manager = Map::CMapManager::GetSingleton();
    const std::string path = (gFolder / "reread.xml").string();
    const std::string text = BenchmarkMaps::BuildText(true);
    constexpr int kRereads = 8;
    if (!WriteAsAnotherProgram(path, text))
        state.SkipWithError("the map file cannot be written");
    for (auto _ : state)
    {
        const size_t before = ProcessMemory::HeapInUse();
        manager->LoadMap(path, Map::EObjectSpawn::All, "", L"load-map");
        state.counters["heap_before_MB"] = static_cast<double>(before) / kMegabyte;
        state.counters["heap_loaded_MB"] = static_cast<double>(ProcessMemory::HeapInUse()) / kMegabyte;
        int read = 1;
        for (; read <= kRereads && WriteAsAnotherProgram(path, read % 2 ? text + "\n" : text); ++read)
        {
            manager->UnloadMap(L"unload-map");
            manager->LoadMap(path, Map::EObjectSpawn::All, "", L"load-map");
            if (read == 1 || read == kRereads)
                state.counters["heap_reread" + std::to_string(read) + "_MB"] =
                    static_cast<double>(ProcessMemory::HeapInUse()) / kMegabyte;
        }
        UnloadCurrentMap(path);
        if (read <= kRereads)
        {
            state.SkipWithError("the map file cannot be written");
            break;
        }
    }
}
BENCHMARK(BM_RereadMapMemory)->Iterations(1)->Unit(benchmark::kMillisecond);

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
    map->SaveToFile(target);
    FloorBeside floor(path);
    for (auto _ : state)
    {
        const Clock::time_point start = Clock::now();
        const bool saved = map->SaveToFile(target);
        const double seconds = Seconds(start, Clock::now());
        benchmark::DoNotOptimize(saved);
        state.SetIterationTime(seconds);
        floor.Add(seconds);
    }
    floor.Report(state);
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                            static_cast<int64_t>(fs::file_size(target)));
}
BENCHMARK(BM_SaveMap)->ArgName("objects")->Arg(0)->Arg(1)->UseManualTime()->Unit(benchmark::kMillisecond);
} // namespace

int main(int argc, char** argv)
{
    // The allocator keeps what is freed for what is asked next, and serves
    // the files' buffers from its heap rather than from fresh mappings: a
    // measured run finds the memory it uses already in the process, as a
    // run of its own before it left it, whatever ran before it. Left to
    // itself, the allocator gives memory back by thresholds that earlier
    // benchmarks move, and on a virtual machine the pages it takes afresh
    // cost more than the parse.
    mallopt(M_MMAP_THRESHOLD, 32 * 1024 * 1024);
    mallopt(M_TRIM_THRESHOLD, 1024 * 1024 * 1024);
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
