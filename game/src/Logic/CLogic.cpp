#include "Logic/CLogic.h"

#include "CGame.h"
#include "CGameOptions.h"
#include "GUI/CCutscenePlayer.h"
#include "GUI/CDialogDisplayer.h"
#include "GUI/CImageBox.h"
#include "GUI/CMessageSystem.h"
#include "GUI/CNotepad.h"
#include "GUI/CRoot.h"
#include "Logic/CBestiary.h"
#include "Logic/CDynamicRegion.h"
#include "Logic/CEquipment.h"
#include "Logic/CPhysicalManager.h"
#include "Logic/CPlayer.h"
#include "Logic/CPlayerManager.h"
#include "Logic/CSaveScript.h"
#include "Logic/PhysicalCategory.h"
#include "Logic/Quests/CQuestManager.h"
#include "Logic/Stats/CStats.h"
#include "Logic/boss/CBossManager.h"
#include "Logic/conditions/CConditionManager.h"
#include "Map/CMap.h"
#include "Map/CMapManager.h"
#include "Map/CPhysicalQuadTree.h"
#include "Rendering/Effects/CGraphicalEffects.h"
#include "Rendering/Particles/CParticleManager.h"
#include "Rendering/PostProcessing/CPostProcessing.h"
#include "Utils/AtomicSaveImage.h"
#include "Utils/AtomicWriteFile.h"
#include "Utils/Diagnostics.h"
#include "Utils/ScopedValue.h"
#include "Utils/StringUtils.h"
#include "Utils/WideFormat.h"
#include "audio/CAudioManager.h"
#include "commands/CCommands.h"
#include "commands/LogicCommands.h"
#include "commands/SaveGameCommands.h"
#include "commands/ScriptFile.h"
#include "console/CConsole.h"
#include "editor/CEditor.h"
#include "input/CBindManager.h"
#include "input/CPlayerController.h"
#include "input/Keys.h"

#include <algorithm>
#include <cmath>
#include <ctime>
#include <fstream>
#include <vector>

namespace
{
const wchar_t* const kMainMenuPlaylist = L"data/music/main-menu.xml";
// The players a game can have, whichever of them exist.
constexpr int kPlayerNumbers[] = {0, 1};

// The panel the key opens or closes, "" when it is no panel key; the key
// must be bound in the player's actual scheme (player 1's only while that
// player exists).
std::wstring PanelOfKey(int code, const std::wstring& open)
{
    const struct
    {
        int player;
        const char* action;
        const wchar_t* panel;
    } keys[] = {
        {0, "Help", L"controls0"},
        {1, "Help", L"controls1"},
        {0, "Abilities", L"abilities0"},
        {1, "Abilities", L"abilities1"},
        // One notepad for both: either player's key opens and closes it.
        {0, "Notepad", L"notepad"},
        {1, "Notepad", L"notepad"},
    };
    for (const auto& entry : keys)
    {
        if (entry.player == 1 && !CPlayerManager::GetSingleton()->GetPlayer(1))
            continue;
        const System::Input::CBindManager* binds =
            System::Input::CBindManager::GetActualBindManager(entry.player);
        if (!binds)
            continue;
        const int bound = binds->GetActionKey(entry.action);
        if (bound >= 0 && bound == code)
            return open == entry.panel ? std::wstring() : std::wstring(entry.panel);
    }
    return open;
}
} // namespace

