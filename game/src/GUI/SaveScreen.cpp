/*
 * Runs the one screen that serves for both saving and loading. The constructor builds the widgets
 * once, hidden; Show then sets the mode and fills the rows from the files in the user folder. In
 * save mode a click on a row writes to that slot, while in load mode a press selects a save and
 * shows its difficulty, and a double click or the load button loads it. Both ways end in
 * OnSlotChosen, which acts according to saveMode, so Show has to run before a row can be used.
 */
#include "GUI/SaveScreen.h"

#include "CGameOptions.h"
#include "CLocale.h"
#include "GUI/CButton.h"
#include "GUI/CImageBox.h"
#include "GUI/CMessageSystem.h"
#include "GUI/CRoot.h"
#include "GUI/CScreens.h"
#include "GUI/CScrollBar.h"
#include "GUI/CTextArea.h"
#include "GUI/CWindow.h"
#include "GUI/MenuWidgets.h"
#include "GUI/ScreenTexts.h"
#include "Logic/CLogic.h"
#include "commands/CCommands.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace GUI
{
namespace
{
constexpr const char* kSaveScreenName = "save-screen";
constexpr const char* kEmptySlotImage = "data/GUI/empty-save-slot.png";
constexpr const char* kFactorCommand = "set-difficulty-factor ";
constexpr int kSaveBarSteps = 5;
// Rows: a pitch of 12 % of the screen, 9 % high, from 10 %; they end where
// the load button does, short of the right edge, whose frame would otherwise
// be cut.
constexpr float kSaveRowPitch = 0.12f;
constexpr float kSaveRowHeight = 0.09f;
constexpr float kSaveRowTop = 0.10f;
constexpr float kSaveRowLeft = 0.14f;
constexpr float kSaveRowRight = 0.95f;

bool SaveExists(const std::string& path)
{
    // The overload with an error code does not throw, so a path that cannot be examined simply
    // counts as no save.
    std::error_code ec;
    return std::filesystem::is_regular_file(path, ec);
}

void SaveSetShown(CGUIObject* widget, bool visible)
{
    if (widget)
        widget->SetVisible(visible, true);
}
} // namespace

SaveScreen::SaveScreen(CScreens* screens) : mScreens(screens)
{
    // OnSlotChosen saves and loads through these two callables and takes false as failure.
    save = [](const std::string& path) { return CLogic::GetSingleton()->SaveGame(path, true, true); };
    load = [](const std::string& path) { return CLogic::GetSingleton()->LoadGame(path); };

    CWindow* root = Menu::MenuWindow(kSaveScreenName, Menu::kOptionsBackground, mPictures);
    window = root;
    const std::string menuFont = LocaleFont(CLocale::FontMenu);

    CTextArea* text =
        Menu::DialogText(root, "difficulty-string", sf::Vector2f(0.15f, 0.73f), sf::Vector2f(0.3f, 0.04f),
                         LocaleText("DIFFICULTY") + LocaleText("DIFFICULTY_1"));
    difficultyText = text;
    CScrollBar* bar =
        Menu::MenuScrollBar(root, "difficulty-bar", sf::Vector2f(0.45f, 0.72f), sf::Vector2f(0.2f, 0.04f),
                            kSaveBarSteps, 0.16f, mPictures, kSaveScreenName);
    // Like the click handlers below, this captures the screen itself, which therefore has to
    // outlive the events of its widgets.
    bar->mOnStep = [this](std::intptr_t, int32_t step) { OnBarStep(step); };
    difficultyBar = bar;

    CButton* loadNow = Menu::MenuButton(root, "load-button", sf::Vector2f(0.66f, 0.71f),
                                        sf::Vector2f(0.29f, 0.06f), mPictures, kSaveScreenName);
    Menu::TextLabel(loadNow, LocaleText("MENU_LOAD"), 0, 38.0f, menuFont);
    loadNow->mOnClick = [this]
    {
        // Nothing selected: there is no save to load.
        if (!selectedPath.empty())
            OnSlotChosen(selectedPath);
    };
    loadButton = loadNow;

    for (int i = 0; i < kRows; ++i)
    {
        // The row number is part of each name, because FillRow and Select find the button and
        // thumbnail again by rebuilding these names.
        const std::string name = "save-slot" + std::to_string(i);
        CWindow* row = root->CreateWindow(name);
        row->mRelPos = sf::Vector2f(kSaveRowLeft, kSaveRowTop + kSaveRowPitch * static_cast<float>(i));
        row->mRelSize = sf::Vector2f(kSaveRowRight - kSaveRowLeft, kSaveRowHeight);
        CImageBox* thumb = row->CreateImageBox(name + "-thumb");
        thumb->mRelSize = sf::Vector2f(0.12f, 1.0f);
        CButton* button = Menu::MenuButton(row, name + "-button", sf::Vector2f(0.12f, 0.0f),
                                           sf::Vector2f(0.88f, 1.0f), mPictures, kSaveScreenName);
        button->mCentreText = true;
        button->SetTextSize(0, menuFont, 25.0f);
        slots[static_cast<size_t>(i)] = row;
    }

    CButton* exit = Menu::MenuButton(root, "save-screen-exit", sf::Vector2f(0.35f, 0.8f),
                                     sf::Vector2f(0.3f, 0.06f), mPictures, kSaveScreenName);
    Menu::TextLabel(exit, LocaleText("OPT_CANCEL"), 0, 38.0f, menuFont);
    exit->mOnClick = [this] { mScreens->Back(); };
    root->SetVisible(false, true);
}

std::string SaveScreen::SavePath(int slot)
{
    std::string path = CGameOptions::GetSingleton()->GetUserFolder() + "/game";
    // Slot 3 gives game3.save; a number outside the range, such as the -1 passed by Show, gives
    // game.save, the autosave.
    if (slot >= 0 && slot < kSlots)
        path += std::to_string(slot);
    path += ".save";
    return path;
}

void SaveScreen::Show(bool mode)
{
    // Dressing comes before the rows are filled: it applies the common button images, which would
    // otherwise replace the ones FillRow sets.
    mPictures.Dress(kSaveScreenName);
    saveMode = mode;
    SaveSetShown(difficultyText.Get(), !mode);
    SaveSetShown(difficultyBar.Get(), !mode);
    SaveSetShown(loadButton.Get(), !mode);
    selectedPath.clear();

    // Counts filled rows, not slots. When loading with only slots 0 and 3 on disk, they take rows
    // 0 and 1 without a gap. The autosave may come on top of the numbered slots, so kRows has to
    // be at least kSlots + 1.
    int row = 0;
    const std::string autosave = SavePath(-1);
    if (!mode && SaveExists(autosave))
        FillRow(row++, autosave, CGameOptions::GetSingleton()->GetUserFolder() + "/game.jpg",
                LocaleText("MENU_AUTOSAVE"));
    for (int n = 0; n < kSlots; ++n)
    {
        const std::string path = SavePath(n);
        // Cuts the five characters of ".save", so game2.save is pictured by game2.jpg.
        std::string thumbnail = path.substr(0, path.size() - 5) + ".jpg";
        if (SaveExists(path))
            FillRow(row++, path, thumbnail, CLogic::ReadSaveTimestamp(path));
        else if (mode)
            FillRow(row++, path, kEmptySlotImage, LocaleText("MENU_EMPTY_SAVE_SLOT"));
    }
    for (; row < kRows; ++row)
        SaveSetShown(slots[static_cast<size_t>(row)].Get(), false);
}

void SaveScreen::FillRow(int row, const std::string& path, const std::string& thumbnail,
                         const std::wstring& caption)
{
    CWindow* slot = slots[static_cast<size_t>(row)].Get();
    if (!slot)
        return;
    const std::string name = "save-slot" + std::to_string(row);
    SaveSetShown(slot, true);
    // The casts are unchecked and rely on the constructor having given these names to a button and
    // an image box.
    auto* button = static_cast<CButton*>(slot->FindObject(name + "-button"));
    auto* thumb = static_cast<CImageBox*>(slot->FindObject(name + "-thumb"));
    if (thumb)
    {
        thumb->mImages.assign(1, thumbnail);
        thumb->mChanged = true;
    }
    if (!button)
        return;
    button->SetText(caption);
    button->SetImages(Menu::kButtonUp, "", "");
    // Rows are reused in both modes, so the old handlers go first; a leftover press handler from
    // loading would otherwise still select rows while saving.
    button->mOnClick = nullptr;
    button->mCallbacks[EVENT_DOUBLE_CLICK] = nullptr;
    button->mCallbacks[EVENT_LEFT_PRESSED] = nullptr;
    if (saveMode)
    {
        button->mOnClick = [this, path] { OnSlotChosen(path); };
        return;
    }
    button->mCallbacks[EVENT_DOUBLE_CLICK] = [this, path] { OnSlotChosen(path); };
    button->mCallbacks[EVENT_LEFT_PRESSED] = [this, row, path] { Select(row, path); };
}

void SaveScreen::Select(int row, const std::string& path)
{
    // All rows are repainted, which takes the mark off the previously selected one without having
    // to remember it.
    for (int i = 0; i < kRows; ++i)
        if (CWindow* slot = slots[static_cast<size_t>(i)].Get())
            if (auto* button =
                    static_cast<CButton*>(slot->FindObject("save-slot" + std::to_string(i) + "-button")))
                button->SetImages(i == row ? Menu::kButtonSelected : Menu::kButtonUp, "", "");
    selectedPath = path;
    // Opened only to see whether the file can be read. ReadSavedFactor answers 1.0 for an
    // unreadable file, and that would move the bar as if it were a saved value.
    std::ifstream in(path);
    if (in)
        ShowDifficulty(ReadSavedFactor(path));
}

float SaveScreen::ReadSavedFactor(const std::string& path)
{
    std::ifstream in(path);
    std::string line;
    while (std::getline(in, line))
    {
        // The first line holding the command decides: "set-difficulty-factor 0.5" gives 0.5, and a
        // missing number or a file without the command gives 1.0.
        const size_t at = line.find(kFactorCommand);
        if (at == std::string::npos)
            continue;
        float factor = 1.0f;
        if (std::sscanf(line.c_str() + at + std::string(kFactorCommand).size(), "%f", &factor) != 1)
            return 1.0f;
        return factor;
    }
    return 1.0f;
}

void SaveScreen::ShowDifficulty(float factor)
{
    const std::map<float, int>& levels = CLogic::GetSingleton()->GetDifficultyLevels();
    // The lookup needs the very same float as the key, so a factor that is merely close to a level
    // counts as none.
    const auto found = levels.find(factor);
    // A factor of no level leaves the bar where it stands.
    if (found == levels.end())
        return;
    // Steps 0 to 4 are spread over 0 to 1, so level 2 puts the handle at 2 / 4 = 0.5.
    if (CScrollBar* bar = difficultyBar.Get())
        bar->SetValue(static_cast<float>(found->second) / static_cast<float>(kSaveBarSteps - 1));
    OnBarStep(found->second);
}

void SaveScreen::OnBarStep(int step)
{
    if (CTextArea* text = difficultyText.Get())
    {
        // Steps count from 0 but the locale keys from 1: step 0 shows DIFFICULTY_1.
        text->mText = LocaleText("DIFFICULTY") + LocaleText("DIFFICULTY_" + std::to_string(step + 1));
        text->mDirty = true;
    }
    // The level takes effect in CLogic at once, before a save is loaded; OnSlotChosen later reads
    // the chosen factor back from there.
    CLogic::GetSingleton()->SetDifficultyLevel(step);
}

void SaveScreen::OnSlotChosen(const std::string& path)
{
    if (path.empty())
        return;
    if (saveMode)
    {
        if (!save(path))
        {
            // The screen stays, so the player can try another slot.
            CMessageSystem::GetSingleton()->AddMessage(LocaleText("MSG_GAME_NOT_SAVED"));
            return;
        }
        CLogic::GetSingleton()->ResumeGame();
        CMessageSystem::GetSingleton()->AddMessage(LocaleText("MSG_GAME_SAVED"));
        return;
    }
    // The save on disk stays as it is: the bar's difficulty is set once the
    // game has loaded.
    const float factor = CLogic::GetSingleton()->GetDifficultyFactor();
    if (!load(path))
        return;
    std::wostringstream command;
    // For a factor of 0.75 the command reads "set-difficulty-factor 0.75", the same form
    // ReadSavedFactor looks for in a save.
    command << L"set-difficulty-factor " << factor;
    CCommands::GetSingleton()->Execute(command.str(), ECommandTrust::Full);
}
} // namespace GUI
