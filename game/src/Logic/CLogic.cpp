#include "Logic/CLogic.h"

#include "CGame.h"
#include "CGameOptions.h"
#include "CServiceHooks.h"
#include "GUI/CImageBox.h"
#include "GUI/CRoot.h"
#include "Logic/CBestiary.h"
#include "Logic/CDynamicRegion.h"
#include "Logic/CPhysicalManager.h"
#include "Logic/PhysicalCategory.h"
#include "Logic/Quests/CQuestManager.h"
#include "Logic/conditions/CConditionManager.h"
#include "Map/CMap.h"
#include "Map/CMapManager.h"
#include "Map/CPhysicalQuadTree.h"
#include "Rendering/Effects/CGraphicalEffects.h"
#include "Utils/Diagnostics.h"
#include "Utils/StringUtils.h"
#include "audio/CAudioManager.h"
#include "commands/CCommands.h"
#include "commands/LogicCommands.h"
#include "console/CConsole.h"
#include "editor/CEditor.h"

#include <cmath>
#include <fstream>

namespace
{
const wchar_t* const kMainMenuPlaylist = L"data/music/main-menu.xml";

void HideMenus()
{
    CServiceHooks* hooks = CServiceHooks::GetSingleton();
    if (hooks->mHideMenus)
        hooks->mHideMenus();
    if (hooks->mClearMenuHistory)
        hooks->mClearMenuHistory();
}
} // namespace

CLogic::CLogic()
{
    Diagnostics::Line("CLogic::CLogic()");
    CGame* game = CGame::GetSingleton();
    game->AddFrameListener(this);
    game->AddKeyListener(this);
    game->AddMouseListener(this);

    // The screens are built on the widget root here. The menus hide its
    // cursor image; until they exist, start-up does, so the editor keeps the
    // system's pointer.
    GUI::CRoot* root = GUI::CRoot::GetSingleton();
    root->mCursor->SetVisible(false, true);

    RegisterLogicCommands();
    // The bestiary file is a script in the user's folder, which anything may
    // have written: it may add monsters and nothing else.
    CCommands::GetSingleton()->SetAllowedCommands(ECommandTrust::Bestiary, {L"bestiary-add"});
    // Without a user folder there is nowhere to keep it.
    const std::string& userFolder = CGameOptions::GetSingleton()->GetUserFolder();
    if (!userFolder.empty())
        CBestiary::GetSingleton()->Load(userFolder + "/bestiary.save");
}

CLogic::~CLogic()
{
    Diagnostics::Line("CLogic::~CLogic()");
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
    for (size_t i = 0; i < all.size(); ++i)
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

void CLogic::SetState(const std::wstring& state)
{
    mState = state;
    if (mState == L"playing")
        mGameScreens.Show(L"hud");
}

void CLogic::ClearWorld()
{
    if (CServiceHooks* hooks = CServiceHooks::GetSingleton(); hooks->mStopCutscene)
        hooks->mStopCutscene();
    CPhysicalManager::GetSingleton()->KillAll(true);
    Map::CMapManager::GetSingleton()->UnloadMap();
}

void CLogic::EnterEditor()
{
    ClearWorld();
    CEditor::GetSingleton()->Activate();
    mState = L"editor";
    mGameScreens.Show(L"editor");
}

void CLogic::StartNewGame(const std::wstring& script, ECommandTrust trust)
{
    CGame* game = CGame::GetSingleton();
    game->mPaused = false;
    game->mFrozen = true;
    if (CGraphicalEffects* effects = CGraphicalEffects::GetSingletonIfExists())
        effects->ClearEffects();
    CConditionManager::GetSingleton()->ResetAll();
    // A new game starts every quest afresh.
    Quests::CQuestManager::GetSingleton()->ResetQuests();
    // The script builds the game: players, the map and whatever else.
    CCommands::GetSingleton()->Execute(L"exec " + script, trust);
    mState = L"playing";
    HideMenus();
    mGameScreens.Show(L"hud");
}

void CLogic::ReturnToMainMenu()
{
    if (mState == L"death-ready-to-restart")
        ExitToMainMenu();
}

void CLogic::ExitToMainMenu()
{
    Audio::CMusicPlayer* music = Audio::CAudioManager::GetSingleton()->GetMusicPlayer();
    Audio::Playlist playlist;
    if (music->LoadPlaylist(playlist, kMainMenuPlaylist))
        music->UsePlaylist(playlist);
    ClearWorld();
    CCommands::GetSingleton()->Execute(L"capture-screen", ECommandTrust::Full);
    mState = L"main-menu";
    CServiceHooks* hooks = CServiceHooks::GetSingleton();
    if (hooks->mClearMenuHistory)
        hooks->mClearMenuHistory();
    if (hooks->mShowMenu)
        hooks->mShowMenu(L"main-menu");
}

bool CLogic::RefusesToDropEdits(const std::wstring& command) const
{
    if (mState != L"editor")
        return false;
    const Map::CMap* map = Map::CMapManager::GetSingleton()->GetCurrentMap();
    if (!map || !map->IsModified())
        return false;
    CConsole::GetSingleton()->Printf(L"error: %ls: the map %S has unsaved changes; save it first (save-map)",
                                     command.c_str(), map->GetFileName().c_str());
    return true;
}

bool CLogic::SaveGame(const std::string& /*file*/, bool /*thumbnail*/, bool /*positions*/)
{
    return false;
}

bool CLogic::LoadGame(const std::string& /*file*/)
{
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
