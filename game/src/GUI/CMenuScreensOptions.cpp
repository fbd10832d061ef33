// The options screen: video mode, sound, and each player's controls scheme.
#include "CGame.h"
#include "CGameOptions.h"
#include "CLocale.h"
#include "GUI/CButton.h"
#include "GUI/CCheckBox.h"
#include "GUI/CDropList.h"
#include "GUI/CMenuScreens.h"
#include "GUI/CScrollBar.h"
#include "GUI/CTextArea.h"
#include "GUI/CWindow.h"
#include "GUI/MenuWidgets.h"
#include "GUI/ScreenTexts.h"
#include "Utils/StringUtils.h"
#include "audio/CAudioManager.h"
#include "input/CBindManager.h"

#include <SFML/Graphics/RenderWindow.hpp>

#include <algorithm>

using System::Input::CBindManager;

namespace GUI
{
namespace
{
// Plain and hover pictures, first for the closed list and then for the options it opens.
constexpr const char* kDropListImage = "data/GUI/droplist.png";
constexpr const char* kDropListHoverImage = "data/GUI/droplistd.png";
constexpr const char* kOptionImage = "data/GUI/droplist-option.png";
constexpr const char* kOptionHoverImage = "data/GUI/droplist-optiond.png";
// These percentages are passed together with a text mode of 0, unlike the sizes in the message and
// scheme screens, which go with 1.
constexpr float kLabelPercent = 55.0f;
constexpr float kListPercent = 45.0f;
constexpr float kSaveButtonPercent = 38.0f;
// Negative, so the tip opens to the left of the lists, which stand in the right half of the
// window.
constexpr float kSchemeTooltipDx = -400.0f;

// Looks a widget up by name and returns null if the window is null, the name is unknown or the
// widget is of another kind. The cast is unchecked, so kind must be the one that belongs to T; the
// three functions below keep the pairs together.
template <typename T>
T* OptionsFind(const CWindow* window, const std::string& name, int kind)
{
    CGUIObject* widget = window ? window->FindObject(name) : nullptr;
    return widget && widget->mKind == kind ? static_cast<T*>(widget) : nullptr;
}

CCheckBox* OptionsBox(const CWindow* window, const std::string& name)
{
    return OptionsFind<CCheckBox>(window, name, WIDGET_CHECK_BOX);
}

CScrollBar* OptionsBar(const CWindow* window, const std::string& name)
{
    return OptionsFind<CScrollBar>(window, name, WIDGET_SCROLL_BAR);
}

CDropList* OptionsList(const CWindow* window, const std::string& name)
{
    return OptionsFind<CDropList>(window, name, WIDGET_DROP_LIST);
}

void SetOptionChecked(CCheckBox* box, bool checked)
{
    if (box)
        box->mChecked = checked ? 1 : 0;
}

// A missing box counts as unchecked, so SaveOptions would store false for it.
bool IsOptionChecked(const CCheckBox* box)
{
    return box && box->mChecked != 0;
}

// Values from outside the bar's range are pulled to its ends: a volume of 1.3 puts the bar at 1.0.
void SetVolumeBar(CScrollBar* bar, float volume)
{
    if (bar)
        bar->SetValue(std::clamp(volume, 0.0f, 1.0f));
}

// The scheme the player's controls use at this moment, or an empty name if there is none.
std::wstring ActualSchemeName(int player)
{
    const CBindManager* binds = CBindManager::GetActualBindManager(player);
    return binds ? binds->GetName() : std::wstring();
}

// Gives each player's widget its own name, such as controls0 and controls1. Building and looking
// up both use it, so the two can't drift apart.
std::string OptionsListName(const char* prefix, int player)
{
    return prefix + std::to_string(player);
}

// Makes an empty list in the look of this screen; the caller adds the options. Fonts are set at
// once, while the pictures wait for the rest of the screen's.
CDropList* MakeOptionsDropList(CWindow* window, const std::string& name, sf::Vector2f pos,
                               ScreenPictures& pictures, const std::string& screen)
{
    const std::string font = LocaleFont(CLocale::FontDialog);
    CDropList* list = window->CreateDropList(name);
    list->mRelPos = pos;
    list->mRelSize = sf::Vector2f(0.20f, 0.04f);
    list->mSelected->mCentreText = true;
    list->mSelected->SetTextSize(0, font, kListPercent);
    list->mOptionStyle.font = font;
    list->mOptionStyle.relTextSize = kListPercent;
    list->mOptionStyle.centred = true;
    // The callback runs over the options the list has by then, so those added after this call get
    // their pictures too. The list may be gone when it runs, hence the reference and the check.
    pictures.Later(screen,
                   [list = WidgetRef<CDropList>(list)]
                   {
                       if (!list)
                           return;
                       list->SetImages(kDropListImage, kDropListHoverImage);
                       for (CButton* option : list->mOptions)
                           option->SetImages(kOptionImage, kOptionHoverImage, "");
                   });
    return list;
}
} // namespace

// The text doubles as the key of a mode: SaveOptions finds the chosen mode by formatting each
// candidate and comparing. A mode of 1920 by 1080 at 32 bits gives "1920 x 1080 x 32". Lists,
// selection and search must all go through this function, or no text would match.
std::wstring FormatVideoMode(const sf::VideoMode& mode)
{
    return std::to_wstring(mode.width) + L" x " + std::to_wstring(mode.height) + L" x " +
           std::to_wstring(mode.bitsPerPixel);
}

// Builds the window once and then fills it from the game's options. Nothing picked here takes
// effect until SaveOptions runs, since the boxes, bars and lists get no handlers of their own.
void CMenuScreens::BuildOptions()
{
    if (mOptions)
        return;
    const std::string screen = "options";
    CWindow* window = Menu::MenuWindow(screen, Menu::kOptionsBackground, mPictures);
    const std::string dialogFont = LocaleFont(CLocale::FontDialog);
    const std::string menuFont = LocaleFont(CLocale::FontMenu);

    const struct
    {
        const char* name;
        float y;
        const char* key;
    } labels[] = {
        {"resolution-txt", 0.15f, "OPT_RESOLUTION"}, {"fullscreen-txt", 0.23f, "OPT_FULLSCREEN"},
        {"vsync-txt", 0.31f, "OPT_VSYNC"},           {"sound-txt", 0.41f, "OPT_SOUND_LEVEL"},
        {"music-txt", 0.49f, "OPT_MUSIC_LEVEL"},     {"3d-sound-txt", 0.57f, "OPT_3D_SOUND"},
        {"controls-txt0", 0.64f, "OPT_CONTROLS1"},   {"controls-txt1", 0.71f, "OPT_CONTROLS2"},
    };
    for (const auto& label : labels)
    {
        // The fixed font is loaded with the screen's pictures.
        CTextArea* text =
            Menu::RelativeText(window, label.name, sf::Vector2f(0.19f, label.y), sf::Vector2f(0.30f, 0.05f),
                               LocaleText(label.key), "", kLabelPercent);
        mPictures.Later(screen,
                        [text = WidgetRef<CTextArea>(text)]
                        {
                            if (text)
                                text->SetTextSize(0, Menu::kLabelFont, kLabelPercent);
                        });
    }

    CDropList* resolution =
        MakeOptionsDropList(window, "resolution", sf::Vector2f(0.51f, 0.15f), mPictures, screen);
    // Only modes of the desktop's colour depth are offered; otherwise the same size would appear
    // once for each depth the display supports.
    const unsigned desktopBits = sf::VideoMode::getDesktopMode().bitsPerPixel;
    for (const sf::VideoMode& mode : sf::VideoMode::getFullscreenModes())
        if (mode.bitsPerPixel == desktopBits)
            resolution->AddOption(FormatVideoMode(mode));

    const sf::Vector2f boxSize(0.0325f, 0.04f);
    Menu::MenuCheckBox(window, "fullscreen", sf::Vector2f(0.51f, 0.23f), boxSize, mPictures, screen);
    Menu::MenuCheckBox(window, "vsync", sf::Vector2f(0.51f, 0.31f), boxSize, mPictures, screen);
    Menu::MenuScrollBar(window, "sound-volume", sf::Vector2f(0.51f, 0.41f), sf::Vector2f(0.20f, 0.04f), 100,
                        0.16f, mPictures, screen);
    Menu::MenuScrollBar(window, "music-volume", sf::Vector2f(0.51f, 0.50f), sf::Vector2f(0.20f, 0.04f), 100,
                        0.16f, mPictures, screen);
    Menu::MenuCheckBox(window, "3d-sound", sf::Vector2f(0.51f, 0.57f), boxSize, mPictures, screen);

    for (int p = 0; p < kPlayers; ++p)
    {
        // The heights match those of the two controls labels above.
        const float y = p == 0 ? 0.64f : 0.71f;
        const std::string listName = OptionsListName("controls", p);
        CDropList* list = MakeOptionsDropList(window, listName, sf::Vector2f(0.51f, y), mPictures, screen);
        const size_t count = CBindManager::GetBindManagerCount(p);
        for (size_t i = 0; i < count; ++i)
        {
            // Options are added in the order of the bind managers, so i is also the option's place
            // in the list.
            list->AddOption(CBindManager::GetBindManagerName(p, static_cast<int>(i)));
            // AddOption has just put the new button at the end, and its click text serves as the
            // scheme's name in the search below.
            CButton* option = list->mOptions.back();
            std::wstring tip;
            if (CBindManager* binds = CBindManager::FindBindManager(p, option->mClickText))
            {
                tip = binds->GetMenuText();
                tip += L"\n";
                tip += binds->GetBindingsDescription();
            }
            // The index follows the list's name: option 1 of player 0 gets the tooltip controls01.
            Menu::Tooltip(option, listName + std::to_string(i), tip, kSchemeTooltipDx, mPictures, screen);
        }
        CButton* define = Menu::MenuButton(window, OptionsListName("binding-btn", p), sf::Vector2f(0.75f, y),
                                           sf::Vector2f(0.10f, 0.04f), mPictures, screen);
        Menu::EntryLabel(define, "OPT_DEFINE", dialogFont);
        // The name of the screen to show is captured by value, as the handler runs long after this
        // loop.
        const std::wstring target = p == 0 ? L"binding-options0" : L"binding-options1";
        define->mOnClick = [this, target] { OpenBindingOptions(target); };
    }

    CButton* save = Menu::MenuButton(window, "save-options-button", sf::Vector2f(0.19f, 0.80f),
                                     sf::Vector2f(0.30f, 0.06f), mPictures, screen);
    Menu::TextLabel(save, LocaleText("OPT_SAVE"), 0, kSaveButtonPercent, menuFont);
    save->mOnClick = [this] { SaveOptions(); };
    CButton* cancel = Menu::MenuButton(window, "exit-options-button", sf::Vector2f(0.51f, 0.80f),
                                       sf::Vector2f(0.30f, 0.06f), mPictures, screen);
    Menu::TextLabel(cancel, LocaleText("OPT_CANCEL"), 0, kSaveButtonPercent, menuFont);
    cancel->mOnClick = [this] { CancelOptions(); };

    // Set before the two calls below, since both work on mOptions and return at once while it is
    // empty. Loading comes first, so that the copies are taken from filled widgets.
    mOptions = window;
    LoadOptionsWidgets();
    ReadOptionsWidgets();
}

// Fills the widgets from the stored options and so discards whatever the player changed without
// saving. RestoreOptionsWidgets is the counterpart that keeps such changes.
void CMenuScreens::LoadOptionsWidgets()
{
    const CWindow* window = mOptions.Get();
    if (!window)
        return;
    const CGameOptions* options = CGameOptions::GetSingleton();
    // The current mode is shown even if the list doesn't offer it, for example a window size that
    // is no full-screen mode.
    if (CDropList* resolution = OptionsList(window, "resolution"))
        resolution->SetSelectedText(
            FormatVideoMode(sf::VideoMode(options->GetWidth(), options->GetHeight(), options->GetBpp())));
    SetOptionChecked(OptionsBox(window, "fullscreen"), options->IsFullscreen());
    SetOptionChecked(OptionsBox(window, "vsync"), options->IsVsync());
    SetOptionChecked(OptionsBox(window, "3d-sound"), options->IsStereo());
    SetVolumeBar(OptionsBar(window, "sound-volume"), options->GetSoundVolume());
    SetVolumeBar(OptionsBar(window, "music-volume"), options->GetMusicVolume());
    // The selection comes from the bind manager in use, not from the name stored in the options.
    for (int p = 0; p < kPlayers; ++p)
        if (CDropList* list = OptionsList(window, OptionsListName("controls", p)))
            list->SetSelectedText(ActualSchemeName(p));
}

// Puts back the choices that ReadOptionsWidgets last copied, including those not saved yet. The
// copies cover the boxes, the volumes and the schemes; the resolution list is left as it is.
void CMenuScreens::RestoreOptionsWidgets()
{
    const CWindow* window = mOptions.Get();
    if (!window)
        return;
    SetOptionChecked(OptionsBox(window, "fullscreen"), mCopyFullscreen);
    SetOptionChecked(OptionsBox(window, "vsync"), mCopyVsync);
    SetOptionChecked(OptionsBox(window, "3d-sound"), mCopyStereo);
    SetVolumeBar(OptionsBar(window, "sound-volume"), mCopySoundVolume);
    SetVolumeBar(OptionsBar(window, "music-volume"), mCopyMusicVolume);
    for (int p = 0; p < kPlayers; ++p)
        if (CDropList* list = OptionsList(window, OptionsListName("controls", p)))
            list->SetSelectedText(mCopySchemes[static_cast<size_t>(p)]);
}

// Copies the widgets' state into the mCopy members, then sets the boxes of each player's binding
// window to suit the scheme selected in the list, even if that scheme is not saved yet. A missing
// bar or list leaves its old copy in place.
void CMenuScreens::ReadOptionsWidgets()
{
    const CWindow* window = mOptions.Get();
    if (!window)
        return;
    mCopyFullscreen = IsOptionChecked(OptionsBox(window, "fullscreen"));
    mCopyVsync = IsOptionChecked(OptionsBox(window, "vsync"));
    mCopyStereo = IsOptionChecked(OptionsBox(window, "3d-sound"));
    if (const CScrollBar* sound = OptionsBar(window, "sound-volume"))
        mCopySoundVolume = sound->GetValue();
    if (const CScrollBar* music = OptionsBar(window, "music-volume"))
        mCopyMusicVolume = music->GetValue();
    for (int p = 0; p < kPlayers; ++p)
        if (const CDropList* list = OptionsList(window, OptionsListName("controls", p)))
            mCopySchemes[static_cast<size_t>(p)] = list->GetSelectedText();

    const CGameOptions* options = CGameOptions::GetSingleton();
    for (int p = 0; p < kPlayers; ++p)
    {
        const size_t index = static_cast<size_t>(p);
        // The binding windows are built on first need. The result is checked again below before it
        // is used.
        if (!mBindingWindows[index])
            BuildBindingOptions();
        const CWindow* binding = mBindingWindows[index].Get();
        const CBindManager* binds = CBindManager::FindBindManager(p, mCopySchemes[index]);
        // A name no scheme answers to leaves the boxes as they are: there is
        // nothing to follow.
        if (!binding || !binds)
            continue;
        SetOptionChecked(OptionsBox(binding, "absolute"), binds->IsAbsolute());
        SetOptionChecked(OptionsBox(binding, "mouse-look"), binds->IsMouseLook());
        // Casting by mouse has no flag of its own: a scheme has it if it has a cast menu.
        SetOptionChecked(OptionsBox(binding, "mouse-cast"), binds->GetCastMenu() != nullptr);
        const std::vector<ControlsScheme>& schemes = options->GetSchemes(p);
        const size_t count = CBindManager::GetBindManagerCount(p);
        // Whether sequence keys are separate is known only to the options' scheme list, which is
        // read at the bind manager's index. Both lists must therefore keep the same order; the
        // second bound covers a scheme list that is shorter.
        for (size_t i = 0; i < count && i < schemes.size(); ++i)
            if (CBindManager::GetBindManagerName(p, static_cast<int>(i)) == mCopySchemes[index])
                SetOptionChecked(OptionsBox(binding, "separate-seq"),
                                 (schemes[i].flags & ControlsScheme::SeparateSequenceKeys) != 0);
    }
}

// The reading has to come first: it sets the binding window's boxes to the scheme just selected,
// and it copies the unsaved choices before the screen changes.
void CMenuScreens::OpenBindingOptions(const std::wstring& name)
{
    ReadOptionsWidgets();
    Show(name);
}

// Takes every setting from the widgets into the options, applies the ones that need a push, writes
// the options out and leaves the screen. Without the window nothing is saved and the screen stays.
void CMenuScreens::SaveOptions()
{
    const CWindow* window = mOptions.Get();
    if (!window)
        return;
    CGameOptions* options = CGameOptions::GetSingleton();
    Audio::CAudioManager* audio = Audio::CAudioManager::GetSingleton();
    if (const CScrollBar* music = OptionsBar(window, "music-volume"))
    {
        // The value goes to the options for the next start and to the audio manager to be heard
        // now.
        const float volume = music->GetValue();
        options->SetMusicVolume(volume);
        audio->SetMusicVolume(volume);
    }
    if (const CScrollBar* sound = OptionsBar(window, "sound-volume"))
    {
        const float volume = sound->GetValue();
        options->SetSoundVolume(volume);
        audio->SetSoundVolume(volume);
    }
    options->SetStereo(IsOptionChecked(OptionsBox(window, "3d-sound")));
    for (int p = 0; p < kPlayers; ++p)
        if (const CDropList* list = OptionsList(window, OptionsListName("controls", p)))
        {
            const std::string chosen = WStringToUtf8(list->GetSelectedText());
            // An unchanged scheme is not set again. The comparison is made in UTF-8, the form in
            // which the options hold the name.
            if (chosen != options->GetControls(p))
                options->SetControlsScheme(p, chosen);
        }

    // A text matching no mode keeps the current one: the window's mode may
    // be none of the full-screen modes listed.
    sf::VideoMode mode(options->GetWidth(), options->GetHeight(), options->GetBpp());
    if (const CDropList* resolution = OptionsList(window, "resolution"))
    {
        const std::wstring chosen = resolution->GetSelectedText();
        // The search covers all full-screen modes, not only those of the desktop's depth that the
        // list offers, and stops at the first match.
        for (const sf::VideoMode& candidate : sf::VideoMode::getFullscreenModes())
            if (FormatVideoMode(candidate) == chosen)
            {
                mode = candidate;
                break;
            }
    }
    if (mode.width == 0)
        mode.width = options->GetWidth();
    if (mode.height == 0)
        mode.height = options->GetHeight();
    if (mode.bitsPerPixel == 0)
        mode.bitsPerPixel = options->GetBpp();

    const bool fullscreen = IsOptionChecked(OptionsBox(window, "fullscreen"));
    // Must be worked out before the setters below overwrite the old values, or nothing would ever
    // differ. Switching only between window and full screen counts as a change too.
    const bool resized = mode.width != options->GetWidth() || mode.height != options->GetHeight() ||
                         mode.bitsPerPixel != options->GetBpp() || fullscreen != options->IsFullscreen();
    options->SetVideoSize(mode.width, mode.height);
    options->SetBpp(mode.bitsPerPixel);
    options->SetFullscreen(fullscreen);
    options->SetVsync(IsOptionChecked(OptionsBox(window, "vsync")));
    // Vertical sync is applied straight to the open window, so changing it alone needs no new
    // resolution.
    if (sf::RenderWindow* render = CGame::GetSingleton()->mWindow)
        render->setVerticalSyncEnabled(options->IsVsync());
    options->Save();
    // Skipped when the mode is unchanged, so saving a new volume leaves the picture alone.
    if (resized)
        options->UpdateResolution();
    // Brings the copies and the binding windows in line with what was just saved.
    ReadOptionsWidgets();
    Back();
}

// The window is kept and not rebuilt, so without the reload the abandoned choices would still be
// there at the next visit.
void CMenuScreens::CancelOptions()
{
    LoadOptionsWidgets();
    Back();
}
} // namespace GUI
