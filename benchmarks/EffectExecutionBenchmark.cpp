// The effect interpreter at work: the per-step update of many actors'
// applied effects (with the heap allocations it makes once warm), one-shot
// execution of a small structured effect, and recomputing an aspect under
// many modifiers.
//   ./scripts/with-display.sh ./build/benchmarks/effect_execution_benchmarks
#include "CGameOptions.h"
#include "Logic/CActor.h"
#include "Logic/CLogic.h"
#include "Logic/Effects/CEffectHandle.h"
#include "Logic/Effects/CEffectManager.h"
#include "Utils/CSingletonCleaner.h"
#include "Utils/XmlDocument.h"

#include "BenchmarkEngine.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <new>
#include <string>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

// Every allocation of the program is counted. The replacements pair malloc
// with free, which GCC cannot see through the inlined operators and warns.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

namespace
{
std::atomic<long long> gAllocations{0};
} // namespace

void* operator new(std::size_t size)
{
    ++gAllocations;
    if (void* memory = std::malloc(size ? size : 1))
        return memory;
    throw std::bad_alloc();
}

void operator delete(void* memory) noexcept
{
    std::free(memory);
}

void operator delete(void* memory, std::size_t) noexcept
{
    std::free(memory);
}

namespace
{
fs::path gFolder;
constexpr float kStep = 0.025f;

std::unique_ptr<CEffectHandle> Compile(const std::string& element)
{
    std::unique_ptr<XmlDocument> document = XmlDocument::FromText(element, "effect", "benchmark.xml");
    return std::unique_ptr<CEffectHandle>(
        CEffectManager::GetSingleton()->LoadEffect(*document, document->GetRoot()));
}

// 1000 actors with 8 effects each: 4 acting every step (2 small damages, 2
// small heals), 2 modifiers and 2 recastables of a small damage every half
// second; 4000 steps.
void BM_ContainerUpdate(benchmark::State& state)
{
    constexpr int kActors = 1000;
    constexpr int kSteps = 4000;
    constexpr int kWarmSteps = 100;
    std::vector<std::unique_ptr<CEffectHandle>> effects;
    effects.push_back(Compile("<effect type=\"damage\"><amount value=\"0.001\"/></effect>"));
    effects.push_back(Compile("<effect type=\"heal\"><amount value=\"0.001\"/></effect>"));
    effects.push_back(
        Compile("<effect type=\"modify\"><aspect value=\"speed\"/><amount value=\"1.1\"/></effect>"));
    effects.push_back(Compile("<effect type=\"recastable\"><recast value=\"0.5\"/><time value=\"0\"/>"
                              "<effect type=\"damage\"><amount value=\"0.001\"/></effect></effect>"));
    std::vector<std::unique_ptr<CActor>> actors;
    for (int i = 0; i < kActors; ++i)
    {
        actors.push_back(std::make_unique<CActor>(L"a"));
        for (const auto& effect : effects)
            for (int twice = 0; twice < 2; ++twice)
                effect->ApplyToActor(actors.back().get());
    }
    long long allocations = 0;
    long long warmSteps = 0;
    for (auto _ : state)
    {
        for (int step = 0; step < kSteps; ++step)
        {
            const long long before = gAllocations.load();
            for (const auto& actor : actors)
                actor->mAppliedEffects.Update(kStep);
            if (step >= kWarmSteps)
            {
                allocations += gAllocations.load() - before;
                ++warmSteps;
            }
        }
    }
    const double appliedSteps = static_cast<double>(state.iterations()) * kSteps * kActors * 8;
    state.counters["ns/effect/step"] =
        benchmark::Counter(appliedSteps, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["allocs/step"] = static_cast<double>(allocations) / static_cast<double>(warmSteps);
    state.counters["entries/actor"] = static_cast<double>(actors[0]->mAppliedEffects.GetEntries().size());
}
BENCHMARK(BM_ContainerUpdate)->Unit(benchmark::kMillisecond)->Iterations(1);

// list{chance, damage, jump} executed once on an actor, 100000 times.
void BM_OneShotInterpreter(benchmark::State& state)
{
    constexpr int kExecutions = 100000;
    std::unique_ptr<CEffectHandle> target =
        Compile("<effect type=\"heal\" tag=\"benchmark-jump\"><amount value=\"0.001\"/></effect>");
    std::unique_ptr<CEffectHandle> effect =
        Compile("<effect type=\"list\">"
                "<effect type=\"chance\"><chance value=\"0.5\"/>"
                "<effect type=\"damage\"><amount value=\"0.001\"/></effect></effect>"
                "<effect type=\"damage\"><amount value=\"0.001\"/></effect>"
                "<effect type=\"jump\"><name value=\"benchmark-jump\"/></effect>"
                "</effect>");
    CActor actor(L"target");
    for (auto _ : state)
        for (int i = 0; i < kExecutions; ++i)
            effect->ApplyToPhysical(&actor);
    state.counters["ns/execution"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * kExecutions,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_OneShotInterpreter)->Unit(benchmark::kMillisecond)->Iterations(5);

// One actor: 200 modifiers of one aspect started, then ended; each start
// and each end recomputes the aspect over the whole container.
void BM_RecomputeAspect(benchmark::State& state)
{
    constexpr int kModifiers = 200;
    std::unique_ptr<CEffectHandle> modify =
        Compile("<effect type=\"modify\"><aspect value=\"speed\"/><amount value=\"1.001\"/></effect>");
    CActor actor(L"target");
    RefCntPtr<CEffectSource> source = CEffectSource::Init(eskActor, static_cast<CPhysical*>(&actor));
    for (auto _ : state)
    {
        for (int i = 0; i < kModifiers; ++i)
            modify->ApplyToActor(&actor, source);
        actor.mAppliedEffects.RemoveBySource(source);
    }
    state.counters["us/start+end of 200"] = benchmark::Counter(
        static_cast<double>(state.iterations()), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_RecomputeAspect)->Unit(benchmark::kMicrosecond);
} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    BenchmarkEngine engine("effect-execution");
    gFolder = engine.Folder();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
