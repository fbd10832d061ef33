#include "CLocalizator.h"

#include "Utils/Hash.h"
#include "Utils/StringUtils.h"
#include "Utils/XmlDocument.h"

#include <cstdio>

namespace
{
const char* const kFontKeys[CLocalizator::FontCount] = {"FONT_MENU", "FONT_DIALOG", "FONT_MESSAGE",
                                                        "FONT_CONSOLE"};
const char* const kDefaultFonts[CLocalizator::FontCount] = {"data/GUI/argbrujs.ttf", "data/GUI/verdana.ttf",
                                                            "data/GUI/monotype-corsiva.ttf",
                                                            "data/GUI/free_mono.ttf"};
} // namespace

CLocalizator::CLocalizator()
{
    std::fprintf(stderr, "CLocalizator::CLocalizator()\n");
}

CLocalizator::~CLocalizator()
{
    std::fprintf(stderr, "CLocalizator::~CLocalizator()\n");
}

void CLocalizator::LoadLocale(const std::string& path)
{
    XmlDocument document(path, "root");
    xml_node* root = document.GetRoot();
    if (!root || document.GetString("type", root) != "locale")
        return;
    mLoaded = true;
    mLocaleName = DecodeToWide(document.GetString("name", root));
    mLocaleCode = DecodeToWide(document.GetString("code", root));
    int added = 0;
    for (xml_node* entry = root->first_node("entry"); entry; entry = entry->next_sibling("entry"))
    {
        const uint64_t hash = SuperFastHash64(document.GetString("key", entry));
        const bool isNew = mTexts.find(hash) == mTexts.end();
        mTexts[hash] = DecodeToWide(document.GetString("value", entry));
        if (isNew)
            ++added;
    }
    std::fprintf(stderr, "Locale: %d keys in %s\n", added, path.c_str());
    for (int i = 0; i < FontCount; ++i)
    {
        const std::string font = WStringToString(GetText(kFontKeys[i]));
        mFonts[static_cast<size_t>(i)] = font == "???" ? kDefaultFonts[i] : font;
    }
}

const std::wstring& CLocalizator::GetText(const std::string& key) const
{
    static const std::wstring kNothing;
    static const std::wstring kUnknown = L"???";
    if (!mLoaded)
        return kNothing;
    const std::map<uint64_t, std::wstring>::const_iterator found = mTexts.find(SuperFastHash64(key));
    return found == mTexts.end() ? kUnknown : found->second;
}

std::wstring CLocalizator::Translate(const std::string& text) const
{
    if (!text.empty() && text[0] == '$')
        return GetText(text.substr(1));
    return DecodeToWide(text);
}

std::wstring CLocalizator::TranslateW(const std::wstring& text) const
{
    if (!text.empty() && text[0] == L'$')
        return GetText(WStringToString(text.substr(1)));
    return text;
}
