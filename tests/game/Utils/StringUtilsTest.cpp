/*
 * Checks the text helpers: conversions between bytes and wide text, trimming, splitting, wrapping,
 * numbers and small file queries. The conversions share one rule: a byte from 0x80 up is widened
 * with its sign to 0xFF80 to 0xFFFF, a range that stands for raw bytes and narrows back to them.
 * Wide text can therefore hold decoded characters and undecoded bytes side by side and still
 * return to the original bytes.
 */
#include "Utils/StringUtils.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

TEST(StringUtils, WideAndNarrowConversionsPreserveBytes)
{
    // As a signed char 0xE9 is -23, which in 16 bits is 0xFFE9.
    EXPECT_EQ(StringToWString(std::string(1, static_cast<char>(0xE9))), std::wstring(1, wchar_t(0xFFE9)));
    std::string all;
    for (int b = 1; b < 256; ++b)
        all += static_cast<char>(b);
    EXPECT_EQ(WStringToUtf8(StringToWString(all)), all);
    EXPECT_EQ(DecodeToWide("abc"), L"abc");
}

TEST(StringUtils, OutputAndDrawingConversionsRestoreUtf8Text)
{
    const std::string utf8 = "Zo\xC3\xAB \xE2\x82\xAC"; // "Zoë €"
    const std::wstring wide = StringToWString(utf8);
    EXPECT_EQ(WStringToUtf8(wide), utf8);
    // The eight widened bytes spell five characters: C3 AB joins into U+00EB and E2 82 AC into
    // U+20AC.
    EXPECT_EQ(WStringToCodePoints(wide), std::u32string(U"Zo\u00EB \u20AC"));
    // Invalid UTF-8 falls back to one code point per byte.
    EXPECT_EQ(WStringToCodePoints(StringToWString("\xE9t\xE9")), std::u32string(U"\u00E9t\u00E9"));
    // Real characters beyond a byte are written as UTF-8.
    EXPECT_EQ(WStringToUtf8(L"\u0105"), "\xC4\x85");
}

TEST(StringUtils, NoTypedCharacterNarrowsToAPathCharacter)
{
    // Keeping the low byte made U+012E ".", U+012F "/" and U+013A ":".
    EXPECT_EQ(WStringToUtf8(L"\u012E\u012F\u013A"), "\xC4\xAE\xC4\xAF\xC4\xBA");
    // Stops at 0xFF80, where the widened bytes start and narrowing gives one raw byte instead of
    // UTF-8. Below that, each output byte must be 0x80 or more, so none can pass for an ASCII path
    // character.
    for (wchar_t c = 0x80; c < 0xFF80; ++c)
        for (char b : WStringToUtf8(std::wstring(1, c)))
            ASSERT_GE(static_cast<unsigned char>(b), 0x80) << static_cast<unsigned>(c);
}

