#ifndef SCREENTEXTS_H
#define SCREENTEXTS_H

#include <string>

namespace System::Input
{
class CBindManager;
}
using System::Input::CBindManager;

namespace GUI
{
// What the game screens read from the locale and the bindings.

// The locale's font of the slot (CLocale::EFontSlot); "" before a locale is
// loaded.
std::string LocaleFont(int slot);
// The same, or the fixed font "data/GUI/argor.ttf" before a locale is loaded:
// messages, subtitles, conversations and the notepad show their texts even
// then.
std::string LocaleFontOrFixed(int slot);
// The locale's text of the key; the localizator's stand-in without one.
std::wstring LocaleText(const std::string& key);
// The name of the key bound to the action; "" when there is no bind manager
// or the action has no key.
std::wstring ActionKeyName(const CBindManager* binds, const std::string& action);
// The first action's key name, else the second's; "" when neither has a key.
std::wstring ActionKeyName(const CBindManager* binds, const std::string& action, const std::string& fallback);
} // namespace GUI

#endif
