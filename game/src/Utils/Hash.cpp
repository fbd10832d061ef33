/*
 * Folds the input four bytes at a time into an accumulator that starts as the length, mixes in the
 * one to three bytes left over, then stirs the result with a fixed run of shifts.
 */
#include "Utils/Hash.h"

namespace
{
inline uint64_t Get16(const unsigned char* d)
{
    // Built from single bytes, so neither the host's byte order nor the alignment of the data
    // affects the hash.
    return static_cast<uint64_t>(d[0]) | (static_cast<uint64_t>(d[1]) << 8);
}

inline uint64_t SignExtend(unsigned char b)
{
    // 0x80 becomes 0xFFFFFFFFFFFFFF80; zero-extending instead would change the hash of some texts
    // with bytes above 0x7F.
    return static_cast<uint64_t>(static_cast<int64_t>(static_cast<int8_t>(b)));
}
} // namespace

uint64_t SuperFastHash64(const char* data, size_t length)
{
    if (!data || length == 0)
        return 0;
    const unsigned char* d = reinterpret_cast<const unsigned char*>(data);
    uint64_t h = length;
    size_t groups = length / 4;
    const size_t rem = length % 4;
    for (; groups > 0; --groups, d += 4)
    {
        h += Get16(d);
        const uint64_t tmp = (Get16(d + 2) << 11) ^ h;
        h = (h << 16) ^ tmp;
        h += h >> 11;
    }
    switch (rem)
    {
    case 3:
        h += Get16(d);
        h ^= h << 16;
        h ^= SignExtend(d[2]) << 18;
        h += h >> 11;
        break;
    case 2:
        h += Get16(d);
        h ^= h << 11;
        h += h >> 17;
        break;
    case 1:
        h += SignExtend(d[0]);
        h ^= h << 10;
        h += h >> 1;
        break;
    default:
        break;
    }
    h ^= h << 3;
    h += h >> 5;
    h ^= h << 4;
    h += h >> 17;
    h ^= h << 25;
    h += h >> 6;
    return h + 0x10000000ULL;
}

uint64_t SuperFastHash64(const std::string& s)
{
    return SuperFastHash64(s.data(), s.size());
}
