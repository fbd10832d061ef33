#ifndef STRINGUTILS_H
#define STRINGUTILS_H

#include <cstdint>
#include <locale>
#include <sstream>
#include <string>
#include <vector>

// Engine text comes in two kinds: narrow byte strings (paths, XML values, ids)
// and wide strings. Bytes above 127 widen as signed 8-bit numbers
// (0xE9 -> 0xFFE9), so byte text read from a file keeps every byte.
std::wstring StringToWString(const std::string& s);
std::wstring DecodeToWide(const std::string& s);
// Text a data file shows to the player (locale entries, dialogue lines,
// notes): UTF-8 decoded into characters. A byte that starts no valid
// sequence, and a character from 0xFF80 to 0xFFFF, keeps its widened bytes,
// so WStringToUtf8 gives back exactly the bytes of the file.
std::wstring DecodeUtf8Text(const std::string& utf8);

// The one way back from wide to narrow, for paths, names, numbers and the
// outside world (stderr, the toolkit, the font renderer): the widened bytes
// 0xFF80-0xFFFF become their original bytes again, any other character is
// written as UTF-8. So text read from a file narrows to the bytes it was
// read from, and a typed character never turns into another one ("." or "/").
std::string WStringToUtf8(const std::wstring& s);
// Engine wide text to real Unicode code points for drawing: the byte string it
// stands for is decoded as UTF-8 where valid, byte by byte (Latin-1) otherwise.
std::u32string WStringToCodePoints(const std::wstring& s);

std::string TrimString(const std::string& s);
std::wstring TrimWString(const std::wstring& s);
std::string StringToUpper(const std::string& s);

// Splits at line feeds: always (number of line feeds + 1) entries.
std::vector<std::wstring> SplitLines(const std::wstring& s);
// One line cut into pieces between words, at the last blank that lets a
// piece fill as much of `width` characters (at least one) as it can; the
// blanks at a cut end the piece before it, where they show nothing, even
// past the width, so the pieces joined give the line back. A word longer
// than a piece is cut inside it.
std::vector<std::wstring> WrapWords(const std::wstring& line, size_t width);
std::vector<std::string> SplitByComma(const std::string& s);
void SplitByChar(const std::string& s, char separator, std::vector<std::string>& out);
std::string IndexToCode(unsigned n, const std::string& alphabet);

// Reads one number from the start of the text as a formatted stream does in
// the classic locale (leading blanks skipped, trailing text ignored); false,
// with `out` untouched, when no number starts the text.
template <typename T, typename S>
bool TryReadNumber(const S& text, T& out)
{
    std::basic_istringstream<typename S::value_type> stream(text);
    stream.imbue(std::locale::classic());
    T value{};
    stream >> value;
    if (stream.fail())
        return false;
    out = value;
    return true;
}

int StringToInt(const std::string& s);
int WStringToInt(const std::wstring& s);
uint32_t WStringToUInt(const std::wstring& s);
uint16_t WStringToUShort(const std::wstring& s);
float WStringToFloat(const std::wstring& s);
float StringToFloat(const std::string& s);
bool TryStringToInt(const std::string& s, int& out);
bool TryStringToUInt(const std::string& s, uint32_t& out);
bool TryStringToFloat(const std::string& s, float& out);

std::string IntToString(int32_t v);
std::string UnsignedToString(uint32_t v);
std::wstring UIntToWString(uint32_t v);
// Default stream formatting (six significant digits) in the classic locale.
std::string FloatToString(float v);
std::wstring FloatToWString(float v);

std::string GetTimestamp();

bool FileExists(const std::string& path);
bool FileExistsForReading(const std::string& path);
int32_t FileSize(const std::string& path);

#endif
