// Reading, loading and saving a large map: 512 x 512 tiles, 20,000 objects
// and 20,000 sprites, generated once into a temporary folder.
#include "CGameOptions.h"
#include "Logic/CLogic.h"
#include "Logic/CPhysicalManager.h"
#include "Map/CMap.h"
#include "Map/CMapManager.h"
#include "Map/CPhysicalQuadTree.h"
#include "Utils/CSingletonCleaner.h"
#include "resourcemanager/CResourceManager.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <unistd.h>

namespace fs = std::filesystem;

namespace
{
constexpr int kSide = 512;
constexpr int kObjects = 20000;
constexpr int kSprites = 20000;

fs::path gFolder;
std::string gMapPath;

// A small deterministic generator, so every run measures the same map.
class Lcg
{
public:
    uint32_t Next()
    {
        mState = mState * 1664525u + 1013904223u;
        return mState >> 8;
    }
    float Coordinate() { return static_cast<float>(Next() % (kSide * 100)) / 100.0f; }

private:
    uint32_t mState = 12345u;
};

void WriteLargeMap(const std::string& path)
{
    const char* const images[] = {"rgrass", "dirt", "stone", "water"};
    const char* const codes[] = {"aa", "ba", "ca", "da", "ea"};
    const char* const doodahs[] = {"bush", "flower", "rock", "tree"};
    Lcg random;
    std::ofstream out(path);
    out << "<map>\n\t<version>3</version>\n\t<width>" << kSide << "</width>\n\t<height>" << kSide
        << "</height>\n";
    for (int i = 0; i < 4; ++i)
        out << "\t<tiletype code=\"" << codes[i] << "\" image=\"data/maps/themes/test/" << images[i]
            << ".png\"/>\n";
    out << "\t<tiletype code=\"ea\" image=\"data/maps/themes/test/tileset.png\" index=\"2\"/>\n";
    out << "\t<tiles>";
    for (int i = 0; i < kSide * kSide; ++i)
    {
        if (i % kSide == 0)
            out << "\n\t\t";
        out << codes[random.Next() % 5] << ' ';
    }
    out << "\n\t</tiles>\n";
    out << "\t<objtype code=\"aa\" file=\"data/physicals/walls/wall.xml\"/>\n";
    out << "\t<objtype code=\"ba\" file=\"data/physicals/invisible-wall.xml\"/>\n";
    for (int i = 0; i < kObjects; ++i)
    {
        out << "\t<obj code=\"" << (i % 10 == 0 ? "ba" : "aa") << "\" x=\"" << random.Coordinate()
            << "\" y=\"" << random.Coordinate() << "\"";
        if (i % 4 == 0)
            out << " rot=\"" << (random.Next() % 360) << "\"";
        out << "/>\n";
    }
    for (int i = 0; i < 50; ++i)
        out << "\t<region name=\"region" << i << "\" x=\"" << random.Coordinate() << "\" y=\""
            << random.Coordinate() << "\" rot=\"0\" scale=\"2\">\n\t</region>\n";
    for (int i = 0; i < kSprites; ++i)
        out << "\t<sprite file=\"data/maps/doodahs/" << doodahs[random.Next() % 4] << ".png\" x=\""
            << random.Coordinate() << "\" y=\"" << random.Coordinate() << "\" z=\""
            << (i % 3 == 0 ? "foreground" : "background") << "\" scale=\"1\" rot=\"" << (random.Next() % 360)
            << "\"/>\n";
    out << "</map>";
}

void BM_ReadMap(benchmark::State& state)
{
    for (auto _ : state)
    {
        auto map = std::make_unique<Map::CMap>();
        const bool loaded = map->LoadFromXml(gMapPath).Succeeded();
        benchmark::DoNotOptimize(loaded);
        state.PauseTiming();
        map.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_ReadMap)->Unit(benchmark::kMillisecond);

// What opening a map in the editor costs: reading it and spawning its world.
void BM_LoadAndSpawnMap(benchmark::State& state)
{
    Map::CMapManager* manager = Map::CMapManager::GetSingleton();
    for (auto _ : state)
    {
        const bool loaded = manager->LoadMap(gMapPath, true, "");
        benchmark::DoNotOptimize(loaded);
        state.PauseTiming();
        state.counters["physicals"] =
            static_cast<double>(CPhysicalManager::GetSingleton()->GetPhysicals().size());
        state.counters["scene nodes"] = manager->GetQuadTree()->GetTotalCount();
        manager->UnloadMap();
        System::Resource::CResourceManager::GetSingleton()->UnloadResource(gMapPath);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_LoadAndSpawnMap)->Unit(benchmark::kMillisecond);

void BM_SaveMap(benchmark::State& state)
{
    Map::CMap map;
    map.LoadFromXml(gMapPath);
    const std::string target = (gFolder / "saved.xml").string();
    for (auto _ : state)
    {
        const bool saved = map.SaveToFile(target);
        benchmark::DoNotOptimize(saved);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                            static_cast<int64_t>(fs::file_size(target)));
}
BENCHMARK(BM_SaveMap)->Unit(benchmark::kMillisecond);
} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    auto* cleaner = new CSingletonCleaner();
    gFolder = fs::temp_directory_path() / ("hv-map-benchmark-" + std::to_string(getpid()));
    fs::create_directories(gFolder);
    gMapPath = (gFolder / "large.xml").string();
    WriteLargeMap(gMapPath);
    CGameOptions::GetSingleton()->SetUserFolder(gFolder.string());
    CLogic::GetSingleton()->SetState(L"editor");
    std::fprintf(stderr, "map file: %s, %ju bytes\n", gMapPath.c_str(),
                 static_cast<uintmax_t>(fs::file_size(gMapPath)));

    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    delete cleaner;
    std::error_code ec;
    fs::remove_all(gFolder, ec);
    return 0;
}
