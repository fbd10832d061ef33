// The random map generator on a 256 x 256 map at 40 % obstacles, with the
// transition images made afresh (cold) and found on disk (warm). It runs in a
// temporary folder holding a copy of the repository's generator data.
#include "CRand.h"
#include "Map/CRandomMapGenerator.h"
#include "Utils/CSingletonCleaner.h"
#include "Utils/Diagnostics.h"
#include "Utils/IDiagnosticsSink.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>
#include <unistd.h>

namespace fs = std::filesystem;

namespace
{
// The generator times its own steps on the diagnostics; they stay quiet here.
class Silence : public IDiagnosticsSink
{
public:
    void Write(const std::string&) override {}
};

MapGenParams Params()
{
    MapGenParams params;
    params.mSetName = "test";
    params.mWidth = 256;
    params.mHeight = 256;
    params.mObstaclesPercent = 40.0f;
    return params;
}

void Generate(benchmark::State& state, bool cold)
{
    CRandomMapGenerator* generator = CRandomMapGenerator::GetSingleton();
    unsigned run = 0;
    for (auto _ : state)
    {
        if (cold)
        {
            state.PauseTiming();
            fs::remove_all(CRandomMapGenerator::kGeneratedTilesFolder);
            state.ResumeTiming();
        }
        CRand::GetSingleton()->Seed(++run);
        if (!generator->GenerateRandomMap(Params(), "generated.xml"))
            state.SkipWithError("the map failed");
    }
    state.SetLabel("seconds per map = time per iteration");
}

void BM_GenerateCold(benchmark::State& state)
{
    Generate(state, true);
}
BENCHMARK(BM_GenerateCold)->Unit(benchmark::kMillisecond);

void BM_GenerateWarm(benchmark::State& state)
{
    // One map beforehand leaves the images of that seed on disk; each seed
    // then draws the same two tiles and one mask, so the names repeat.
    CRand::GetSingleton()->Seed(1);
    CRandomMapGenerator::GetSingleton()->GenerateRandomMap(Params(), "generated.xml");
    Generate(state, false);
}
BENCHMARK(BM_GenerateWarm)->Unit(benchmark::kMillisecond);
} // namespace

int main(int argc, char** argv)
{
    const fs::path source = fs::current_path();
    const fs::path folder = fs::temp_directory_path() / ("hv-generator-bench-" + std::to_string(getpid()));
    fs::create_directories(folder / "data/maps");
    fs::copy(source / "data/generator.xml", folder / "data/generator.xml");
    fs::copy(source / "data/maps/themes", folder / "data/maps/themes", fs::copy_options::recursive);
    fs::copy(source / "data/maps/doodahs", folder / "data/maps/doodahs", fs::copy_options::recursive);
    fs::copy(source / "data/maps/masks", folder / "data/maps/masks", fs::copy_options::recursive);
    fs::current_path(folder);

    Silence silence;
    Diagnostics::SetSink(&silence);
    auto* cleaner = new CSingletonCleaner();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    delete cleaner;
    Diagnostics::SetSink(nullptr);

    fs::current_path(source);
    fs::remove_all(folder);
    return 0;
}
