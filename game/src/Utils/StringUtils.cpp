/*
 * Moves text between the engine's narrow byte strings and wide strings, cuts and trims it, turns
 * numbers into text and back, and answers simple questions about files. The two encodings meet in
 * a pair of helpers that write and read single UTF-8 sequences; the wide conversions loop over
 * these and fall back to one byte wherever a sequence is invalid. The number functions are thin
 * wrappers over templates that run a stream in the classic locale, so their results do not depend
 * on the user's language settings. The functions here keep no state between calls.
 */
#include "Utils/StringUtils.h"

#include <algorithm>
#include <ctime>
#include <fstream>
#include <locale>
#include <sstream>

std::wstring StringToWString(const std::string& s)
{
    std::wstring out(s.size(), L'\0');
    for (size_t i = 0; i < s.size(); ++i)
    {
        // Going through int8_t makes bytes above 127 negative whether or not plain char is signed.
        // The uint16_t step then stops the sign from filling a 32-bit wchar_t: 0xE9 must end as
        // 0xFFE9, not 0xFFFFFFE9, or WStringToUtf8 would not recognise it as a widened byte.
        const int16_t widened = static_cast<int8_t>(s[i]);
        out[i] = static_cast<wchar_t>(static_cast<uint16_t>(widened));
    }
    return out;
}

std::wstring DecodeToWide(const std::string& s)
{
    return StringToWString(s);
}

