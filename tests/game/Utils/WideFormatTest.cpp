/*
 * Checks printf-style formatting into wide text, and one narrow call.
 */
#include "Utils/WideFormat.h"

#include <gtest/gtest.h>

TEST(WideFormat, StringConversionsFollowTheEngineConvention)
{
    // %s and %c take wide arguments here, %S and %C narrow ones.
    EXPECT_EQ(FormatWide(L"%s|%ls|%S", L"wide", L"also", "narrow"), L"wide|also|narrow");
    EXPECT_EQ(FormatWide(L"[%5s][%-4s][%.2s]", L"ab", L"c", L"xyz"), L"[   ab][c   ][xy]");
    EXPECT_EQ(FormatWide(L"%c%C", L'w', 'n'), L"wn");
}

TEST(WideFormat, NumbersAndPercent)
{
    EXPECT_EQ(FormatWide(L"%d %u %x %5.2f %%", -3, 7u, 255, 1.5), L"-3 7 ff  1.50 %");
    EXPECT_EQ(FormatWide(L"%ld %lld", 123456789L, 1234567890123LL), L"123456789 1234567890123");
    EXPECT_EQ(FormatWide(L"%*d", 4, 9), L"   9");
}

TEST(WideFormat, BytesOutsideTheLocaleNeverLoseTheLine)
{
    // A narrow argument with bytes that are not valid in any multibyte locale.
    const std::wstring text = FormatWide(L"file %S loaded", "\xE9\xFF");
    EXPECT_EQ(text.size(), std::wstring(L"file xx loaded").size());
    // Index 5 follows "file "; the byte 0xE9 that cannot be decoded is widened with its sign
    // instead of ending the output.
    EXPECT_EQ(text[5], wchar_t(0xFFE9));
}

TEST(WideFormat, VeryLongOutputIsTruncatedNotDropped)
{
    // The cap is 65,536 characters, whichever conversion passes it.
    const std::wstring big(100000, L'x');
    EXPECT_EQ(FormatWide(L"%s", big.c_str()), big.substr(0, 65536));
    // The two letters count too: 2 + 65534 = 65536.
    EXPECT_EQ(FormatWide(L"ab%s", big.c_str()), L"ab" + big.substr(0, 65534));
    const std::wstring justUnder(65535, L'x');
    // One place is left after 65535 characters, so 42 is cut to its first digit.
    EXPECT_EQ(FormatWide(L"%s%d", justUnder.c_str(), 42), justUnder + L"4");
    EXPECT_EQ(FormatWide(L"%s", justUnder.c_str()), justUnder);
}

TEST(WideFormat, NarrowFormat)
{
    EXPECT_EQ(FormatNarrow("%s=%d", "a", 3), "a=3");
}