TEST(StringUtils, ShownTextIsDecodedAsUtf8AndNarrowsToItsBytes)
{
    struct Case
    {
        const char* name;
        std::string bytes;
        std::wstring decoded;
    };
    // The last case is valid UTF-8 for U+FFFD, but that value lies among the widened bytes and
    // would narrow to the single byte FD, so the three bytes stay widened. The four-byte case
    // needs a wchar_t of 32 bits.
    const Case cases[] = {
        {"ascii", "Hello", L"Hello"},
        {"two and three bytes", "Zo\xC3\xAB \xE2\x82\xAC", L"Zo\u00EB \u20AC"},
        {"four bytes", "\xF0\x9F\x99\x82", std::wstring(1, wchar_t(0x1F642))},
        {"a stray byte keeps its widened form",
         "a\xE9"
         "b",
         L"a\xFFE9"
         L"b"},
        {"a cut sequence", "\xE2\x82", L"\xFFE2\xFF82"},
        {"a character among the widened bytes", "\xEF\xBF\xBD", L"\xFFEF\xFFBF\xFFBD"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(DecodeUtf8Text(c.bytes), c.decoded);
        EXPECT_EQ(WStringToUtf8(DecodeUtf8Text(c.bytes)), c.bytes);
    }
}

TEST(StringUtils, TrimAndUpper)
{
    EXPECT_EQ(TrimString(" \t\r\n "), "");
    EXPECT_EQ(TrimString("  a b \n"), "a b");
    EXPECT_EQ(TrimWString(L"\tx y\r\n"), L"x y");
    EXPECT_EQ(StringToUpper("abz-AZ{\xE9"), "ABZ-AZ{\xE9");
}

TEST(StringUtils, SplittingTables)
{
    using V = std::vector<std::string>;
    struct Case
    {
        std::string text;
        V byComma;
        V byChar;
    };
    // A comma that would open a piece becomes part of it: in "a,,b" the first ends "a" and the
    // second begins ",b". The splitters differ over an empty last piece, which only SplitByComma
    // keeps.
    const Case cases[] = {
        {"a,b", {"a", "b"}, {"a", "b"}},
        {"a,,b", {"a", ",b"}, {"a", ",b"}},
        {"a,", {"a", ""}, {"a"}},
        {",a", {",a"}, {",a"}},
        {"", {""}, {}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(SplitByComma(c.text), c.byComma);
        V out{"stale"};
        SplitByChar(c.text, ',', out);
        EXPECT_EQ(out, c.byChar);
    }
    EXPECT_EQ(SplitLines(L"a\nb\n"), (std::vector<std::wstring>{L"a", L"b", L""}));
    EXPECT_EQ(SplitLines(L""), (std::vector<std::wstring>{L""}));
}

TEST(StringUtils, WrapWordsCutsBetweenWordsAndInsideOnlyAWordTooLong)
{
    using V = std::vector<std::wstring>;
    struct Case
    {
        const char* name;
        std::wstring line;
        size_t width;
        V pieces;
    };
    // Blanks at a cut stay with the piece before it, even past the width: at width 4, "one   two"
    // starts with a piece of 6.
    const Case cases[] = {
        {"empty", L"", 5, {L""}},
        {"fits", L"one two", 7, {L"one two"}},
        {"at the last blank that fits", L"one two three", 9, {L"one two ", L"three"}},
        {"a blank right after a full piece", L"one two three", 7, {L"one two ", L"three"}},
        {"every blank at a cut ends its piece", L"one   two", 4, {L"one   ", L"two"}},
        {"a word too long is cut", L"abcdefgh ij", 3, {L"abc", L"def", L"gh ", L"ij"}},
        {"blanks that end the line leave nothing", L"abc   ", 3, {L"abc   "}},
        {"blanks before the cut cut the word after them", L"   abcdef", 4, {L"   a", L"bcde", L"f"}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        const V pieces = WrapWords(c.line, c.width);
        EXPECT_EQ(pieces, c.pieces);
        std::wstring joined;
        for (const std::wstring& piece : pieces)
            joined += piece;
        EXPECT_EQ(joined, c.line);
    }
}

TEST(StringUtils, IndexToCode)
{
    // Digits in base 3, lowest first: 5 is 2 + 1 x 3, giving c then b.
    EXPECT_EQ(IndexToCode(5, "abc"), "cb");
    EXPECT_EQ(IndexToCode(0, "abc"), "aa");
    EXPECT_EQ(IndexToCode(1, "abc"), "ba");
    EXPECT_EQ(IndexToCode(3, "abc"), "ab");
    EXPECT_EQ(IndexToCode(4, ""), "");
}

TEST(StringUtils, NumberParsingTable)
{
    EXPECT_EQ(StringToInt("12abc"), 12);
    EXPECT_EQ(StringToInt("abc"), 0);
    EXPECT_EQ(StringToInt("  -7"), -7);
    EXPECT_EQ(WStringToInt(L"42"), 42);
    EXPECT_EQ(WStringToUInt(L"4294967295"), 4294967295u);
    EXPECT_EQ(WStringToUShort(L"65535"), 65535u);
    EXPECT_FLOAT_EQ(WStringToFloat(L"2.5x"), 2.5f);
    int value = 9;
    EXPECT_FALSE(TryStringToInt("abc", value));
    // A failed parse leaves the variable alone, so it can hold a default beforehand; StringToInt
    // gives 0 instead.
    EXPECT_EQ(value, 9);
    EXPECT_TRUE(TryStringToInt("15", value));
    EXPECT_EQ(value, 15);
    uint32_t u = 3;
    EXPECT_FALSE(TryStringToUInt("", u));
    EXPECT_EQ(u, 3u);
}

TEST(StringUtils, NumberPrintingUsesTheClassicLocale)
{
    EXPECT_EQ(IntToString(-12), "-12");
    EXPECT_EQ(UnsignedToString(4294967295u), "4294967295");
    EXPECT_EQ(UIntToWString(7), L"7");
    EXPECT_EQ(FloatToString(1.0f), "1");
    EXPECT_EQ(FloatToString(0.5f), "0.5");
    // The nearest float is about 1.10000002; the extra digits must not show.
    EXPECT_EQ(FloatToString(1.1f), "1.1");
    EXPECT_EQ(FloatToWString(90.0f), L"90");
}

TEST(StringUtils, TimestampHasFourteenDigits)
{
    const std::string stamp = GetTimestamp();
    ASSERT_EQ(stamp.size(), 14u);
    for (char c : stamp)
        EXPECT_TRUE(c >= '0' && c <= '9');
}

TEST(StringUtils, FileTests)
{
    const auto path = std::filesystem::temp_directory_path() / "hv_stringutils_file.bin";
    {
        std::ofstream out(path, std::ios::binary);
        out << "12345";
    }
    EXPECT_TRUE(FileExists(path.string()));
    EXPECT_TRUE(FileExistsForReading(path.string()));
    EXPECT_EQ(FileSize(path.string()), 5);
    std::filesystem::remove(path);
    EXPECT_FALSE(FileExists(path.string()));
    // A missing file has size 0, so FileSize alone does not tell it from an empty one.
    EXPECT_EQ(FileSize(path.string()), 0);
}