namespace
{
void AppendUtf8(std::string& out, uint32_t c)
{
    if (c < 0x80)
        out += static_cast<char>(c);
    else if (c < 0x800)
    {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
    else if (c < 0x10000)
    {
        // For example 0x20AC gives 0xE2 (top bits 2), 0x82 (middle six bits 0x02) and 0xAC (low
        // six bits 0x2C).
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
    else if (c < 0x110000)
    {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
    else
        out += '?';
}

// Decodes one UTF-8 sequence at s[i]; returns its length, 0 when invalid.
size_t DecodeUtf8(const std::string& s, size_t i, uint32_t& cp)
{
    const unsigned char b0 = static_cast<unsigned char>(s[i]);
    size_t len = 0;
    // The smallest code point that needs this many bytes. It lets the final test refuse overlong
    // forms: 0xC0 0x80 decodes to 0, below 0x80, and so is invalid.
    uint32_t minValue = 0;
    if (b0 < 0x80)
    {
        cp = b0;
        return 1;
    }
    if ((b0 & 0xE0) == 0xC0)
    {
        len = 2;
        cp = b0 & 0x1F;
        minValue = 0x80;
    }
    else if ((b0 & 0xF0) == 0xE0)
    {
        len = 3;
        cp = b0 & 0x0F;
        minValue = 0x800;
    }
    else if ((b0 & 0xF8) == 0xF0)
    {
        len = 4;
        cp = b0 & 0x07;
        minValue = 0x10000;
    }
    else
        return 0;
    // Must come before the loop below, which reads up to s[i + len - 1]; a sequence cut off by the
    // end of the string counts as invalid.
    if (i + len > s.size())
        return 0;
    for (size_t k = 1; k < len; ++k)
    {
        const unsigned char b = static_cast<unsigned char>(s[i + k]);
        if ((b & 0xC0) != 0x80)
            return 0;
        cp = (cp << 6) | (b & 0x3F);
    }
    // By now cp has been written even if the sequence is refused, so callers must look at the
    // returned length before using cp.
    if (cp < minValue || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
        return 0;
    return len;
}
} // namespace

std::string WStringToUtf8(const std::wstring& s)
{
    std::string out;
    out.reserve(s.size());
    for (wchar_t wc : s)
    {
        const uint32_t c = static_cast<uint32_t>(wc);
        if (c >= 0xFF80 && c <= 0xFFFF)
            out += static_cast<char>(c & 0xFF);
        else
            AppendUtf8(out, c);
    }
    return out;
}

std::wstring DecodeUtf8Text(const std::string& utf8)
{
    std::wstring out;
    // An upper bound: a sequence yields at most one wide character per byte, so the loop never
    // outgrows it.
    out.reserve(utf8.size());
    size_t i = 0;
    while (i < utf8.size())
    {
        uint32_t cp = 0;
        const size_t len = DecodeUtf8(utf8, i, cp);
        // The widened bytes stand for themselves: a character among them
        // stays in its bytes, or it would narrow back to one byte.
        if (len == 0 || (cp >= 0xFF80 && cp <= 0xFFFF))
        {
            // An invalid start consumes a single byte, so decoding can pick up again at the very
            // next one. A valid character in the reserved range is taken whole: U+FFE5 is stored
            // as 0xEF 0xBF 0xA5 and becomes the three values 0xFFEF, 0xFFBF, 0xFFA5.
            const size_t bytes = len == 0 ? 1 : len;
            out += StringToWString(utf8.substr(i, bytes));
            i += bytes;
            continue;
        }
        out += static_cast<wchar_t>(cp);
        i += len;
    }
    return out;
}

std::u32string WStringToCodePoints(const std::wstring& s)
{
    // Narrowing first lets widened bytes that sit side by side join into one character: 0xFFC3
    // 0xFFA9 becomes the bytes 0xC3 0xA9, which decode to U+00E9.
    const std::string bytes = WStringToUtf8(s);
    std::u32string out;
    out.reserve(bytes.size());
    size_t i = 0;
    while (i < bytes.size())
    {
        uint32_t cp = 0;
        const size_t len = DecodeUtf8(bytes, i, cp);
        if (len == 0)
        {
            out += static_cast<char32_t>(static_cast<unsigned char>(bytes[i]));
            ++i;
        }
        else
        {
            out += static_cast<char32_t>(cp);
            i += len;
        }
    }
    return out;
}

namespace
{
template <typename S>
S TrimAny(const S& s)
{
    auto isBlank = [](auto c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; };
    size_t b = 0;
    size_t e = s.size();
    while (b < e && isBlank(s[b]))
        ++b;
    // Testing e > b first keeps e - 1 from wrapping on empty text; text of blanks alone ends with
    // b == e and gives an empty string.
    while (e > b && isBlank(s[e - 1]))
        --e;
    return s.substr(b, e - b);
}
} // namespace

std::string TrimString(const std::string& s)
{
    return TrimAny(s);
}

std::wstring TrimWString(const std::wstring& s)
{
    return TrimAny(s);
}

// Changes only ASCII letters, without asking the locale, so the bytes of multi-byte UTF-8
// characters pass through intact.
std::string StringToUpper(const std::string& s)
{
    std::string out = s;
    for (char& c : out)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 32);
    return out;
}

std::vector<std::wstring> SplitLines(const std::wstring& s)
{
    std::vector<std::wstring> out;
    size_t start = 0;
    for (;;)
    {
        const size_t nl = s.find(L'\n', start);
        if (nl == std::wstring::npos)
        {
            // When the text is empty or ends in a line feed, start equals the size and this adds
            // an empty last entry.
            out.push_back(s.substr(start));
            break;
        }
        out.push_back(s.substr(start, nl - start));
        start = nl + 1;
    }
    return out;
}

std::vector<std::wstring> WrapWords(const std::wstring& line, size_t width)
{
    // With a width of 0 the cut could fall at start itself and the loop would never advance.
    width = std::max<size_t>(width, 1);
    std::vector<std::wstring> pieces;
    size_t start = 0;
    // The subtraction is unsigned, so start must never pass the end of the line; both ways of
    // choosing next below keep to that.
    while (line.size() - start > width)
    {
        // A blank right after a full piece is a cut too; a piece that would
        // hold only blanks is no cut.
        const size_t blank = line.rfind(L' ', start + width);
        const size_t lastWord =
            blank == std::wstring::npos ? std::wstring::npos : line.find_last_not_of(L' ', blank);
        // The fallback cuts inside a long word. With width 5, "ab cd ef" instead finds the blank
        // at 5 and the word end at 4, so next becomes 6 and the pieces are "ab cd " and "ef".
        size_t next = start + width;
        // The search gives npos when only blanks follow the cut; the minimum turns that into the
        // end of the line.
        if (lastWord != std::wstring::npos && lastWord >= start)
            next = std::min(line.find_first_not_of(L' ', blank), line.size());
        pieces.push_back(line.substr(start, next - start));
        start = next;
    }
    // Blanks that ended the line at a cut leave no empty piece behind.
    if (pieces.empty() || start < line.size())
        pieces.push_back(line.substr(start));
    return pieces;
}

// Empty text gives one empty entry, and a comma at the end adds an empty last one. "a,,b" gives
// "a" and ",b".
std::vector<std::string> SplitByComma(const std::string& s)
{
    std::vector<std::string> out;
    size_t start = 0;
    for (;;)
    {
        // The search starts one past the piece's start, so a comma opening a
        // piece belongs to it.
        const size_t comma = s.find(',', start + 1);
        if (comma == std::string::npos)
        {
            out.push_back(start <= s.size() ? s.substr(start) : std::string());
            break;
        }
        out.push_back(s.substr(start, comma - start));
        start = comma + 1;
    }
    return out;
}

// Replaces whatever out held. A separator that meets an empty piece is kept as its first
// character, so "a,,b" gives "a" and ",b"; unlike SplitByComma, "a," gives just "a", and empty
// text gives no entries.
void SplitByChar(const std::string& s, char separator, std::vector<std::string>& out)
{
    out.clear();
    std::string piece;
    for (char c : s)
    {
        if (c == separator && !piece.empty())
        {
            out.push_back(piece);
            piece.clear();
        }
        else
            piece += c;
    }
    if (!piece.empty())
        out.push_back(piece);
}

// Writes two base-k digits, the lowest first: with the alphabet "abc", 5 gives "cb". Codes repeat
// once n reaches k * k.
std::string IndexToCode(unsigned n, const std::string& alphabet)
{
    if (alphabet.empty())
        return std::string();
    const size_t k = alphabet.size();
    std::string code;
    code += alphabet[n % k];
    code += alphabet[(n / k) % k];
    return code;
}

namespace
{
// Zero can mean a real 0, text with no number, or a number out of range for T; callers that must
// tell these apart use the Try functions.
template <typename T, typename S>
T ReadNumberOrZero(const S& s)
{
    T value{};
    if (!TryReadNumber(s, value))
        return T{};
    return value;
}
} // namespace

int StringToInt(const std::string& s)
{
    return ReadNumberOrZero<int>(s);
}

int WStringToInt(const std::wstring& s)
{
    return ReadNumberOrZero<int>(s);
}

uint32_t WStringToUInt(const std::wstring& s)
{
    return ReadNumberOrZero<uint32_t>(s);
}

// Text beyond the 16-bit range is a failed read, not a truncated one: "70000" gives 0, not 4464.
uint16_t WStringToUShort(const std::wstring& s)
{
    return ReadNumberOrZero<uint16_t>(s);
}

float WStringToFloat(const std::wstring& s)
{
    return ReadNumberOrZero<float>(s);
}

float StringToFloat(const std::string& s)
{
    return ReadNumberOrZero<float>(s);
}

bool TryStringToInt(const std::string& s, int& out)
{
    return TryReadNumber(s, out);
}

bool TryStringToUInt(const std::string& s, uint32_t& out)
{
    return TryReadNumber(s, out);
}

bool TryStringToFloat(const std::string& s, float& out)
{
    return TryReadNumber(s, out);
}

namespace
{
template <typename C, typename T>
std::basic_string<C> WriteNumber(T v)
{
    std::basic_ostringstream<C> stream;
    // A new stream takes the global locale, which might group digits or write a decimal comma;
    // TryReadNumber reads with the classic one.
    stream.imbue(std::locale::classic());
    stream << v;
    return stream.str();
}
} // namespace

std::string IntToString(int32_t v)
{
    return WriteNumber<char>(v);
}

std::string UnsignedToString(uint32_t v)
{
    return WriteNumber<char>(v);
}

std::wstring UIntToWString(uint32_t v)
{
    return WriteNumber<wchar_t>(v);
}

// Large values turn to exponent form and lose digits: 1234567 becomes "1.23457e+06", so the text
// need not read back as the same number.
std::string FloatToString(float v)
{
    return WriteNumber<char>(v);
}

std::wstring FloatToWString(float v)
{
    return WriteNumber<wchar_t>(v);
}

std::string GetTimestamp()
{
    std::time_t now = std::time(nullptr);
    std::tm local{};
    // Fills the caller's own struct, where localtime would return shared static storage.
    localtime_r(&now, &local);
    char buffer[32];
    std::strftime(buffer, sizeof(buffer), "%Y%m%d%H%M%S", &local);
    return buffer;
}

// Tests by opening the file for reading, so one that exists but may not be read counts as absent.
bool FileExists(const std::string& path)
{
    std::ifstream file(path, std::ios::in | std::ios::binary);
    return file.is_open();
}

bool FileExistsForReading(const std::string& path)
{
    return FileExists(path);
}

// Zero stands for an empty file as well as for one that cannot be opened or measured.
int32_t FileSize(const std::string& path)
{
    std::ifstream file(path, std::ios::in | std::ios::binary);
    if (!file.is_open())
        return 0;
    file.seekg(0, std::ios::end);
    const std::streamoff size = file.tellg();
    if (size < 0)
        return 0;
    return static_cast<int32_t>(size);
}