CLogic::CLogic()
{
    Diagnostics::Line("CLogic::CLogic()");
    CGame* game = CGame::GetSingleton();
    game->AddFrameListener(this);
    game->AddKeyListener(this);
    game->AddMouseListener(this);

    RegisterLogicCommands();
    RegisterSaveGameCommands();

    // The bestiary file is a script in the user's folder, which anything may
    // have written: it may add monsters and nothing else.
    CCommands::GetSingleton()->AllowCommands(ECommandTrust::Bestiary, {L"bestiary-add"});
    // Without a user folder there is nowhere to keep it.
    const std::string& userFolder = CGameOptions::GetSingleton()->GetUserFolder();
    if (!userFolder.empty())
        CBestiary::GetSingleton()->Load(userFolder + "/bestiary.save");

    // The menus hide the root's cursor image, so the editor keeps the
    // system's pointer.
    mMenuScreens.Show(L"main-menu");
    mGameScreens.HideAll();
    mMenuScreens.AttachLoadScreen(mGameScreens);
    CCommands::GetSingleton()->SetCommandGuard(
        [this](const CommandEntry& entry, const std::vector<std::wstring>&)
        { return !RefuseWorldCommand(entry); });
}

CLogic::~CLogic()
{
    Diagnostics::Line("CLogic::~CLogic()");
    if (CCommands* commands = CCommands::GetSingletonIfExists())
        commands->SetCommandGuard(nullptr);
}

bool CLogic::RefuseWorldCommand(const CommandEntry& command) const
{
    // In the editor the world is the map the designer saves: what such a
    // command would leave on the canvas no file holds, and what it would
    // take away the next save writes all the same.
    if (mState != L"editor" || command.reach != ECommandReach::WorldObjects)
        return false;
    CConsole::GetSingleton()->Printf(L"error: %ls: the editor's world is its map; place and erase objects on "
                                     L"the canvas, or start a game first",
                                     command.name);
    return true;
}

void CLogic::FrameStarted(float secondsElapsed)
{
    // Stepping the world updates the regions among the other physicals:
    // updating them here as well would run their trigger timers twice as
    // fast.
    if (CGame::GetSingleton()->mFrozen)
        UpdateDynamicRegions(secondsElapsed);
    else
        StepPhysics(secondsElapsed);
    if (mState == L"playing")
        mGameScreens.Update(secondsElapsed);
    else if (mState == L"death")
    {
        // Exactly 0 still waits: the window comes in the first step below.
        mDeathCountdown -= secondsElapsed;
        if (mDeathCountdown < 0.0f)
        {
            ChangeState(L"death-ready-to-restart", L"the death countdown");
            CGame::GetSingleton()->mFrozen = true;
            mGameScreens.HideAll();
            mGameScreens.Show(L"game-over");
            mDeathCountdown = kDeathCountdown;
        }
    }
}

void CLogic::StepPhysics(float secondsElapsed)
{
    // The grid shows the walls as the map was loaded, before anything of
    // this step moves or opens.
    Map::CMapManager::GetSingleton()->GetWalkabilityGrid();
    CPhysicalManager* physicals = CPhysicalManager::GetSingleton();
    const std::vector<CPhysical*>& all = physicals->GetPhysicals();
    // By index, the size read again each time: an update may create
    // physicals, which are updated in this step too. Deletions and map loads
    // wait for the end of the step.
    physicals->BeginWorldStep();
    // One marked dead waits only for the registry's sweep: it no longer
    // moves, thinks or acts.
    for (size_t i = 0; i < all.size(); ++i)
        if (!all[i]->mDead)
            all[i]->Update(secondsElapsed);
    // The sweep finds each physical where its update left it, also one
    // created in this step (a strike's detector, a fired bullet, a spawned
    // monster).
    if (CPhysicalQuadTree* tree = Map::CMapManager::GetSingleton()->GetQuadTree())
        tree->Refile();
    physicals->ResolveCollisions();
    physicals->EndWorldStep();
}

bool CLogic::SetDifficultyFactor(float factor)
{
    if (!std::isfinite(factor) || factor <= 0.0f)
        return false;
    mDifficultyFactor = factor;
    return true;
}

void CLogic::SetDifficultyLevel(int level)
{
    for (const auto& [factor, number] : mDifficultyLevels)
        if (number == level)
            mDifficultyFactor = factor;
}

