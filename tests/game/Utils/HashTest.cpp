#include "Utils/Hash.h"

#include <gtest/gtest.h>

TEST(SuperFastHash64, ReferenceValues)
{
    EXPECT_EQ(SuperFastHash64(""), 0u);
    EXPECT_EQ(SuperFastHash64("abc"), 0x760816D828FB58BAull);
    EXPECT_EQ(SuperFastHash64(std::string(1, static_cast<char>(0xFF))), 0x10000000ull);
    // The four-byte groups alone, then with each of the tails after them;
    // bytes above 0x7F enter the pairs unsigned and the odd byte of a tail
    // sign-extended.
    struct Case
    {
        const char* text;
        uint64_t hash;
    };
    const Case cases[] = {
        {"abcd", 0x79CADD8BF296DB8Bull},
        {"abcdef", 0x686754A88961CD15ull},
        {"hello", 0x4E31F44A788AA2BBull},
        {"abcd\xE9\xFF\x80", 0xD49A2ECACE40CAC6ull},
        {"data/maps/sample.xml", 0xDABF8AFB9E218641ull},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SuperFastHash64(c.text), c.hash) << c.text;
}
