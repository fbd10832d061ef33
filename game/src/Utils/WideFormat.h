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

// The same for narrow format strings ("%s" narrow, "%ls" wide) through the C
// library, as the diagnostic lines are formatted.
std::string FormatNarrow(const char* format, ...) __attribute__((format(printf, 1, 2)));
std::string FormatNarrowV(const char* format, va_list args) __attribute__((format(printf, 1, 0)));

#endif
