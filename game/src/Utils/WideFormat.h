#ifndef WIDEFORMAT_H
#define WIDEFORMAT_H

#include <cstdarg>
#include <string>

// printf-style formatting of the engine's wide format strings. In them "%s" and
// "%ls" take a wide string (const wchar_t*), "%S" a narrow one (const char*),
// "%c" a wide character and "%C" a narrow one; numbers follow the C library.
// Strings are copied by us rather than through the C library so that bytes
// outside the current locale never make a line vanish; a very long result is
// truncated, never dropped.
std::wstring FormatWide(const wchar_t* format, ...);
std::wstring FormatWideV(const wchar_t* format, va_list args);

// A text with one whole-number placeholder ("%d") filled in, the first one;
// everything else stays as written. For formats that come from data files
// (locale texts), which must not be handed to printf.
std::wstring FillIntegerPlaceholder(const std::wstring& format, long long value);

// The same for narrow format strings ("%s" narrow, "%ls" wide) through the C
// library, as the diagnostic lines are formatted.
std::string FormatNarrow(const char* format, ...) __attribute__((format(printf, 1, 2)));
std::string FormatNarrowV(const char* format, va_list args) __attribute__((format(printf, 1, 0)));

#endif
