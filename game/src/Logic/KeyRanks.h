#ifndef KEYRANKS_H
#define KEYRANKS_H

#include <cstddef>
#include <cstdint>

// The rank of each of a few dozen unique keys (how many of the others are
// smaller), found by comparing every pair a vector at a time (one at a time
// in builds without the vector paths): no branch to mispredict, which a sort
// of a few dozen random keys pays for on almost every key. The collision
// sweep orders what each query finds this way.
namespace KeyRanks
{
// Keys come padded to a whole multiple of this many with keys larger than
// any (INT32_MAX), or to four when there are no more; every padded key gets
// a rank.
constexpr size_t kPadding = 16;
constexpr size_t kFewKeys = 4;
inline size_t Padded(size_t count)
{
    return count <= kFewKeys ? kFewKeys : (count + kPadding - 1) / kPadding * kPadding;
}

// With the widest vectors the processor has (a few keys, with the narrowest);
// in plain C++ where the build has no vector paths.
void Rank(const int32_t* keys, size_t count, size_t padded, int32_t* ranks);
// With vectors of `lanes` keys (4, 8 or 16), or key by key in plain C++ (1,
// in every build); false, and nothing ranked, when the build or the
// processor has no vectors that wide. Every width gives the same ranks.
bool RankWith(size_t lanes, const int32_t* keys, size_t count, size_t padded, int32_t* ranks);
} // namespace KeyRanks

#endif
