// Allocating and releasing execution contexts through RefCntPtr, from a pool
// against plain new and delete, with many others alive: freeing searches the
// pool's pages one after another, so the pages in use count.
#include "Logic/Effects/CExecutionContext.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace
{
void PooledPairs(benchmark::State& state)
{
    Memory::CPool<CExecutionContext> pool;
    std::vector<RefCntPtr<CExecutionContext>> live;
    for (int64_t i = 0; i < state.range(0); ++i)
        live.emplace_back(pool.Allocate());
    for (auto _ : state)
    {
        RefCntPtr<CExecutionContext> context(pool.Allocate());
        benchmark::DoNotOptimize(context.Get());
    }
    state.counters["pages"] = static_cast<double>(pool.GetPageCount());
    live.clear();
}

void HeapPairs(benchmark::State& state)
{
    std::vector<RefCntPtr<CExecutionContext>> live;
    for (int64_t i = 0; i < state.range(0); ++i)
        live.emplace_back(new CExecutionContext());
    for (auto _ : state)
    {
        RefCntPtr<CExecutionContext> context(new CExecutionContext());
        benchmark::DoNotOptimize(context.Get());
    }
    live.clear();
}
} // namespace

BENCHMARK(PooledPairs)->Arg(1000)->Arg(100000)->Iterations(1000000);
BENCHMARK(HeapPairs)->Arg(1000)->Arg(100000)->Iterations(1000000);

BENCHMARK_MAIN();
