#ifndef CLOCALE_H
#define CLOCALE_H

#include "LocaleEntry.h"

#include <cstdint>
#include <map>
#include <string>

// The current locale: every entry read so far, keyed by the hash of its key.
struct CLocale
{
    enum EFontSlot
    {
        FontMenu,
        FontDialog,
        FontMessage,
        FontConsole,
        FontSlotCount
    };

    std::map<uint64_t, LocaleEntry> mEntries;
    std::wstring mLocaleName;
    std::wstring mLocaleCode;
    std::string mFonts[FontSlotCount];
};

#endif
