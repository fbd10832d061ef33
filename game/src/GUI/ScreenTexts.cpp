/*
 * Looks up what screens display, fonts and texts from the locale and names of bound keys, with an
 * empty string as the sign that a font or key is missing. The versions with a fallback call the
 * plain ones and test for that empty string.
 */
#include "GUI/ScreenTexts.h"

#include "CGameOptions.h"
#include "CLocalizator.h"
#include "Utils/StringUtils.h"
#include "input/CBindManager.h"

using System::Input::CBindManager;

namespace GUI
{
std::string LocaleFont(int slot)
{
    const CLocalizator* localizator = CLocalizator::GetSingletonIfExists();
    if (!localizator || !localizator->HasLocale())
        return std::string();
    return localizator->GetFont(slot);
}

std::string LocaleFontOrFixed(int slot)
{
    std::string font = LocaleFont(slot);
    if (font.empty())
        font = "data/GUI/argor.ttf";
    return font;
}

std::wstring LocaleText(const std::string& key)
{
    return CLocalizator::GetSingleton()->GetText(key);
}

std::wstring ActionKeyName(const CBindManager* binds, const std::string& action)
{
    if (!binds)
        return std::wstring();
    const int key = binds->GetActionKey(action);
    // Zero counts as a key; a negative number alone means unbound.
    if (key < 0)
        return std::wstring();
    return StringToWString(CGameOptions::GetKeyName(key));
}

std::wstring ActionKeyName(const CBindManager* binds, const std::string& action, const std::string& fallback)
{
    std::wstring name = ActionKeyName(binds, action);
    // With null binds the second lookup comes back empty as well.
    if (name.empty())
        name = ActionKeyName(binds, fallback);
    return name;
}
} // namespace GUI
