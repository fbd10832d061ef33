/*
 * Keeps interface texts, with their sizes and paddings, in one map filled from XML files and
 * searched by the hash of the key. Each loaded file adds to the map or replaces entries, and the
 * fonts are then resolved from it again. Until the first load there is no locale, and lookups
 * return fixed fallbacks.
 */
#include "CLocalizator.h"

#include "Utils/Diagnostics.h"
#include "Utils/Hash.h"
#include "Utils/StringUtils.h"
#include "Utils/XmlDocument.h"

// Both tables follow the order of EFontSlot and must change together with it.
const char* const CLocalizator::FONT_KEYS[CLocale::FontSlotCount] = {"FONT_MENU", "FONT_DIALOG",
                                                                     "FONT_MESSAGE", "FONT_CONSOLE"};
const char* const CLocalizator::DEFAULT_FONTS[CLocale::FontSlotCount] = {
    "data/GUI/argbrujs.ttf", "data/GUI/verdana.ttf", "data/GUI/monotype-corsiva.ttf",
    "data/GUI/free_mono.ttf"};

namespace
{
// GetText returns references, so its fallbacks must outlive the call.
const std::wstring kUnknownText = L"???";
const std::wstring kNoLocaleText;
} // namespace

CLocalizator::CLocalizator()
{
    Diagnostics::Line("CLocalizator::CLocalizator()");
}

CLocalizator::~CLocalizator()
{
    Diagnostics::Line("CLocalizator::~CLocalizator()");
}

void CLocalizator::LoadLocale(const std::string& file)
{
    if (!mLocale)
    {
        mLocale = std::make_unique<CLocale>();
        for (int slot = 0; slot < CLocale::FontSlotCount; ++slot)
            mLocale->mFonts[slot] = DEFAULT_FONTS[slot];
    }

    XmlDocument doc(file, "root");
    if (!doc.GetRoot() || doc.GetString("type") != "locale")
        return;

    mLocale->mLocaleName = DecodeUtf8Text(doc.GetString("name"));
    mLocale->mLocaleCode = DecodeUtf8Text(doc.GetString("code"));

    int added = 0;
    for (xml_node* node = doc.GetChild("entry"); node; node = node->next_sibling("entry"))
    {
        LocaleEntry entry;
        entry.mText = DecodeUtf8Text(doc.GetString("value", node));

        const std::string size = doc.GetString("size", node);
        if (!size.empty())
        {
            entry.mSize = StringToFloat(size);
            // "80%" clears the flag, "24" sets it.
            entry.mSizeNotPercent = size.back() != '%';
        }

        const std::string padding = doc.GetString("padding", node);
        if (!padding.empty())
        {
            const std::vector<std::string> pieces = SplitByComma(padding);
            // Fewer than four values leave the remaining sides at their defaults; extra ones are
            // ignored.
            for (size_t i = 0; i < pieces.size() && i < 4; ++i)
                entry.mPadding[i] = StringToFloat(pieces[i]);
        }

        const uint64_t hash = SuperFastHash64(doc.GetString("key", node));
        // Only new keys are counted, so a file that merely replaces texts reports 0.
        if (mLocale->mEntries.insert_or_assign(hash, std::move(entry)).second)
            ++added;
    }
    Diagnostics::Printf("Locale: %d keys in %s\n", added, file.c_str());

    // Must follow the loop, as font names are ordinary entries.
    ResolveFonts();
}

void CLocalizator::ResolveFonts()
{
    for (int slot = 0; slot < CLocale::FontSlotCount; ++slot)
    {
        const std::string font = WStringToUtf8(GetText(FONT_KEYS[slot]));
        mLocale->mFonts[slot] = font == "???" ? DEFAULT_FONTS[slot] : font;
    }
}

LocaleEntry CLocalizator::GetEntry(const std::string& key) const
{
    if (mLocale)
    {
        const auto it = mLocale->mEntries.find(SuperFastHash64(key));
        if (it != mLocale->mEntries.end())
            return it->second;
    }
    LocaleEntry undefined;
    undefined.mText = L"-undefined-";
    return undefined;
}

// The reference stays valid while other entries are added, but its text changes if a later file
// replaces this key.
const std::wstring& CLocalizator::GetText(const std::string& key) const
{
    if (!mLocale)
        return kNoLocaleText;
    const auto it = mLocale->mEntries.find(SuperFastHash64(key));
    return it != mLocale->mEntries.end() ? it->second.mText : kUnknownText;
}

float CLocalizator::GetSize(const std::string& key) const
{
    if (!mLocale)
        return 100.0f;
    const auto it = mLocale->mEntries.find(SuperFastHash64(key));
    return it != mLocale->mEntries.end() ? it->second.mSize : 100.0f;
}

// "$ERR" looks up "ERR"; text without the sign is only decoded.
std::wstring CLocalizator::Translate(const std::string& text) const
{
    if (!text.empty() && text[0] == '$')
        return GetText(text.substr(1));
    return DecodeUtf8Text(text);
}

std::wstring CLocalizator::TranslateW(const std::wstring& text) const
{
    if (!text.empty() && text[0] == L'$')
        return GetText(WStringToUtf8(text.substr(1)));
    return text;
}

const std::string& CLocalizator::GetFont(int slot) const
{
    // Static, because a reference to one of these strings is returned.
    static const std::string defaults[CLocale::FontSlotCount] = {DEFAULT_FONTS[0], DEFAULT_FONTS[1],
                                                                 DEFAULT_FONTS[2], DEFAULT_FONTS[3]};
    HV_ASSERT(slot >= 0 && slot < CLocale::FontSlotCount);
    return mLocale ? mLocale->mFonts[slot] : defaults[slot];
}
