// The two players' key-binding screens.
#include "CGameOptions.h"
#include "CLocale.h"
#include "GUI/CButton.h"
#include "GUI/CCheckBox.h"
#include "GUI/CDropList.h"
#include "GUI/CKeyReader.h"
#include "GUI/CMenuScreens.h"
#include "GUI/CTextArea.h"
#include "GUI/CWindow.h"
#include "GUI/MenuWidgets.h"
#include "GUI/ScreenTexts.h"
#include "Rendering/CHudStaticText.h"
#include "Utils/Diagnostics.h"
#include "Utils/StringUtils.h"
#include "input/BindButtonGroup.h"
#include "input/CBindManager.h"
#include "input/InputActions.h"

#include <cwchar>
#include <map>

using System::Input::CBindManager;

namespace GUI
{
namespace
{
// The text size of a row: the labels take it as a percentage, the key readers as the fraction
// 0.55.
constexpr float kRowPercent = 55.0f;

// The check boxes above the rows. IsSwitchChecked finds them by these names, so a name changed
// here must change in ShowBindingOptions and SaveBindingOptions too.
const struct
{
    const char* name;
    // Relative position across the window; the box's text starts 0.05 further right.
    float x;
    // This and the tooltip are locale keys, turned into text when the window is built.
    const char* label;
    const char* tooltip;
} kSwitches[] = {
    {"absolute", 0.10f, "CTRL_BIND_ABS", "CTRL_BIND_ABS_TOOLTIP"},
    {"mouse-look", 0.30f, "CTRL_BIND_MOUSE_LOOK", "CTRL_BIND_MOUSE_LOOK_TOOLTIP"},
    {"mouse-cast", 0.50f, "CTRL_BIND_MOUSECAST", "CTRL_BIND_MOUSECAST_TOOLTIP"},
    {"separate-seq", 0.70f, "CTRL_BIND_SEPARATE_SEQUENCES", "CTRL_BIND_SEPARATE_SEQ_TOOLTIP"},
};

bool IsSwitchChecked(const CWindow* window, const char* name)
{
    // A missing widget, or one of another kind, counts as switched off; the kind is tested first
    // because the cast itself checks nothing.
    const CGUIObject* widget = window->FindObject(name);
    return widget && widget->mKind == WIDGET_CHECK_BOX &&
           static_cast<const CCheckBox*>(widget)->mChecked != 0;
}
} // namespace

int CMenuScreens::RowKey(const SBindingRow& row)
{
    // During a capture the reader may no longer hold the old key, so the one stored when the wait
    // began is given.
    if (row.capturing)
        return row.keyBefore;
    return row.reader ? row.reader->mKey : -1;
}

void CMenuScreens::BuildBindingOptions()
{
    const std::string menuFont = LocaleFont(CLocale::FontMenu);
    for (int p = 0; p < kPlayers; ++p)
    {
        // A reference, so that the assignment at the end of the loop fills the member and the next
        // call skips this player.
        WidgetRef<CWindow>& slot = mBindingWindows[static_cast<size_t>(p)];
        if (slot)
            continue;
        const std::string screen = "binding-options" + std::to_string(p);
        CWindow* window = Menu::MenuWindow(screen, Menu::kOptionsBackground, mPictures);
        CButton* save = Menu::MenuButton(window, "save-options-button", sf::Vector2f(0.19f, 0.80f),
                                         sf::Vector2f(0.30f, 0.06f), mPictures, screen);
        Menu::EntryLabel(save, "OPT_SAVE", menuFont);
        const std::wstring player = std::to_wstring(p);
        // The player number travels as text and is parsed again by SaveBindingOptions.
        save->mOnClick = [this, player] { SaveBindingOptions(player); };
        CButton* cancel = Menu::MenuButton(window, "exit-options-button", sf::Vector2f(0.51f, 0.80f),
                                           sf::Vector2f(0.30f, 0.06f), mPictures, screen);
        Menu::EntryLabel(cancel, "OPT_CANCEL", menuFont);
        cancel->mOnClick = [this] { Back(); };
        for (const auto& spec : kSwitches)
        {
            CCheckBox* box = Menu::MenuCheckBox(window, spec.name, sf::Vector2f(spec.x, 0.13f),
                                                sf::Vector2f(0.04f, 0.05f), mPictures, screen);
            // The switches decide which actions are listed, so a click on one builds the rows
            // anew.
            box->mCallbacks[EVENT_LEFT_RELEASED] = [this, p] { ShowBindingOptions(p); };
            // The player number keeps the tooltips of the two windows apart, as in
            // binding0-absolute and binding1-absolute.
            std::string tooltip = "binding" + std::to_string(p) + "-";
            tooltip += spec.name;
            Menu::Tooltip(box, tooltip, LocaleText(spec.tooltip), 0.0f, mPictures, screen);
            std::string label = spec.name;
            label += "-txt";
            Menu::DialogText(window, label, sf::Vector2f(spec.x + 0.05f, 0.14f), sf::Vector2f(0.15f, 0.08f),
                             LocaleText(spec.label));
        }
        slot = window;
    }
}

// Replaces a player's rows by those that fit the switches and the scheme chosen on the options
// screen. Keys in the old rows win over the scheme's, so changes not saved yet survive a rebuild,
// but only for actions that had a row just before it.
void CMenuScreens::ShowBindingOptions(int player)
{
    // The scheme is read below from the options screen's drop list, so the kept values are put
    // back first.
    RestoreOptionsWidgets();
    if (player < 0 || player >= kPlayers)
        return;
    const size_t p = static_cast<size_t>(player);
    CWindow* window = mBindingWindows[p].Get();
    if (!window)
        return;

    // The keys must be collected before the readers are destroyed, because RowKey reads them from
    // there.
    std::map<std::string, int> remembered;
    for (const SBindingRow& row : mBindingRows[p])
    {
        remembered[row.action] = RowKey(row);
        if (row.label)
            row.label->Destroy();
        if (row.reader)
            row.reader->Destroy();
    }
    mBindingRows[p].clear();

    // A set of category bits, tested against each action below. With all switches off it holds
    // icAlways, icRelative, icTurn and icSequences. Absolute movement makes the mouse-look switch
    // irrelevant to the rows, and mouse casting does the same to separate-seq.
    int filter = icAlways;
    if (IsSwitchChecked(window, "absolute"))
        filter += icAbsolute;
    else
    {
        filter += icRelative;
        if (!IsSwitchChecked(window, "mouse-look"))
            filter += icTurn;
    }
    if (IsSwitchChecked(window, "mouse-cast"))
        filter += icMouseCast;
    else if (IsSwitchChecked(window, "separate-seq"))
        filter += icSeparate;
    else
        filter += icSequences;

    const CGUIObject* list = mOptions ? mOptions->FindObject("controls" + std::to_string(player)) : nullptr;
    const CBindManager* binds =
        list && list->mKind == WIDGET_DROP_LIST
            ? CBindManager::FindBindManager(player, static_cast<const CDropList*>(list)->GetSelectedText())
            : nullptr;
    // Without a scheme there are no keys to offer, and the screen stays without rows.
    if (!binds)
        return;

    const std::string font = LocaleFont(CLocale::FontDialog);
    const std::wstring screen = L"binding-options" + std::to_wstring(player);
    for (const InputAction& entry : INPUT_ACTIONS)
    {
        if (!(entry.category & filter))
            continue;
        // The index of the row about to be added, which also gives its place: even rows go left,
        // odd ones right. Row 3 is the second on the right, with x 0.40 and y 0.30.
        const size_t k = mBindingRows[p].size();
        const float x = 0.40f * static_cast<float>(k % 2);
        const float y = 0.25f + 0.05f * static_cast<float>(k / 2);
        CTextArea* label =
            Menu::RelativeText(window, "binding-txt", sf::Vector2f(0.10f + x, y), sf::Vector2f(0.25f, 0.04f),
                               CGameOptions::ActionNameToLocaleKey(entry.name), font, kRowPercent);
        CKeyReader* reader = window->CreateKeyReader("key-reader");
        reader->mRelPos = sf::Vector2f(0.35f + x, y);
        reader->mRelSize = sf::Vector2f(0.10f, 0.04f);
        reader->mRelTextSize = kRowPercent * 0.01f;
        reader->mCentreText = true;
        if (reader->mLabel)
            reader->mLabel->SetFont(font, 0);
        reader->SetImages(Menu::kButtonUp, Menu::kButtonHover, Menu::kButtonDown);
        // A remembered -1 is passed on as well, so an action left without a key does not get the
        // scheme's key back.
        if (auto found = remembered.find(entry.name); found != remembered.end())
            reader->SetKey(found->second);
        else if (const int key = binds->GetActionKey(entry.name); key >= 0)
            reader->SetKey(key);

        // The row is captured by index, not by address, because adding later rows can move the
        // vector's elements. The index holds until the rows are cleared, when their readers are
        // destroyed too.
        reader->mOnWaitStart = [this, p, k, screen](const std::wstring&)
        {
            SBindingRow& row = mBindingRows[p][k];
            // A wait that starts again before a key was chosen keeps the key stored first.
            if (!row.capturing)
            {
                row.keyBefore = row.reader ? row.reader->mKey : -1;
                row.capturing = true;
            }
            // A second entry for the same screen: Back during the wait takes it off and shows this
            // screen again, with the rows rebuilt from RowKey, instead of leaving for the options.
            mHistory.push_back(screen);
        };
        reader->mOnKeyChosen = [this, p, k]
        {
            // From here on RowKey trusts the reader again, and the entry pushed at the start of
            // the wait is removed.
            mBindingRows[p][k].capturing = false;
            if (!mHistory.empty())
                mHistory.pop_back();
        };
        mBindingRows[p].push_back({entry.name, label, reader, false, -1});
    }
}

void CMenuScreens::SaveBindingOptions(const std::wstring& text)
{
    // Text without digits parses as 0, the first player; a negative number wraps to a huge one and
    // is refused below.
    const unsigned long number = std::wcstoul(text.c_str(), nullptr, 10);
    if (number >= static_cast<unsigned long>(kPlayers))
        return;
    const int player = static_cast<int>(number);
    const size_t p = static_cast<size_t>(number);
    const CWindow* window = mBindingWindows[p].Get();
    if (!window)
        return;

    // Whatever scheme the rows were filled from, the result is stored under the user scheme, which
    // also becomes the player's current one.
    const std::wstring name = LocaleText("CTRL_SET_USER");
    CBindManager::SetActualBindManagerByName(name, player);
    mCopySchemes[p] = name;
    const bool absolute = IsSwitchChecked(window, "absolute");
    const bool mouseLook = IsSwitchChecked(window, "mouse-look");
    const bool mouseCast = IsSwitchChecked(window, "mouse-cast");
    const bool separate = IsSwitchChecked(window, "separate-seq");
    if (CBindManager* scheme = CBindManager::FindBindManager(player, name))
    {
        // The old cast menu goes first, so that switching mouse casting off leaves none behind.
        scheme->SetCastMenu(nullptr);
        if (mouseCast)
            CGameOptions::BuildCastMenu(scheme);
        scheme->SetAbsolute(absolute);
        scheme->SetMouseLook(mouseLook);
    }
    else
    {
        // Without the scheme the flags and keys still reach the options, which
        // write them for the user scheme of the next run.
        Diagnostics::Printf("ERROR: bind manger not found: %s (CMenuScreens::SaveBindingOptions)\n",
                            WStringToUtf8(name).c_str());
    }

    // All four switches are stored as they stand, including those that had no say in which rows
    // were listed.
    int flags = 0;
    if (absolute)
        flags += ControlsScheme::AbsoluteMovement;
    if (mouseLook)
        flags += ControlsScheme::MouseLook;
    if (mouseCast)
        flags += ControlsScheme::MouseCast;
    if (separate)
        flags += ControlsScheme::SeparateSequenceKeys;
    CGameOptions* options = CGameOptions::GetSingleton();
    options->SetUserSchemeValue(player, flags);
    const std::string schemeName = WStringToUtf8(name);
    // Only listed actions are written. RowKey makes a save in the middle of a capture store the
    // key from before it.
    for (const SBindingRow& row : mBindingRows[p])
        options->SetKeyBinding(row.action, schemeName, RowKey(row), player, -2.0f, false);
    Back();
}
} // namespace GUI
