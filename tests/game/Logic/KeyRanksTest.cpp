#include "Logic/KeyRanks.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <numeric>
#include <random>
#include <vector>

// Every width the processor has ranks unique keys as a sort orders them,
// for every count up to well past four whole vectors of the widest kind.
TEST(KeyRanksTest, EveryWidthRanksKeysAsASortOrdersThem)
{
    std::mt19937 random(29);
    std::uniform_int_distribution<int32_t> value(-1000000, 1000000);
    for (const size_t lanes : {4, 8, 16})
        for (size_t count = 0; count <= 140; ++count)
        {
            std::vector<int32_t> keys;
            while (keys.size() < count)
            {
                const int32_t key = value(random);
                if (std::find(keys.begin(), keys.end(), key) == keys.end())
                    keys.push_back(key);
            }
            const size_t padded = KeyRanks::Padded(count);
            keys.resize(padded, INT32_MAX);
            std::vector<int32_t> ranks(padded, -1);
            if (padded == KeyRanks::kFewKeys && lanes == 4)
                KeyRanks::Rank(keys.data(), count, padded, ranks.data());
            else if (padded == KeyRanks::kFewKeys ||
                     !KeyRanks::RankWith(lanes, keys.data(), count, padded, ranks.data()))
                continue;
            std::vector<size_t> sorted(count);
            std::iota(sorted.begin(), sorted.end(), 0);
            std::sort(sorted.begin(), sorted.end(), [&](size_t a, size_t b) { return keys[a] < keys[b]; });
            for (size_t place = 0; place < count; ++place)
                ASSERT_EQ(ranks[sorted[place]], static_cast<int32_t>(place))
                    << lanes << " lanes, " << count << " keys";
        }
    // The narrowest is there on every processor this runs on.
    int32_t key = 7;
    std::vector<int32_t> padded(KeyRanks::kPadding, INT32_MAX);
    padded[0] = key;
    std::vector<int32_t> ranks(KeyRanks::kPadding);
    EXPECT_TRUE(KeyRanks::RankWith(4, padded.data(), 1, padded.size(), ranks.data()));
    EXPECT_EQ(ranks[0], 0);
    EXPECT_FALSE(KeyRanks::RankWith(5, padded.data(), 1, padded.size(), ranks.data()));
}
