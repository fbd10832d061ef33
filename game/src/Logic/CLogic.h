#ifndef CLOGIC_H
#define CLOGIC_H

#include "GUI/CGameScreens.h"
#include "GUI/CMenuScreens.h"
#include "IFrameListener.h"
#include "IKeyListener.h"
#include "IMouseListener.h"
#include "Utils/CSingleton.h"
#include "commands/CommandTrust.h"

#include <SFML/Graphics/Image.hpp>

#include <cstdint>
#include <map>
#include <string>

// The game state machine. In this program it enters the "editor" state once at
// start-up; the console can start a game from a script and return to the main
// menu. Every frame step it steps the world unless the world is frozen; in
// the frozen world it still updates the dynamic regions, so their outlines
// show in the editor. It holds the game-wide difficulty factor and score.
class CLogic : public CSingleton<CLogic>, public IFrameListener, public IKeyListener, public IMouseListener
{
    friend class CSingleton<CLogic>;

public:
    void FrameStarted(float secondsElapsed) override;
    bool RunsInState(int runState) override { return runState == 2; }
    // In "playing": Escape closes an open panel, else the console, else
    // pauses (not while a cutscene takes it), and ends a conversation; the
    // players' "Help" and "Abilities" keys open and close their panels, and
    // an open panel freezes the world. In "editor" Escape opens or closes the
    // console; in the menus it goes back a screen. F10 always takes a
    // screenshot.
    void KeyPressed(const System::Event::KeyEvent& key) override;

    // Updates every physical of the registry that is a dynamic region, in
    // registry order.
    void UpdateDynamicRegions(float secondsElapsed);
    // Updates every physical of the registry in registry order, by index
    // (physicals made meanwhile are updated in the same step), then runs one
    // collision sweep. The frame step runs it in place of
    // UpdateDynamicRegions when the world is not frozen, so a region is
    // updated once per step either way and keeps its half-second trigger.
    void StepPhysics(float secondsElapsed);
    // Stops a running cutscene, kills every physical at once and unloads the
    // map.
    void ClearWorld();
    // Clears the world, switches the in-world editor on (which freezes the
    // world) and shows the "editor" screen.
    void EnterEditor();
    // Starts a game from the script of that name, run by "exec" at the
    // caller's trust: unpauses, freezes the world, resets the conditions,
    // runs the script, then enters "playing" with the menus hidden and the
    // "hud" shown.
    void StartNewGame(const std::wstring& script, ECommandTrust trust);
    // Back to the main menu after a death; does nothing in any state other
    // than "death-ready-to-restart".
    void ReturnToMainMenu();
    // The steps of ReturnToMainMenu whatever the state: the main-menu music,
    // the world cleared, a thumbnail taken, "main-menu" with its menu shown.
    // The paused and frozen flags stay as they are.
    void ExitToMainMenu();
    // Closes the menus and any open panel and plays on.
    void ResumeGame();
    // show: the menus' loading screen, true. Otherwise its hiding (hide) or
    // one step of its slide out; whether it is still visible.
    bool ShowLoadingScreen(bool show, bool hide);

    // Writes the running game to the file as a script, with the thumbnail
    // beside it when asked, and the players' positions when asked; true when
    // the file was written. Saving games comes later; so far nothing is
    // written and the answer is false.
    bool SaveGame(const std::string& file, bool thumbnail, bool positions);
    // Resets the world and runs the save script of that file; true when the
    // game was loaded. Loading games comes later; so far it answers false.
    bool LoadGame(const std::string& file);
    // The caption of a save file: its first line, a "#" and fourteen digits
    // of local time, shown as "2010.12.12 15:30:45"; a line of 12 characters
    // or fewer as it stands; the path itself when the file cannot be read.
    static std::wstring ReadSaveTimestamp(const std::string& file);

    const std::wstring& GetState() const { return mState; }
    // Stores any name; "playing" also shows the "hud".
    void SetState(const std::wstring& state);

    // In "editor", a command that would drop the current map with unsaved
    // changes is refused with a line naming it: true then. Editing would
    // otherwise be lost without a question.
    bool RefusesToDropEdits(const std::wstring& command) const;

    // Monster damage is divided by it and damage to players multiplied.
    float GetDifficultyFactor() const { return mDifficultyFactor; }
    // Takes a finite factor above 0; refuses anything else (false), which
    // would divide by zero or turn damage into healing.
    bool SetDifficultyFactor(float factor);
    // The factor of a level 0 to 4; any other level changes nothing.
    void SetDifficultyLevel(int level);
    const std::map<float, int>& GetDifficultyLevels() const { return mDifficultyLevels; }

    // Grows by the experience of every monster killed, times the difficulty.
    uint32_t mScore = 0;
    // Actors made in arcade mode have twice the mana and half its
    // regeneration.
    bool mArcadeMode = false;
    GUI::CMenuScreens mMenuScreens;
    GUI::CGameScreens mGameScreens;
    // The in-game panel shown over the world ("controls0", "abilities1" ...);
    // empty when none.
    std::wstring mOpenPanel;
    // The picture for the next save game, taken by "capture-screen".
    sf::Image mThumbnail;

private:
    CLogic();
    ~CLogic() override;

    std::wstring mState = L"main-menu";
    float mDifficultyFactor = 1.0f;
    const std::map<float, int> mDifficultyLevels{{1.0f, 0}, {1.2f, 1}, {1.5f, 2}, {2.0f, 3}, {3.0f, 4}};
};

#endif
