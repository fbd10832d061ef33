#ifndef SAVESCREEN_H
#define SAVESCREEN_H

#include "GUI/ScreenPictures.h"
#include "GUI/WidgetRef.h"

#include <array>
#include <functional>
#include <string>

namespace GUI
{
class CButton;
class CScreens;
class CScrollBar;
class CTextArea;
class CWindow;

// The screen that saves into one of four slots or loads a save (the slots
// and the automatic save a death writes): each row shows a save's time stamp
// and thumbnail; in load mode a bar shows and chooses the difficulty the
// game is loaded at. Both screen sets have one.
class SaveScreen
{
public:
    static constexpr int kRows = 5;
    static constexpr int kSlots = 4;

    // Builds the widgets on the root, hidden; the exit button goes back in
    // the screen set given.
    explicit SaveScreen(CScreens* screens);

    // Fills the rows from the saves on disk, for saving or loading. Showing
    // the window is the caller's business.
    void Show(bool saveMode);
    // Saves into or loads from the path.
    void OnSlotChosen(const std::string& path);
    // The row's left press in load mode: the row is marked, the load button
    // takes its path and the bar shows the save's difficulty.
    void Select(int row, const std::string& path);

    // The difficulty factor written in a save; 1 without one.
    static float ReadSavedFactor(const std::string& path);
    // The save file of slot 0..3 ("/game<n>.save"), the automatic save
    // ("/game.save") for any other number.
    static std::string SavePath(int slot);

    WidgetRef<CWindow> window;
    std::array<WidgetRef<CWindow>, kRows> slots;
    WidgetRef<CTextArea> difficultyText;
    WidgetRef<CScrollBar> difficultyBar;
    WidgetRef<CButton> loadButton;
    // The path of the row selected for the load button; "" for none.
    std::string selectedPath;
    bool saveMode = false;

    // What saving and loading call; the game logic's operations unless a
    // caller puts others in their place.
    std::function<bool(const std::string& path)> save;
    std::function<bool(const std::string& path)> load;

private:
    void FillRow(int row, const std::string& path, const std::string& thumbnail, const std::wstring& caption);
    // The bar at the level of the factor, and its handler run with it.
    void ShowDifficulty(float factor);
    void OnBarStep(int step);

    CScreens* mScreens;
    ScreenPictures mPictures;
};
} // namespace GUI

#endif
