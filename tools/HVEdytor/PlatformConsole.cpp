#include "PlatformConsole.h"

#include <clocale>
#include <cstdio>

void PlatformConsole::Open()
{
    // Unbuffered, so a line printed just before a crash is not lost.
    std::setvbuf(stderr, nullptr, _IONBF, 0);
    // Character classification for non-ASCII text; numbers stay in the
    // classic locale.
    std::setlocale(LC_CTYPE, "");
    std::setlocale(LC_NUMERIC, "C");
}

void PlatformConsole::Close()
{
    std::fflush(stderr);
}