void CLogic::UpdateDynamicRegions(float secondsElapsed)
{
    CPhysicalManager* physicals = CPhysicalManager::GetSingletonIfExists();
    if (!physicals)
        return;
    const std::vector<CPhysical*>& all = physicals->GetPhysicals();
    // By index: an update may create physicals.
    for (size_t i = 0; i < all.size(); ++i)
        if (all[i]->mCategory & PHYSICAL_REGION)
            if (CDynamicRegion* region = dynamic_cast<CDynamicRegion*>(all[i]))
                region->Update(secondsElapsed);
}

bool CLogic::SetState(const std::wstring& state, const std::wstring& road)
{
    if (!ChangeState(state, road))
        return false;
    if (mState == L"playing")
        mGameScreens.Show(L"hud");
    return true;
}

bool CLogic::BeginPlayForNewPlayer()
{
    // The road building the game (a new game's script, a save) has reset it.
    if (mBuildingGame)
        return true;
    // Another player joins the game played. A game whose players are all
    // gone ("clear-logic" at a new-game script's start) is begun anew.
    const CPlayerManager* players = CPlayerManager::GetSingletonIfExists();
    if (mState == L"playing" && players && !players->GetPlayers().empty())
        return true;
    if (!SetState(L"playing", L"new-player"))
        return false;
    // A new game, not the last one's: its quests, flags, notes, items and
    // conditions go before the script makes anything of the new one.
    ResetGameProgress();
    ClearGameScreens();
    mMenuScreens.CloseAll();
    mGameScreens.Show(L"hud");
    return true;
}

bool CLogic::ChangeState(const std::wstring& state, const std::wstring& road)
{
    if (state == mState)
        return true;
    if (mState == L"editor" && RefuseToDropWork(road))
        return false;
    // A game's world (its map, its players) would play on in the editor's
    // state, leave through its exits and be saved as the designer's map.
    const auto worldStands = []
    {
        const Map::CMapManager* maps = Map::CMapManager::GetSingletonIfExists();
        const CPlayerManager* players = CPlayerManager::GetSingletonIfExists();
        return (maps && maps->GetCurrentMap()) || (players && !players->GetPlayers().empty());
    };
    if (state == L"editor" && worldStands())
    {
        CConsole::GetSingleton()->Printf(
            L"error: %ls: a game is running in the canvas; File > New or Open returns to the editor",
            road.c_str());
        CCommands::GetSingleton()->StopScripts();
        return false;
    }
    mState = state;
    return true;
}

bool CLogic::ClearWorld()
{
    return ClearWorld(Map::CMapManager::kMapSwitchRoad);
}

bool CLogic::ClearWorld(const std::wstring& road)
{
    // The map goes first: the designer's, with work unsaved, stays whole.
    if (!Map::CMapManager::GetSingleton()->UnloadMap(road))
        return false;
    if (GUI::CCutscenePlayer* cutscenes = GUI::CCutscenePlayer::GetSingletonIfExists())
        cutscenes->Stop();
    CPhysicalManager::GetSingleton()->KillAll(true);
    // Their monsters are gone: kept, they would only be reported missing.
    if (CBossManager* bosses = CBossManager::GetSingletonIfExists())
        bosses->Clear();
    return true;
}

void CLogic::ClearGameScreens()
{
    if (GUI::CDialogDisplayer* dialogs = GUI::CDialogDisplayer::GetSingletonIfExists();
        dialogs && dialogs->IsRunning())
        dialogs->EndDialog();
    // A panel name left behind would keep the next game's world frozen
    // behind a panel nobody sees.
    mOpenPanel.clear();
    mGameScreens.HideAll();
    if (CGraphicalEffects* effects = CGraphicalEffects::GetSingletonIfExists())
        effects->ClearEffects();
    if (part::CParticleManager* particles = part::CParticleManager::GetSingletonIfExists())
        particles->ClearAll();
    if (CMessageSystem* messages = CMessageSystem::GetSingletonIfExists())
        messages->Clear();
}

