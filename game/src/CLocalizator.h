#ifndef CLOCALIZATOR_H
#define CLOCALIZATOR_H

#include "Utils/CSingleton.h"

#include <array>
#include <cstdint>
#include <map>
#include <string>

// The current locale: user-visible texts by key, merged from locale files, and
// the font files of the four text kinds. A text that begins with "$" names a
// key.
class CLocalizator : public CSingleton<CLocalizator>
{
    friend class CSingleton<CLocalizator>;

public:
    enum EFont
    {
        FontMenu,
        FontDialog,
        FontMessage,
        FontConsole,
        FontCount
    };

    // Merges one locale file; later files override earlier keys.
    void LoadLocale(const std::string& path);

    // "???" for an unknown key, the empty text while no locale is loaded.
    const std::wstring& GetText(const std::string& key) const;
    std::wstring Translate(const std::string& text) const;
    std::wstring TranslateW(const std::wstring& text) const;
    // Empty while no locale is loaded.
    const std::string& GetFont(EFont font) const { return mFonts[font]; }

private:
    CLocalizator();
    ~CLocalizator() override;

    bool mLoaded = false;
    std::map<uint64_t, std::wstring> mTexts;
    std::wstring mLocaleName;
    std::wstring mLocaleCode;
    std::array<std::string, FontCount> mFonts;
};

#endif
