#include "Utils/Hash.h"

#include <gtest/gtest.h>

TEST(SuperFastHash64, ReferenceValues)
{
    EXPECT_EQ(SuperFastHash64(""), 0u);
    EXPECT_EQ(SuperFastHash64("abc"), 0x760816D828FB58BAull);
    EXPECT_EQ(SuperFastHash64(std::string(1, static_cast<char>(0xFF))), 0x10000000ull);
}