void CLogic::EnterEditor()
{
    ClearWorld();
    ClearGameScreens();
    // A game left for the editor leaves neither its music nor its
    // full-screen effects behind.
    if (Audio::CAudioManager* audio = Audio::CAudioManager::GetSingletonIfExists())
    {
        audio->GetMusicPlayer()->Stop();
        audio->GetSoundPlayer()->StopAll();
    }
    if (pfx::CPostProcessing* post = pfx::CPostProcessing::GetSingletonIfExists())
        post->TurnOff();
    CEditor::GetSingleton()->Activate();
    ChangeState(L"editor", L"the editor");
    // The main menu shown at construction is no screen to go back to.
    mMenuScreens.CloseAll();
    mGameScreens.Show(L"editor");
}

bool CLogic::StartNewGame(const std::wstring& script, ECommandTrust trust)
{
    const bool wasEditor = mState == L"editor";
    // Before anything of the game is made: a refused start leaves nothing,
    // and the script builds a game, not the editor's map.
    if (!ChangeState(L"playing", L"start-new-game"))
        return false;
    // Started by the lines of another road's game (a new-game script, a
    // save), this one is part of that game, which that road looks at.
    const bool ownRoad = !mBuildingGame;
    ResetGameProgress();
    // The script builds the game: players, the map and whatever else. A road
    // it runs (another new game) leaves this one still building.
    {
        const ScopedValue<bool> building(mBuildingGame, true);
        CCommands::GetSingleton()->Execute(L"exec " + script, trust);
    }
    if (ownRoad && !KeepMadeGame(L"the new game " + script, wasEditor))
        return false;
    mMenuScreens.CloseAll();
    mGameScreens.Show(L"hud");
    return true;
}

void CLogic::ResetGameProgress()
{
    // The game waits, still, for its first key.
    CGame* game = CGame::GetSingleton();
    game->mPaused = false;
    game->mFrozen = true;
    if (CGraphicalEffects* effects = CGraphicalEffects::GetSingletonIfExists())
        effects->ClearEffects();
    CConditionManager::GetSingleton()->ResetAll();
    for (int player : kPlayerNumbers)
        for (int slot = 0; slot < GUI::AbilityBar::kSlotCount; ++slot)
            mGameScreens.SetSlotAbility(player, slot, nullptr);
    CMessageSystem::GetSingleton()->Clear();
    GUI::CNotepad::GetSingleton()->Clear();
    // A new or loaded game does not go on from the last one's quests.
    Quests::CQuestManager* quests = Quests::CQuestManager::GetSingleton();
    quests->ResetQuests();
    quests->ClearFlags();
    CEquipment::GetSingleton()->Clear();
    // The score is the last game's too: a loaded game's lines set its own.
    mScore = 0;
}

void CLogic::ReturnToMainMenu()
{
    if (mState == L"death-ready-to-restart")
        ExitToMainMenu();
}

bool CLogic::ExitToMainMenu()
{
    if (!ChangeState(L"main-menu", L"exit-to-main-menu"))
        return false;
    Audio::CMusicPlayer* music = Audio::CAudioManager::GetSingleton()->GetMusicPlayer();
    Audio::Playlist playlist;
    if (music->LoadPlaylist(playlist, kMainMenuPlaylist))
        music->UsePlaylist(playlist);
    ClearWorld();
    CCommands::GetSingleton()->Execute(L"capture-screen", ECommandTrust::Full);
    mGameScreens.HideAll();
    mMenuScreens.mHistory.clear();
    mMenuScreens.Show(L"main-menu");
    return true;
}

void CLogic::ResumeGame()
{
    mMenuScreens.CloseAll();
    mOpenPanel.clear();
    mGameScreens.Show(mOpenPanel);
    mGameScreens.Show(L"hud");
    CGame::GetSingleton()->mPaused = false;
    SetState(L"playing", L"the pause menu");
}

bool CLogic::ShowLoadingScreen(bool show, bool hide)
{
    if (show)
    {
        mMenuScreens.Show(L"loading");
        return true;
    }
    return mMenuScreens.UpdateLoadingScreen(!hide);
}

