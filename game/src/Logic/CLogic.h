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

struct CommandEntry;

// The game state machine. In this program it enters the "editor" state once at
// start-up; the console can start a game from a script, load a saved one and
// return to the main menu. Every frame step it steps the world unless the
// world is frozen; in the frozen world it still updates the dynamic regions,
// so their outlines show in the editor. While a game is played it refreshes
// the HUDs, and after a player's death it counts down to the game-over
// window. It holds the game-wide difficulty factor and score, and writes and
// reads saved games.
class CLogic : public CSingleton<CLogic>, public IFrameListener, public IKeyListener, public IMouseListener
{
    friend class CSingleton<CLogic>;

public:
    // Dynamic regions (or, unless the world is frozen, every physical and a
    // collision sweep); then while "playing" the HUDs, compass, boss bar and
    // an open ability window; in "death" the countdown to "game-over".
    void FrameStarted(float secondsElapsed) override;
    bool RunsInState(int runState) override { return runState == 2; }
    // In "playing": Escape closes an open panel, else the console, else
    // pauses (not while a cutscene takes it), and ends a conversation; the
    // players' "Help" and "Abilities" keys open and close their panels, and
    // an open panel freezes the world; Up, Down, Page Up and Page Down scroll
    // an open controls help. In "editor" Escape opens or closes the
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
    // Unloads the map, stops a running cutscene, kills every physical at
    // once and forgets the map's bosses. False, changing nothing, when the
    // map manager refuses to drop the designer's map (RefuseToDropWork,
    // naming `road`, the command that asks; a map switch without one).
    bool ClearWorld(const std::wstring& road);
    bool ClearWorld();
    // Clears the world and what the game showed over it, switches the
    // in-world editor on (which freezes the world) and shows the "editor"
    // screen.
    void EnterEditor();
    // Starts a game from the script of that name, run by "exec" at the
    // caller's trust: unpauses, freezes the world, resets the conditions,
    // runs the script, then enters "playing" with the menus hidden and the
    // "hud" shown. From the editor with unsaved work it starts nothing and
    // says why (false). A script that made no map or no player 0 made no
    // game: that is told on the console, and the main menu comes back, or
    // the editor when the game was asked there (false). A new game started
    // by the lines of another road's game is part of that game, and that
    // road looks at it.
    bool StartNewGame(const std::wstring& script, ECommandTrust trust);
    // Back to the main menu after a death; does nothing in any state other
    // than "death-ready-to-restart".
    void ReturnToMainMenu();
    // The steps of ReturnToMainMenu whatever the state: the main-menu music,
    // the world cleared, a thumbnail taken, "main-menu" with its menu shown.
    // The paused and frozen flags stay as they are. From the editor with
    // unsaved work nothing changes (false).
    bool ExitToMainMenu();
    // Closes the menus and any open panel and plays on.
    void ResumeGame();
    // show: the menus' loading screen, true. Otherwise its hiding (hide) or
    // one step of its slide out; whether it is still visible.
    bool ShowLoadingScreen(bool show, bool hide);

    // Builds the save script of the running game into the save text, with
    // the players' positions when asked. In "death" the text of before the
    // death stays, in "editor" it is emptied, and with no map it stays: in
    // all three nothing is built and the answer is false, with the reason
    // in `cause` when given. A name that no script token can carry fails the
    // build too.
    bool BuildSaveScript(bool positions, std::string* cause = nullptr);
    // The last script built.
    const std::string& GetSaveText() const { return mSaveText; }
    // Writes the running game to the file as a script, through "<file>.tmp"
    // renamed over it, so an old save survives any failure; with the
    // thumbnail beside it when asked, and the players' positions when asked.
    // True when the save file was written; a failure is told on the console
    // as "Unable to save game: <reason>". When this call built no script
    // (the editor, no map, the death) nothing is written.
    bool SaveGame(const std::string& file, bool thumbnail, bool positions);
    // The thumbnail beside a save: a ".save" suffix becomes ".jpg", any
    // other name gets ".jpg" appended.
    static std::string ThumbnailPath(const std::string& saveFile);
    // Clears the world and the game's progress (quests, quest items, the
    // notepad, messages), then runs the save script at the save-game trust:
    // only the lines a save writes run, "exec pre-new-game" and "exec
    // post-new-game" as scripts of data/console at full trust; every other
    // line is refused with its line and loading goes on. Every player then
    // starts at full health. True when the file was read and the script made
    // a game: a map and player 0. Otherwise that is told on the console and
    // the main menu comes back. An unreadable file changes nothing.
    bool LoadGame(const std::string& file);
    // The caption of a save file: its first line, a "#" and fourteen digits
    // of local time, shown as "2010.12.12 15:30:45"; a line of 12 characters
    // or fewer as it stands; the path itself when the file cannot be read.
    static std::wstring ReadSaveTimestamp(const std::string& file);

