/*
 * Checks the engine's random numbers and the helpers that go with them. The generator's state sits
 * in the CRand singleton, shared by the tests, so each seeds it first and gets the same numbers on
 * every run.
 */
#include "Utils/Random.h"
#include "CRand.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <vector>

TEST(Random, GeneratorIsFifteenBitsAndSeededThroughCRand)
{
    CRand::GetSingleton()->Seed(1234);
    std::vector<int> first;
    for (int i = 0; i < 1000; ++i)
    {
        const int v = EngineRand();
        ASSERT_GE(v, 0);
        ASSERT_LE(v, ENGINE_RAND_MAX);
        first.push_back(v);
    }
    CRand::GetSingleton()->Seed(1234);
    for (int v : first)
        ASSERT_EQ(EngineRand(), v);
    EXPECT_EQ(CRand::GetSingleton()->GetSeed(), 1234u);
}

TEST(Random, RangesStayInside)
{
    CRand::GetSingleton()->Seed(5);
    EXPECT_EQ(RandomRange(4, 4), 4u);
    // A reversed range gives its low end instead of wrapping far outside it.
    EXPECT_EQ(RandomRange(10, 3), 10u);
    for (int i = 0; i < 500; ++i)
    {
        // The high end is left out here, so only 3 to 6 may come; the float ranges below may reach
        // theirs.
        const uint32_t r = RandomRange(3, 7);
        EXPECT_GE(r, 3u);
        EXPECT_LT(r, 7u);
        const float f = RandomFloat();
        EXPECT_GE(f, 0.0f);
        EXPECT_LE(f, 1.0f);
        const float g = RandomFloatRange(-2.0f, 2.0f);
        EXPECT_GE(g, -2.0f);
        EXPECT_LE(g, 2.0f);
        const float b = BiasedRandom(0.3f);
        EXPECT_GE(b, 0.00001f);
        EXPECT_LE(b, 0.99999f);
    }
}

TEST(Random, ShuffleIsAPermutationThatFollowsTheSeed)
{
    std::vector<int> v(20);
    std::iota(v.begin(), v.end(), 0);
    CRand::GetSingleton()->Seed(77);
    std::vector<int> a = v;
    RandomShuffle(a.begin(), a.end());
    CRand::GetSingleton()->Seed(77);
    std::vector<int> b = v;
    RandomShuffle(b.begin(), b.end());
    EXPECT_EQ(a, b);
    // Holds because seed 77 is fixed; a free-running shuffle could by chance leave the order as it
    // was.
    EXPECT_NE(a, v);
    // Sorted back to 0 to 19, it shows no value was lost or doubled.
    std::sort(a.begin(), a.end());
    EXPECT_EQ(a, v);
}