void CLogic::KeyPressed(const System::Event::KeyEvent& key)
{
    CGame* game = CGame::GetSingleton();
    if (mState == L"playing")
    {
        GUI::CCutscenePlayer* cutscene = GUI::CCutscenePlayer::GetSingleton();
        GUI::CDialogDisplayer* dialog = GUI::CDialogDisplayer::GetSingleton();
        // Nothing but a key holds the world: a start, a load, a conversation
        // or a cutscene has left it still.
        const bool waitsForKey =
            game->mFrozen && mOpenPanel.empty() && !dialog->IsRunning() && !cutscene->IsPlaying();
        std::wstring panel = mOpenPanel;
        if (key.Code == Key::Escape)
        {
            // A cutscene that took this Escape to stop (or is still playing)
            // keeps the game running.
            const bool cutsceneTookIt = cutscene->TookEscape() || cutscene->IsPlaying();
            if (!panel.empty())
                panel.clear();
            else if (game->mConsoleOpen)
                CConsole::GetSingleton()->SetShown(false);
            else if (!cutsceneTookIt)
            {
                CCommands::GetSingleton()->Execute(L"capture-screen", ECommandTrust::Full);
                game->mPaused = true;
                mMenuScreens.Show(L"pause-menu");
                mGameScreens.Hide(L"hud");
                SetState(L"pause-menu", L"Escape");
            }
            if (dialog->IsRunning())
                dialog->EndDialog();
        }
        else
        {
            // The controls help scrolls by its keys as well as by the wheel.
            if (mOpenPanel == L"controls0" || mOpenPanel == L"controls1")
                mGameScreens.ScrollControlsHelp(mOpenPanel == L"controls0" ? 0 : 1, key.Code);
            panel = PanelOfKey(key.Code, mOpenPanel);
        }
        const bool panelChanged = panel != mOpenPanel;
        if (panelChanged)
        {
            mGameScreens.Hide(mOpenPanel);
            mOpenPanel = panel;
            mGameScreens.Show(mOpenPanel);
            if (GUI::CImageBox* cursor = GUI::CRoot::GetSingleton()->mCursor.Get())
                cursor->SetVisible(false, true);
        }
        // The players act on the key that ends the wait, or on the first
        // after the panel it opens, as they do at a game's start.
        if (waitsForKey)
            ReadyPlayersAfterStill();
        const bool open = !mOpenPanel.empty();
        if (game->mFrozen != open)
        {
            System::Input::CBindManager::ReleaseAllBinds();
            if (!dialog->IsRunning() && !cutscene->IsPlaying())
            {
                game->mFrozen = open;
                // The key that lets a still world run acts as well: the
                // release above would otherwise take back its press when the
                // bind managers heard it first, and a held key would do
                // nothing.
                if (!open && !panelChanged)
                    System::Input::CBindManager::PressOnActual(key);
            }
        }
    }
    else if (mState == L"editor")
    {
        if (key.Code == Key::Escape)
        {
            CConsole* console = CConsole::GetSingleton();
            console->SetShown(!console->IsShown());
        }
    }
    else if (key.Code == Key::Escape)
    {
        if (!mMenuScreens.mHistory.empty())
            mMenuScreens.Back();
        if (mMenuScreens.mHistory.empty() && mState == L"pause-menu")
            ResumeGame();
    }
    if (key.Code == Key::F10)
        CCommands::GetSingleton()->Execute(L"print-screen", ECommandTrust::Full);
}

void CLogic::ReadyPlayersAfterStill()
{
    for (int number : kPlayerNumbers)
        if (CPlayer* player = CPlayerManager::GetSingleton()->GetPlayer(number))
            if (CPlayerController* controller = player->GetController())
                controller->ReadyAfterStill();
}

