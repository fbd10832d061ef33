#ifndef CLOCALIZATOR_H
#define CLOCALIZATOR_H

#include "CLocale.h"
#include "Utils/CSingleton.h"

#include <memory>
#include <string>

// Translates locale keys into the current language's texts. A text that begins
// with "$" names a key; any other text is shown as it is.
class CLocalizator : public CSingleton<CLocalizator>
{
    friend class CSingleton<CLocalizator>;

public:
    // Merges one locale file into the current locale; later files override
    // earlier keys.
    void LoadLocale(const std::string& file);

    LocaleEntry GetEntry(const std::string& key) const;
    // Valid until the next load.
    const std::wstring& GetText(const std::string& key) const;
    float GetSize(const std::string& key) const;
    // The key's text for "$KEY", else the text itself, decoded from UTF-8
    // as every text read from a locale file is (DecodeUtf8Text).
    std::wstring Translate(const std::string& text) const;
    std::wstring TranslateW(const std::wstring& text) const;

    // The font file of a slot (CLocale::EFontSlot).
    const std::string& GetFont(int slot) const;
    bool HasLocale() const { return mLocale != nullptr; }
    const CLocale* GetLocale() const { return mLocale.get(); }

    static const char* const FONT_KEYS[CLocale::FontSlotCount];
    static const char* const DEFAULT_FONTS[CLocale::FontSlotCount];

private:
    CLocalizator();
    ~CLocalizator() override;

    void ResolveFonts();

    std::unique_ptr<CLocale> mLocale;
};

#endif