    const std::wstring& GetState() const { return mState; }
    // Stores any name ("playing" also shows the "hud") as every change of
    // state does (ChangeState): false, and the state kept, when the change is
    // refused. `road` names what asked, for the refusal's line.
    bool SetState(const std::wstring& state, const std::wstring& road);

    // A player is about to be made. While no game is played (the editor, a
    // menu, a death, a game whose players "clear-logic" took) that begins
    // one, as a new-game script run by "exec" over the pause menu does, from
    // a clean start as StartNewGame's (ResetGameProgress), and the screens
    // become a new game's: no menu, panel, message or old HUD, the "hud"
    // shown, the world unpaused and still until its first key. From the
    // editor with unsaved work nothing begins and no player may come (false).
    bool BeginPlayForNewPlayer();

    // Whether the designer would lose work if the editor's map went or the
    // world left the editor now: in "editor", the current map has unsaved
    // changes or the XML source holds edits not applied, and the host is
    // not replacing the map itself after asking (CEditor::IsReplacingMap).
    bool HoldsDesignersWork() const;
    // The refusal every road away from the designer's work meets: an object
    // lifted and not yet put down goes back first (no command on the whole
    // map leaves one in hand); then, while HoldsDesignersWork, a line naming
    // `road` and how to keep the work goes to the console and the editor's
    // status line, the scripts running stop, and the answer is true.
    bool RefuseToDropWork(const std::wstring& road);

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

    // In "editor", a command registered as acting on the world's objects
    // (ECommandReach::WorldObjects) is refused, with a line: the canvas
    // shows what the map's file will hold. True when refused.
    bool RefuseWorldCommand(const CommandEntry& command) const;
    // The one place the state changes. The world leaves "editor" only when
    // that loses nothing of the designer's (RefuseToDropWork), and enters it
    // only with no game's world standing: the editor's state never runs a
    // game (EnterEditor clears the world first). False, the state kept,
    // after a refusal's line naming `road`.
    bool ChangeState(const std::wstring& state, const std::wstring& road);

    // Unpauses and freezes the world, clears the graphical effects and the
    // conditions, empties the three slots of the bars of players 0 and 1 and
    // clears what a game keeps besides its world: messages, the notepad, the
    // quests and their flags, the quest items, the score. Starting and
    // loading games begin here.
    void ResetGameProgress();
    // Whether the lines of a new or a saved game (`game` names it on the
    // console) made a map and player 0. When not, that is told, whatever
    // they made goes with the world, and the editor comes back when the
    // game was asked there (`wasEditor`), the main menu elsewhere.
    bool KeepMadeGame(const std::wstring& game, bool wasEditor);
    // Ends a conversation, closes the open panel (its name too), hides every
    // in-game screen and clears the graphical effects, particle systems,
    // messages and floating texts.
    void ClearGameScreens();
    // The world stood still (a conversation, a cutscene, a game's start):
    // the rest of what the players were doing when it stopped (a delay, the
    // strike that began a conversation) does not hold them back now that
    // time goes on, nor do keys typed before. Other cooldowns go on.
    void ReadyPlayersAfterStill();

    std::wstring mState = L"main-menu";
    // While a new game's script or a save's lines build a game, which its
    // road has reset already: their players begin nothing again.
    bool mBuildingGame = false;
    std::string mSaveText;
    // From a player's death to the game-over window, in seconds.
    static constexpr float kDeathCountdown = 3.0f;
    float mDeathCountdown = kDeathCountdown;
    float mDifficultyFactor = 1.0f;
    const std::map<float, int> mDifficultyLevels{{1.0f, 0}, {1.2f, 1}, {1.5f, 2}, {2.0f, 3}, {3.0f, 4}};
};

#endif