bool CLogic::HoldsDesignersWork() const
{
    if (mState != L"editor")
        return false;
    if (CEditor::IsReplacingMap())
        return false;
    const Map::CMapManager* maps = Map::CMapManager::GetSingletonIfExists();
    const Map::CMap* map = maps ? maps->GetCurrentMap() : nullptr;
    const CEditor* editor = CEditor::GetSingletonIfExists();
    return (map && map->IsModified()) || (editor && editor->HoldsUnappliedSource());
}

bool CLogic::RefuseToDropWork(const std::wstring& road)
{
    CEditor* editor = CEditor::GetSingletonIfExists();
    if (editor && mState == L"editor")
        editor->CancelLift();
    if (!HoldsDesignersWork())
        return false;
    const Map::CMap* map = Map::CMapManager::GetSingleton()->GetCurrentMap();
    std::wstring refusal;
    if (map && map->IsModified())
    {
        // A new or resized map goes by a temporary file's name: the designer
        // knows it by the file it is saved to, or by none yet.
        const std::wstring file =
            StringToWString(editor && editor->mMapFileOf ? editor->GetMapFile() : map->GetFileName());
        refusal = file.empty() ? FormatWide(L"error: %ls: the map has unsaved changes; save it first: File > "
                                            L"Save (Ctrl+S), or save-map with a file name",
                                            road.c_str())
                               : FormatWide(L"error: %ls: the map %ls has unsaved changes; save it first: "
                                            L"File > Save (Ctrl+S), or save-map %ls",
                                            road.c_str(), file.c_str(), file.c_str());
    }
    else
    {
        refusal = FormatWide(L"error: %ls: the XML source has edits that are not applied; apply them or "
                             L"cancel them first",
                             road.c_str());
    }
    CConsole::GetSingleton()->Print(refusal);
    // The lines a script ran before this one keep their effects; it runs no
    // further line, nor do the scripts that ran it, so nothing of what it
    // was building on top of the refused step happens.
    CCommands::GetSingleton()->StopScripts();
    if (editor)
        editor->TellWorkKept(refusal);
    return true;
}

bool CLogic::BuildSaveScript(bool positions, std::string* cause)
{
    std::string reason;
    if (mState == L"death")
        reason = "the game is over";
    else if (mState == L"editor")
    {
        mSaveText.clear();
        reason = "there is no game in the editor";
    }
    else if (!Map::CMapManager::GetSingleton()->GetCurrentMap())
        reason = "no map is loaded";
    else
    {
        CSaveScript script;
        if (script.Build(*this, positions, std::time(nullptr)))
        {
            mSaveText = script.GetText();
            return true;
        }
        reason = script.GetError();
    }
    if (cause)
        *cause = reason;
    return false;
}

std::string CLogic::ThumbnailPath(const std::string& saveFile)
{
    static const std::string kSuffix = ".save";
    std::string path = saveFile;
    if (path.size() >= kSuffix.size() &&
        path.compare(path.size() - kSuffix.size(), kSuffix.size(), kSuffix) == 0)
        path.erase(path.size() - kSuffix.size());
    path += ".jpg";
    return path;
}

bool CLogic::SaveGame(const std::string& file, bool thumbnail, bool positions)
{
    CConsole* console = CConsole::GetSingleton();
    std::string cause;
    if (!BuildSaveScript(positions, &cause))
    {
        console->Printf(L"Unable to save game: %S", cause.c_str());
        return false;
    }
    // The old save stays whole until the new one is on the disk.
    if (!AtomicWriteFile(file, mSaveText, cause))
    {
        console->Printf(L"Unable to save game: %S", cause.c_str());
        return false;
    }
    if (thumbnail)
    {
        const std::string picture = ThumbnailPath(file);
        if (!AtomicSaveImage(mThumbnail, picture, cause))
            console->Printf(L"Unable to save game thumbnail: %S", picture.c_str());
    }
    return true;
}

