/*
 * Builds formatted text from printf-style formats, wide and narrow. The wide path scans the format
 * once, takes arguments from the list in the order the format names them, and sends each
 * conversion one of two ways: strings and characters are copied and padded here, while numbers and
 * pointers go to the C library one at a time with a rebuilt spec. The narrow path leaves the whole
 * job to the C library, and a separate function fills a single placeholder without any printf
 * parsing. Wide results are capped at a fixed length.
 */
#include "Utils/WideFormat.h"

#include <cstdio>
#include <cwchar>
#include <vector>

namespace
{
constexpr size_t kMaxLength = 1 << 16;

// A width of -1, meaning none was given, yields no padding, and text longer than the width is
// never cut.
void AppendPadded(std::wstring& out, const std::wstring& text, bool leftAlign, int width)
{
    const int pad = width > static_cast<int>(text.size()) ? width - static_cast<int>(text.size()) : 0;
    if (!leftAlign)
        out.append(static_cast<size_t>(pad), L' ');
    out += text;
    if (leftAlign)
        out.append(static_cast<size_t>(pad), L' ');
}

// Formats one numeric conversion through the C library with a buffer that
// grows as needed.
template <typename T>
std::wstring FormatOne(const std::wstring& spec, T value)
{
    std::vector<wchar_t> buffer(64);
    for (;;)
    {
        // swprintf returns a negative value when the buffer is too small and does not tell the
        // size needed, unlike snprintf. So the buffer grows fourfold, from 64 up to 65536
        // characters, before the conversion gives up with empty text.
        const int written = std::swprintf(buffer.data(), buffer.size(), spec.c_str(), value);
        if (written >= 0 && static_cast<size_t>(written) < buffer.size())
            return std::wstring(buffer.data(), static_cast<size_t>(written));
        if (buffer.size() >= kMaxLength)
            return std::wstring();
        buffer.resize(buffer.size() * 4);
    }
}
} // namespace

