/*
 * Ranks integer keys by counting, for each one, how many real keys are smaller, so no branch
 * depends on how the keys are ordered. Rank takes a single four-lane pass for a few keys and
 * otherwise the widest ranking the processor supports, picked once at start-up, while RankWith
 * lets the caller choose the width. Comparisons run over `count` keys but ranks are written for
 * the padded slots too, so both arrays must hold `padded` entries.
 */
#include "Logic/KeyRanks.h"

#include "Utils/VectorPaths.h"

#include <cstring>

namespace
{
// Each key's rank counted one comparison at a time: the vectors' count,
// lane by lane, for builds without them.
void RankEach(const int32_t* keys, size_t count, size_t padded, int32_t* ranks)
{
    // Keys 30, 10, 20 and one INT32_MAX of padding get ranks 2, 0, 1 and 3: the padding is ranked
    // but never counted against the others.
    for (size_t i = 0; i < padded; ++i)
    {
        int32_t rank = 0;
        for (size_t j = 0; j < count; ++j)
            rank += keys[j] < keys[i] ? 1 : 0;
        ranks[i] = rank;
    }
}

#if HV_X86_VECTORS
// Forced inline so that the body takes on the instruction set of the Rank function around it.
template <typename Vector, size_t Vectors>
[[gnu::always_inline]] inline void RankPass(const int32_t* keys, size_t count, size_t first, int32_t* ranks)
{
    Vector mine[Vectors];
    // Copied with memcpy because the caller's array need not be aligned for vectors.
    std::memcpy(mine, keys + first, sizeof mine);
    Vector counts[Vectors] = {};
    for (size_t j = 0; j < count; ++j)
    {
        const Vector key = Vector{} + keys[j];
#pragma GCC unroll 4
        // A lane where the comparison holds is -1, so subtracting it adds one to that key's count.
        for (size_t v = 0; v < Vectors; ++v)
            counts[v] -= key < mine[v];
    }
    std::memcpy(ranks + first, counts, sizeof counts);
}

template <typename Vector>
[[gnu::always_inline]] inline void RankAll(const int32_t* keys, size_t count, size_t padded, int32_t* ranks)
{
    // Up to four vectors share each key read.
    constexpr size_t kLanes = sizeof(Vector) / sizeof(int32_t);
    static_assert(KeyRanks::kPadding % kLanes == 0, "the padding fills whole vectors");
    size_t first = 0;
    // With eight lanes and 48 padded keys, one pass of four vectors takes 32 and the switch ranks
    // the other 16 as two vectors.
    for (; first + 4 * kLanes <= padded; first += 4 * kLanes)
        RankPass<Vector, 4>(keys, count, first, ranks);
    switch ((padded - first) / kLanes)
    {
    case 3:
        RankPass<Vector, 3>(keys, count, first, ranks);
        break;
    case 2:
        RankPass<Vector, 2>(keys, count, first, ranks);
        break;
    case 1:
        RankPass<Vector, 1>(keys, count, first, ranks);
        break;
    default:
        break;
    }
}

typedef int32_t KeyVector4 __attribute__((vector_size(16)));
typedef int32_t KeyVector8 __attribute__((vector_size(32)));
typedef int32_t KeyVector16 __attribute__((vector_size(64)));

void Rank4(const int32_t* keys, size_t count, size_t padded, int32_t* ranks)
{
    RankAll<KeyVector4>(keys, count, padded, ranks);
}

__attribute__((target("avx2"))) void Rank8(const int32_t* keys, size_t count, size_t padded, int32_t* ranks)
{
    RankAll<KeyVector8>(keys, count, padded, ranks);
}

__attribute__((target("avx512f"))) void Rank16(const int32_t* keys, size_t count, size_t padded,
                                               int32_t* ranks)
{
    RankAll<KeyVector16>(keys, count, padded, ranks);
}

using RankFunction = void (*)(const int32_t*, size_t, size_t, int32_t*);

// The ranking of `lanes` keys at a time, if the processor has it.
RankFunction RankOf(size_t lanes)
{
    // Fills in the processor data that the feature tests below read; gWidest needs them during
    // static initialisation.
    __builtin_cpu_init();
    if (lanes == 16)
        return __builtin_cpu_supports("avx512f") ? Rank16 : nullptr;
    if (lanes == 8)
        return __builtin_cpu_supports("avx2") ? Rank8 : nullptr;
    return lanes == 4 ? Rank4 : nullptr;
}

RankFunction Widest()
{
    if (const RankFunction rank = RankOf(16))
        return rank;
    if (const RankFunction rank = RankOf(8))
        return rank;
    return Rank4;
}

const RankFunction gWidest = Widest();
#endif
} // namespace

void KeyRanks::Rank(const int32_t* keys, size_t count, size_t padded, int32_t* ranks)
{
#if HV_X86_VECTORS
    // Padded gives four only for four keys or fewer, a block too short to fill a wider vector.
    if (padded == kFewKeys)
        RankPass<KeyVector4, 1>(keys, count, 0, ranks);
    else
        gWidest(keys, count, padded, ranks);
#else
    RankEach(keys, count, padded, ranks);
#endif
}

bool KeyRanks::RankWith(size_t lanes, const int32_t* keys, size_t count, size_t padded, int32_t* ranks)
{
    if (lanes == 1)
    {
        RankEach(keys, count, padded, ranks);
        return true;
    }
#if HV_X86_VECTORS
    const RankFunction rank = RankOf(lanes);
    // Checked before anything is written, so a refused width leaves `ranks` untouched.
    if (!rank)
        return false;
    rank(keys, count, padded, ranks);
    return true;
#else
    return false;
#endif
}
