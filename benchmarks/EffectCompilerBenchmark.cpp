// The effect compiler and effect values: compile throughput of nested
// effects, the cost of evaluating values and calc expressions, and how much
// the effect table grows each time a map is loaded again. Reads
// data/maps/test.xml from the repository root:
//   ./scripts/with-display.sh ./build/benchmarks/effect_compiler_benchmarks
#include "CGameOptions.h"
#include "Logic/Abilities/CAbiCodes.h"
#include "Logic/CLogic.h"
#include "Logic/Effects/CEffectHandle.h"
#include "Logic/Effects/CEffectManager.h"
#include "Logic/Effects/CExecutionContext.h"
#include "Logic/Effects/SEffectValue.h"
#include "Map/CMap.h"
#include "Map/CMapManager.h"
#include "Utils/CSingletonCleaner.h"
#include "Utils/XmlDocument.h"
#include "resourcemanager/CResourceManager.h"

#include "BenchmarkEngine.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <unistd.h>

namespace fs = std::filesystem;

namespace
{
// Set by main before the benchmarks run, because WriteMapWithEffects writes into it.
fs::path gFolder;

// One effect five levels deep: a list holding a timed chance over an area
// damage, and a heal whose amount is a calc expression.
const char* const kNestedEffect =
    "<effect type=\"list\">"
    "<effect type=\"timed\"><time value=\"3\" linear-gain=\"0.5\"/>"
    "<effect type=\"chance\"><chance calc=\"0.1*lvl+0.2\"/>"
    "<effect type=\"area\"><area value=\"2\"/><filter value=\"hostiles\"/>"
    "<effect type=\"damage\"><amount value=\"5\" linear-gain=\"1\" modifiers=\"intelligence\"/>"
    "<damage-type value=\"fire\"/></effect></effect></effect></effect>"
    "<effect type=\"heal\"><amount calc=\"lvl*2+wp\"/><show-amount/></effect>"
    "</effect>";

// Compiles 10,000 copies of the nested effect in each iteration. The text is built and parsed once
// before the loop, so only the compiling is timed.
void BM_CompileNestedEffects(benchmark::State& state)
{
    constexpr int kEffects = 10000;
    std::string text = "<root>";
    for (int i = 0; i < kEffects; ++i)
        text += kNestedEffect;
    text += "</root>";
    std::unique_ptr<XmlDocument> document = XmlDocument::FromText(text, "root", "generated.xml");
    CEffectManager* manager = CEffectManager::GetSingleton();
    int64_t cells = 0;
    for (auto _ : state)
    {
        // The growth of the table across the pass is the number of cells compiled. Deleting a
        // handle doesn't give its cells back, so the count only needs comparing before and after.
        const int before = manager->GetCellCount();
        for (xml_node* element = document->GetChild("effect"); element;
             element = element->next_sibling("effect"))
            delete manager->LoadEffect(*document, element);
        cells += manager->GetCellCount() - before;
    }
    state.counters["cells/s"] = benchmark::Counter(static_cast<double>(cells), benchmark::Counter::kIsRate);
    // Five iterations of 10,000 effects divide the cell count by 50,000.
    state.counters["cells/effect"] =
        static_cast<double>(cells) / (static_cast<double>(state.iterations()) * kEffects);
    state.counters["bytes/cell"] = static_cast<double>(sizeof(SEffectCell));
}
// Each pass leaves its cells in the table, so the fixed count also bounds how far the table grows.
BENCHMARK(BM_CompileNestedEffects)->Unit(benchmark::kMillisecond)->Iterations(5);

// The document is gone once this returns, so the value has to stand on its own without the parsed
// text.
SEffectValue ParseOne(const std::string& element)
{
    std::unique_ptr<XmlDocument> document = XmlDocument::FromText(element, "amount", "value.xml");
    return CEffectManager::ParseValue(document->GetRoot(), *document, 0.0f);
}

// Hands out one of two tables that live as long as the program, so contexts can hold their
// addresses. A level above 2.5 selects the second: 2.0 gives the first table and 5.0 the other.
// Each is filled on its first use and keeps that level, so a later call with 2.4 would still get
// the table made with 2.0.
CAbiCodes& Table(double level)
{
    static CAbiCodes tables[2];
    CAbiCodes& table = tables[level > 2.5 ? 1 : 0];
    if (table.mEntries.empty())
        table.mEntries.push_back(SAbiCode{0, nullptr, "fire", "bolt", 0, level, "bolt"});
    return table;
}

// The expression names bolt, the entry that Table adds. Every evaluation uses the same context and
// table, which makes this the baseline for the alternating run below.
void BM_EvaluateCalcOneTable(benchmark::State& state)
{
    SEffectValue value = ParseOne("<amount calc=\"lvl*2+str+bolt\"/>");
    RefCntPtr<CExecutionContext> context = CExecutionContext::CreateAtLevel(nullptr, nullptr, &Table(2.0), 3);
    for (auto _ : state)
        benchmark::DoNotOptimize(value.Evaluate(context));
}
BENCHMARK(BM_EvaluateCalcOneTable)->Iterations(1000000);

// The same expression as above, but each evaluation meets a different table from the one before.
// The difference between the two times is what changing tables costs.
void BM_EvaluateCalcAlternatingTables(benchmark::State& state)
{
    SEffectValue value = ParseOne("<amount calc=\"lvl*2+str+bolt\"/>");
    RefCntPtr<CExecutionContext> first = CExecutionContext::CreateAtLevel(nullptr, nullptr, &Table(2.0), 3);
    RefCntPtr<CExecutionContext> second = CExecutionContext::CreateAtLevel(nullptr, nullptr, &Table(5.0), 3);
    bool odd = false;
    for (auto _ : state)
    {
        // Starts with the first context, as odd begins false, and swaps after every evaluation.
        benchmark::DoNotOptimize(value.Evaluate(odd ? first : second));
        odd = !odd;
    }
}
BENCHMARK(BM_EvaluateCalcAlternatingTables)->Iterations(1000000);

void BM_EvaluatePlainWithModifiers(benchmark::State& state)
{
    SEffectValue value = ParseOne("<amount value=\"10\" linear-gain=\"2\" square-gain=\"0.5\" "
                                  "modifiers=\"intelligence,strength\"/>");
    // No ability table is passed: this value is built from plain numbers, gains and modifiers,
    // with no expression that would look up an entry.
    RefCntPtr<CExecutionContext> context = CExecutionContext::CreateAtLevel(nullptr, nullptr, nullptr, 4);
    for (auto _ : state)
        benchmark::DoNotOptimize(value.Evaluate(context));
}
BENCHMARK(BM_EvaluatePlainWithModifiers)->Iterations(1000000);

// Writes a 40 x 40 map with one region for each effect asked for, and returns its path. The stream
// closes as the function returns, so the file is complete before anyone loads it.
std::string WriteMapWithEffects(int effects)
{
    const std::string path = (gFolder / "effects.xml").string();
    std::ofstream out(path);
    out << "<map>\n\t<version>3</version>\n\t<width>40</width>\n\t<height>40</height>\n"
           "\t<tiletype code=\"aa\" image=\"data/maps/themes/test/rgrass.png\"/>\n\t<tiles>\n";
    for (int y = 0; y < 40; ++y)
    {
        out << "\t\t";
        for (int x = 0; x < 40; ++x)
            out << "aa ";
        out << "\n";
    }
    out << "\t</tiles>\n";
    // Regions fill the map row by row at tile centres: number 45 lies at x 5.5 and y 1.5. From
    // 1600 on the places repeat, while the names stay distinct.
    for (int i = 0; i < effects; ++i)
        out << "\t<region name=\"r" << i << "\" x=\"" << (i % 40) + 0.5 << "\" y=\"" << (i / 40) % 40 + 0.5
            << "\" rot=\"0\" scale=\"1\">\n\t\t<effect-on-enter type=\"timed\"><time value=\"2\"/>"
               "<effect type=\"damage\"><amount calc=\"lvl*3\"/></effect></effect-on-enter>\n\t</region>\n";
    out << "</map>\n";
    return path;
}

// Every load of a map compiles its effects again, and compiled effects are
// never freed: the table grows by this much per reload.
void ReloadGrowth(benchmark::State& state, const std::string& path)
{
    Map::CMapManager* maps = Map::CMapManager::GetSingleton();
    CEffectManager* effects = CEffectManager::GetSingleton();
    int64_t cells = 0;
    for (auto _ : state)
    {
        // Only the load lies between the two counts, so the difference is what this one load added
        // to the table.
        const int before = effects->GetCellCount();
        benchmark::DoNotOptimize(maps->LoadMap(path, true, ""));
        cells += effects->GetCellCount() - before;
        // Letting the map go is kept out of the time, but it has to happen in every pass: a map
        // still known to the resource manager by its path might not be read and compiled again.
        state.PauseTiming();
        {
            // Held while its name goes, the map is dropped as it is let go.
            const System::Resource::ResourceRef<Map::CMap> held(maps->GetCurrentMap());
            maps->UnloadMap();
            // Takes the map's name out of the resource manager. The reference above ends with this
            // block, before the timing resumes.
            System::Resource::CResourceManager::GetSingleton()->UnloadResource(path);
        }
        state.ResumeTiming();
    }
    // Averaged over all loads: 60,000 new cells in 20 iterations would be 3,000 per reload.
    const double perReload = static_cast<double>(cells) / static_cast<double>(state.iterations());
    state.counters["cells/reload"] = perReload;
    state.counters["table bytes/reload"] = perReload * static_cast<double>(sizeof(SEffectCell));
}

void BM_ReloadSampleMap(benchmark::State& state)
{
    ReloadGrowth(state, "data/maps/test.xml");
}
BENCHMARK(BM_ReloadSampleMap)->Unit(benchmark::kMillisecond)->Iterations(50);

void BM_ReloadMapWith1000Effects(benchmark::State& state)
{
    // The map is written once, before ReloadGrowth starts its timed loop.
    ReloadGrowth(state, WriteMapWithEffects(1000));
}
BENCHMARK(BM_ReloadMapWith1000Effects)->Unit(benchmark::kMillisecond)->Iterations(20);
} // namespace

// The engine comes before the folder is read from it and stays alive until the runs are over,
// since its destructor deletes the folder along with the generated map.
int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    BenchmarkEngine engine("effect");
    gFolder = engine.Folder();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