// A null format gives empty text. The arguments are used up by the call, so the caller may only
// va_end the list afterwards.
std::wstring FormatWideV(const wchar_t* format, va_list args)
{
    std::wstring out;
    if (!format)
        return out;
    const wchar_t* p = format;
    // The length is checked only between steps, so one long string can overshoot the limit; the
    // resize after the loop trims it.
    while (*p && out.size() < kMaxLength)
    {
        if (*p != L'%')
        {
            out += *p++;
            continue;
        }
        const wchar_t* specStart = p++;
        if (*p == L'%')
        {
            out += L'%';
            ++p;
            continue;
        }
        bool leftAlign = false;
        std::wstring flags;
        // The test of *p is needed because wcschr also finds the terminating null, which would
        // carry the loop past the end of the format. The length loop below needs it for the same
        // reason.
        while (*p && std::wcschr(L"-+ #0", *p))
        {
            if (*p == L'-')
                leftAlign = true;
            flags += *p++;
        }
        int width = -1;
        if (*p == L'*')
        {
            width = va_arg(args, int);
            if (width < 0)
            {
                leftAlign = true;
                width = -width;
            }
            ++p;
        }
        else if (*p >= L'0' && *p <= L'9')
        {
            width = 0;
            while (*p >= L'0' && *p <= L'9')
                width = width * 10 + (*p++ - L'0');
        }
        int precision = -1;
        if (*p == L'.')
        {
            ++p;
            // A dot without digits means precision 0, so "%.s" prints nothing. A negative value
            // from '*' fails the later >= 0 tests and counts as no precision.
            precision = 0;
            if (*p == L'*')
            {
                precision = va_arg(args, int);
                ++p;
            }
            else
                while (*p >= L'0' && *p <= L'9')
                    precision = precision * 10 + (*p++ - L'0');
        }
        std::wstring length;
        while (*p && std::wcschr(L"hlLqjzt", *p))
            length += *p++;
        const wchar_t conv = *p;
        // A format that ends inside a conversion stops here and the unfinished part is dropped:
        // "abc%5" gives "abc".
        if (!conv)
            break;
        ++p;

        // Rebuild the spec with a resolved width and precision for the C library.
        std::wstring spec = L"%" + flags;
        // Any '*' has already taken its argument, so its value is written as digits and FormatOne
        // has just one argument to pass: "%0*d" with width 5 becomes "%05d".
        if (width >= 0)
            spec += std::to_wstring(width);
        if (precision >= 0)
            spec += L"." + std::to_wstring(precision);

        switch (conv)
        {
        case L's':
        case L'S':
        {
            std::wstring text;
            const bool narrow = (conv == L'S') || length == L"h";
            if (narrow)
            {
                const char* s = va_arg(args, const char*);
                if (!s)
                    s = "(null)";
                // Widens bytes exactly as StringToWString does, so WStringToUtf8 can restore them.
                for (const char* c = s; *c; ++c)
                    text += static_cast<wchar_t>(
                        static_cast<uint16_t>(static_cast<int16_t>(static_cast<int8_t>(*c))));
            }
            else
            {
                const wchar_t* s = va_arg(args, const wchar_t*);
                text = s ? s : L"(null)";
            }
            // The cut happens after the full copy, so the argument must be null-terminated even
            // when a precision is given.
            if (precision >= 0 && text.size() > static_cast<size_t>(precision))
                text.resize(static_cast<size_t>(precision));
            AppendPadded(out, text, leftAlign, width);
            break;
        }
        case L'c':
        case L'C':
        {
            // A char passed through "..." arrives as an int and may be negative; for %C the cast
            // brings it back to 0 to 255.
            const int c = va_arg(args, int);
            std::wstring text(1, static_cast<wchar_t>(conv == L'C' ? static_cast<unsigned char>(c) : c));
            AppendPadded(out, text, leftAlign, width);
            break;
        }
        case L'd':
        case L'i':
        case L'u':
        case L'x':
        case L'X':
        case L'o':
        {
            spec += length;
            spec += conv;
            // The type read must match the size the caller passed, or the arguments after it would
            // be misread. Types shorter than int arrive as int, so "h" and "hh" share the last
            // branch.
            if (length == L"ll" || length == L"q" || length == L"j")
                out += FormatOne(spec, va_arg(args, long long));
            else if (length == L"l" || length == L"z" || length == L"t")
                out += FormatOne(spec, va_arg(args, long));
            else
                out += FormatOne(spec, va_arg(args, int));
            break;
        }
        case L'f':
        case L'F':
        case L'e':
        case L'E':
        case L'g':
        case L'G':
        case L'a':
        case L'A':
        {
            spec += conv;
            if (length == L"L")
            {
                // The L must stand just before the conversion letter: "%.2f" becomes "%.2Lf". For
                // a double, an "l" changes nothing and is left out.
                spec.insert(spec.size() - 1, L"L");
                out += FormatOne(spec, va_arg(args, long double));
            }
            else
                out += FormatOne(spec, va_arg(args, double));
            break;
        }
        case L'p':
            out += FormatOne(std::wstring(L"%p"), va_arg(args, void*));
            break;
        default:
            // Unknown conversion: keep the text as written.
            out.append(specStart, p);
            break;
        }
    }
    if (out.size() > kMaxLength)
        out.resize(kMaxLength);
    return out;
}

std::wstring FormatWide(const wchar_t* format, ...)
{
    va_list args;
    va_start(args, format);
    std::wstring result = FormatWideV(format, args);
    va_end(args);
    return result;
}

std::string FormatNarrowV(const char* format, va_list args)
{
    va_list copy;
    // The measuring pass uses up the list it is given, so it works on a copy and leaves args for
    // the real write.
    va_copy(copy, args);
    const int needed = std::vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    std::string out;
    if (needed > 0)
    {
        // vsnprintf also writes a terminating null, so the string gets one extra character that
        // the second resize takes off.
        out.resize(static_cast<size_t>(needed) + 1);
        std::vsnprintf(out.data(), out.size(), format, args);
        out.resize(static_cast<size_t>(needed));
    }
    return out;
}

std::string FormatNarrow(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    std::string out = FormatNarrowV(format, args);
    va_end(args);
    return out;
}

std::wstring FillIntegerPlaceholder(const std::wstring& format, long long value)
{
    const size_t at = format.find(L"%d");
    if (at == std::wstring::npos)
        return format;
    std::wstring text = format.substr(0, at);
    text += std::to_wstring(value);
    // Skips the two characters of "%d" and copies the rest unread: "%d/%d" with 7 gives "7/%d".
    text += format.substr(at + 2);
    return text;
}