bool CLogic::LoadGame(const std::string& file)
{
    std::vector<std::wstring> lines;
    {
        // Read whole before anything changes: a missing file changes nothing.
        std::ifstream in(file, std::ios::binary);
        if (!in)
            return false;
        std::string line;
        while (std::getline(in, line))
        {
            if (!line.empty() && line.back() == '\r')
                line.pop_back();
            lines.push_back(DecodeToWide(line));
        }
    }
    const bool wasEditor = mState == L"editor";
    // The save's lines build a game, not the editor's map.
    if (!ChangeState(L"playing", L"load-game"))
        return false;

    ResetGameProgress();
    // The save respawns what was alive: nothing of the world before may
    // stay (monsters twice, the dead alive, bosses twice).
    ClearWorld();
    if (CBossManager* bosses = CBossManager::GetSingletonIfExists())
        bosses->Clear();

    CCommands* commands = CCommands::GetSingleton();
    {
        // A road its game scripts run (a new game) leaves the save's lines
        // still building.
        const ScopedValue<bool> building(mBuildingGame, true);
        for (const std::wstring& line : lines)
        {
            const std::vector<std::wstring> tokens = CCommands::Tokenize(line);
            const bool gameScript = tokens.size() == 2 && tokens[0] == L"exec" &&
                                    (tokens[1] == L"pre-new-game" || tokens[1] == L"post-new-game");
            if (!gameScript)
            {
                commands->Execute(line, ECommandTrust::SaveGame);
                continue;
            }
            // The game's own script, from data/console only (never a file of
            // that name elsewhere), at full trust.
            std::string path;
            std::vector<std::string> script;
            if (!ReadScriptFile(WStringToUtf8(tokens[1]), path, script, true))
            {
                CConsole::GetSingleton()->Printf(L"File not found. (%ls)", tokens[1].c_str());
                continue;
            }
            std::vector<std::wstring> decoded;
            decoded.reserve(script.size());
            for (const std::string& scriptLine : script)
                decoded.push_back(DecodeToWide(scriptLine));
            commands->ExecuteLines(decoded, CommandVariables(), ECommandTrust::Full, line);
        }
    }

    CPlayerManager* players = CPlayerManager::GetSingleton();
    for (int number : kPlayerNumbers)
        if (CPlayer* player = players->GetPlayer(number))
            player->mStats.SetHP(player->mStats.mHP + player->mStats.mBase.Get(aMaxHP));

    if (!KeepMadeGame(FormatWide(L"the saved game %S", file.c_str()), wasEditor))
        return false;
    mMenuScreens.CloseAll();
    mGameScreens.HideAll();
    mGameScreens.Show(L"hud");
    // The loaded world comes out from under the loading screen.
    ShowLoadingScreen(true, false);
    return true;
}

bool CLogic::KeepMadeGame(const std::wstring& game, bool wasEditor)
{
    const bool haveMap = Map::CMapManager::GetSingleton()->GetCurrentMap() != nullptr;
    const bool havePlayer = CPlayerManager::GetSingleton()->GetPlayer(0) != nullptr;
    if (haveMap && havePlayer)
        return true;
    CConsole::GetSingleton()->Printf(L"error: %ls made no game: %ls", game.c_str(),
                                     haveMap ? L"no player 0" : L"no map");
    // Whatever the lines made goes with the world; the menus come back, or
    // the editor when the game was asked there.
    mGameScreens.HideAll();
    if (wasEditor)
        EnterEditor();
    else
        ExitToMainMenu();
    return false;
}

std::wstring CLogic::ReadSaveTimestamp(const std::string& file)
{
    std::ifstream in(file);
    if (!in)
        return StringToWString(file);
    std::string line;
    std::getline(in, line);
    if (!line.empty() && line.back() == '\r')
        line.pop_back();
    if (line.size() > 12)
    {
        // "#20101212153045" becomes "2010.12.12 15:30:45"; a shorter stamp
        // is still cut by position.
        line.insert(13, ":");
        line.insert(11, ":");
        line.insert(9, " ");
        line.insert(7, ".");
        line.insert(5, ".");
        line.erase(0, 1);
    }
    return StringToWString(line);
}
