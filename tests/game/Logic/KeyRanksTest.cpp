#include "Logic/KeyRanks.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <numeric>
#include <random>
#include <vector>

namespace
{
// The widths a build may have: key by key in plain C++, and the vectors.
constexpr size_t kWidths[] = {1, 4, 8, 16};

// Ranks with that width, as the sweep asks for them: with Rank for the few
// keys of one narrow vector, which the wider ones do not take; false when
// the build or the processor has no such width.
bool RankAt(size_t lanes, const std::vector<int32_t>& keys, size_t count, std::vector<int32_t>& ranks)
{
    ranks.assign(keys.size(), -1);
    if (lanes != 1 && keys.size() == KeyRanks::kFewKeys)
    {
        if (lanes != 4)
            return false;
        KeyRanks::Rank(keys.data(), count, keys.size(), ranks.data());
        return true;
    }
    return KeyRanks::RankWith(lanes, keys.data(), count, keys.size(), ranks.data());
}
} // namespace

// Every width the build and the processor have ranks unique keys as a sort
// orders them, for every count up to well past four whole vectors of the
// widest kind.
TEST(KeyRanksTest, EveryWidthRanksKeysAsASortOrdersThem)
{
    std::mt19937 random(29);
    std::uniform_int_distribution<int32_t> value(-1000000, 1000000);
    for (const size_t lanes : kWidths)
        for (size_t count = 0; count <= 140; ++count)
        {
            std::vector<int32_t> keys;
            while (keys.size() < count)
            {
                const int32_t key = value(random);
                if (std::find(keys.begin(), keys.end(), key) == keys.end())
                    keys.push_back(key);
            }
            keys.resize(KeyRanks::Padded(count), INT32_MAX);
            std::vector<int32_t> ranks;
            if (!RankAt(lanes, keys, count, ranks))
                continue;
            std::vector<size_t> sorted(count);
            std::iota(sorted.begin(), sorted.end(), 0);
            std::sort(sorted.begin(), sorted.end(), [&](size_t a, size_t b) { return keys[a] < keys[b]; });
            for (size_t place = 0; place < count; ++place)
                ASSERT_EQ(ranks[sorted[place]], static_cast<int32_t>(place))
                    << lanes << " lanes, " << count << " keys";
            // A padding key comes after every real one.
            for (size_t pad = count; pad < keys.size(); ++pad)
                ASSERT_EQ(ranks[pad], static_cast<int32_t>(count)) << lanes << " lanes, " << count << " keys";
        }
    // The plain path is there in every build, on every processor.
    std::vector<int32_t> padded(KeyRanks::kPadding, INT32_MAX);
    padded[0] = 7;
    std::vector<int32_t> ranks(KeyRanks::kPadding);
    EXPECT_TRUE(KeyRanks::RankWith(1, padded.data(), 1, padded.size(), ranks.data()));
    EXPECT_EQ(ranks[0], 0);
    EXPECT_FALSE(KeyRanks::RankWith(5, padded.data(), 1, padded.size(), ranks.data()));
}

// The vectors and the plain path give the very same ranks, equal keys
// included (each gets the count of those below it), as does Rank.
TEST(KeyRanksTest, EveryWidthGivesThePlainPathsRanksTiesIncluded)
{
    std::mt19937 random(31);
    std::uniform_int_distribution<int32_t> value(-6, 6);
    for (size_t count = 0; count <= 70; ++count)
    {
        std::vector<int32_t> keys(count);
        for (int32_t& key : keys)
            key = value(random);
        if (count > 2)
            keys[count - 1] = INT32_MAX;
        keys.resize(KeyRanks::Padded(count), INT32_MAX);
        std::vector<int32_t> plain;
        ASSERT_TRUE(RankAt(1, keys, count, plain));
        for (const size_t lanes : kWidths)
        {
            std::vector<int32_t> ranks;
            if (RankAt(lanes, keys, count, ranks))
            {
                EXPECT_EQ(ranks, plain) << lanes << " lanes, " << count << " keys";
            }
        }
        std::vector<int32_t> ranks(keys.size(), -1);
        KeyRanks::Rank(keys.data(), count, keys.size(), ranks.data());
        EXPECT_EQ(ranks, plain) << count << " keys";
    }
}
