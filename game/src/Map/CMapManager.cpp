#include "Map/CMapManager.h"

#include "CGame.h"
#include "Logic/CLogic.h"
#include "Logic/CPhysical.h"
#include "Logic/CPhysicalManager.h"
#include "Logic/CPlayer.h"
#include "Logic/CPlayerManager.h"
#include "Logic/boss/CBossManager.h"
#include "Map/CMap.h"
#include "Map/CPhysicalQuadTree.h"
#include "Map/SceneNode.h"
#include "Map/SearchTools/CWalkabilityGrid.h"
#include "Map/XmlElementLine.h"
#include "Rendering/CCamera.h"
#include "Rendering/CSpawnedDisplayables.h"
#include "Rendering/Effects/CGraphicalEffects.h"
#include "Rendering/animations/CAnimationPictures.h"
#include "Utils/AtomicWriteFile.h"
#include "Utils/ClassicStreamScope.h"
#include "Utils/Diagnostics.h"
#include "Utils/StringUtils.h"
#include "Utils/Units.h"
#include "console/CConsole.h"
#include "editor/CEditor.h"
#include "resourcemanager/CResourceManager.h"

#include <SFML/Graphics/RenderWindow.hpp>
#include <SFML/System/Clock.hpp>

#include <algorithm>
#include <fstream>

using System::Resource::CResourceManager;

namespace Map
{
namespace
{
const char* const kBlankMapTileImage = "data/maps/themes/test/rgrass.png";
// Loads slower than this show the loading screen.
constexpr float kLoadingScreenTime = 0.5f;

// A picture an animation shows is asked for only while it is drawn, which
// looks at no file: the load looks at those of the map's world and of the
// players, so that one changed on disk is what the next frame draws.
void LookAtAnimationPictures(const CMap& map)
{
    CAnimationPictures pictures;
    map.AddAnimations(pictures);
    for (const CPlayer* player : CPlayerManager::GetSingleton()->GetPlayers())
        if (player->mTemplate)
            player->mTemplate->AddAnimations(pictures);
    pictures.LookAt();
}
} // namespace

CMapManager::CMapManager()
    : mQuadTree(std::make_unique<CPhysicalQuadTree>()), mWalkabilityGrid(std::make_unique<CWalkabilityGrid>())
{
    Diagnostics::Line("CMapManager::CMapManager()");
    CGame::GetSingleton()->AddFrameListener(this);
    CCamera::GetSingleton()->SetWorldBounds(this);
}

CMapManager::~CMapManager()
{
    Diagnostics::Line("CMapManager::~CMapManager()");
    mQuadTree.reset();
    if (CResourceManager* resources = CResourceManager::GetSingletonIfExists())
    {
        // The maps go now, while what their tiles and sprites were given to
        // is still here: unloaded, a map nobody holds goes at once, and the
        // current one as this manager lets go of it.
        if (CMap* map = mCurrentMap.Get())
            resources->UnloadResource(map->GetFileName());
        for (const std::string& visited : mVisitedMaps)
            resources->UnloadResource(visited);
    }
    mCurrentMap.Reset();
}

bool CMapManager::LoadMap(const std::string& fileName, EObjectSpawn objects, const std::string& entryRegion,
                          const std::wstring& road, float secondsReading)
{
    sf::Clock clock;
    // The map, its templates, the pictures of its sprites and those of the
    // animations its world shows, each file looked at once.
    const CResourceManager::CBurstScope burst;
    // A contact's or an update's effect may ask for a map while the world
    // step still walks the current one: it waits for the step to end.
    if (const CPhysicalManager* physicals = CPhysicalManager::GetSingletonIfExists();
        physicals && physicals->IsInWorldStep())
    {
        ScheduleMapSwitch(fileName, entryRegion);
        return true;
    }
    mScheduledSwitch.reset();
    if (IsCurrent(fileName))
    {
        if (!entryRegion.empty())
            CPlayerManager::GetSingleton()->MovePlayersToRegion(entryRegion);
        return true;
    }

    if (!UnloadMap(road))
        return false;
    CBossManager::GetSingleton()->Clear();
    // The empty name only unloads.
    if (fileName.empty())
        return false;
    CMap* map = CResourceManager::GetSingleton()->GetMap(fileName);
    if (!map)
    {
        CConsole::GetSingleton()->Printf(L"Cannot load map: %s\n", StringToWString(fileName).c_str());
        return false;
    }
    mCurrentMap.Reset(map);
    LookAtAnimationPictures(*map);
    Diagnostics::Printf("mapFile = %s\n", fileName.c_str());
    Diagnostics::Printf("m_CurrentMap->GetFilename() = %s\n", map->GetFileName().c_str());

    // Spawned physicals file themselves into the tree as they are made.
    mQuadTree->Reset(map->GetWidth(), map->GetHeight());
    map->SpawnAll(objects);
    map->CreateSpriteDrawables();
    mWalkabilityGridPending = true;

    CPlayerManager* players = CPlayerManager::GetSingleton();
    for (CPhysical* player : players->GetPlayers())
        if (player->mSceneNode && player->mSceneNode->mNodeIndex < 0)
            mQuadTree->Insert(player->mSceneNode.get());
    if (!entryRegion.empty())
    {
        players->MovePlayersToRegion(entryRegion);
        CCamera::GetSingleton()->Update(0.0f);
    }
    // The ground under the view shows in the first frame drawn, also when
    // the map came in a key's or a click's handling, after this step's cull.
    CullToView();
    mMapTime = 0.0f;

    if (CLogic* logic = CLogic::GetSingletonIfExists())
    {
        logic->mGameScreens.mCompass.mTarget = sf::Vector2f(0.0f, 0.0f);
        logic->mGameScreens.mCompass.mHasTarget = false;
        // Only a game shows its screens: the editor loads maps too.
        if (logic->GetState() == L"playing")
            logic->mGameScreens.Show(L"hud");
    }

    const float seconds = secondsReading + clock.getElapsedTime().asSeconds();
    Diagnostics::Printf("Map %s loaded in %.4fs, will %s loading screen\n", fileName.c_str(), seconds,
                        seconds < kLoadingScreenTime ? "hide" : "show");
    return true;
}

bool CMapManager::IsCurrent(const std::string& fileName) const
{
    const CMap* current = mCurrentMap.Get();
    return current && current->GetFileName() == fileName;
}

bool CMapManager::UnloadMap(const std::wstring& road)
{
    // Unloading clears the tree the world step walks: it waits too.
    if (const CPhysicalManager* physicals = CPhysicalManager::GetSingletonIfExists();
        physicals && physicals->IsInWorldStep())
    {
        ScheduleMapSwitch(std::string(), std::string());
        return true;
    }
    mScheduledSwitch.reset();
    CMap* map = mCurrentMap.Get();
    // Whatever road drops the map the designer edits, with work unsaved on
    // it, meets the refusal here.
    if (CLogic* logic = CLogic::GetSingletonIfExists(); map && logic && logic->RefuseToDropWork(road))
        return false;
    // Pictures scripts put into the world belong to the world that goes.
    if (CSpawnedDisplayables* spawned = CSpawnedDisplayables::GetSingletonIfExists())
        spawned->Clear();
    // The editor hears of the change also when a map comes where none was.
    if (CEditor* editor = CEditor::GetSingletonIfExists())
        editor->ForgetMap();
    if (!map)
        return true;
    mQuadTree->Clear();
    mWalkabilityGridPending = false;
    mWalkabilityGrid->Resize(0, 0);
    CPhysicalManager::GetSingleton()->FrameStarted(0.0f);
    // Blood, strikes and sparks left on the ground (and those of the dead,
    // now following nothing) belong to the world that went; what follows a
    // player goes on with the player.
    if (CGraphicalEffects* effects = CGraphicalEffects::GetSingletonIfExists())
        effects->ClearUnattachedEffects();
    if (std::find(mVisitedMaps.begin(), mVisitedMaps.end(), map->GetFileName()) == mVisitedMaps.end())
        mVisitedMaps.push_back(map->GetFileName());
    // A map the resource manager keeps shows none of its tiles under the
    // next one.
    map->HideTiles();
    mCurrentMap.Reset();
    return true;
}

void CMapManager::ScheduleMapSwitch(const std::string& fileName, const std::string& entryRegion)
{
    mScheduledSwitch = std::make_unique<SMapSwitch>(SMapSwitch{fileName, entryRegion});
}

void CMapManager::RunScheduledMapSwitch()
{
    if (!mScheduledSwitch)
        return;
    const SMapSwitch scheduled = *mScheduledSwitch;
    mScheduledSwitch.reset();
    const CMap* before = mCurrentMap.Get();
    const bool anotherMap = !before || before->GetFileName() != scheduled.fileName;
    if (!LoadMap(scheduled.fileName, true, scheduled.entryRegion) || !anotherMap)
        return;
    // A game that leaves for another map shows the loading screen, which
    // then slides away from the new map.
    if (CLogic* logic = CLogic::GetSingletonIfExists(); logic && logic->GetState() == L"playing")
        logic->ShowLoadingScreen(true, false);
}

void CMapManager::FrameStarted(float secondsElapsed)
{
    RunScheduledMapSwitch();
    mQuadTree->Refile();
    CullToView();
    mMapTime += secondsElapsed;
}

bool CMapManager::RunsInState(int runState)
{
    return runState == CGame::RunFrozen || runState == CGame::RunPauseMenu;
}

void CMapManager::CullToView()
{
    const sf::RenderWindow* window = CGame::GetSingleton()->mWindow;
    if (!window)
        return;
    const sf::View& view = window->getView();
    const sf::Vector2f topLeft = (view.getCenter() - view.getSize() * 0.5f) / kTileSize;
    const sf::Vector2f size = view.getSize() / kTileSize;
    mQuadTree->UpdateVisibility(sf::FloatRect(topLeft, size));
    if (CMap* map = mCurrentMap.Get())
        map->UpdateVisibleTiles(topLeft.x, topLeft.y, topLeft.x + size.x, topLeft.y + size.y);
}

CWalkabilityGrid* CMapManager::GetWalkabilityGrid() const
{
    if (mWalkabilityGridPending)
    {
        mWalkabilityGridPending = false;
        if (const CMap* map = mCurrentMap.Get())
            mWalkabilityGrid->Resize(map->GetWidth() * kCellsPerTile, map->GetHeight() * kCellsPerTile);
    }
    return mWalkabilityGrid.get();
}

bool CMapManager::GetWorldBounds(sf::FloatRect& tiles) const
{
    CPhysicalQuadTree::Box root;
    if (!mQuadTree || !mQuadTree->GetRootBounds(root))
        return false;
    tiles = sf::FloatRect(root.x0, root.y0, root.x1 - root.x0, root.y1 - root.y0);
    return true;
}

int CMapManager::GetMaxLivingMonsters() const
{
    const CMap* map = mCurrentMap.Get();
    return map ? map->GetMaxLivingMonsters() : CMap::kNoMonsterCap;
}

bool CMapManager::BuildEmptyMapXml(int width, int height, const std::string& fileName)
{
    if (!CMap::IsValidSize(width, height))
    {
        Diagnostics::Printf("ERROR: CMapManager::BuildEmptyMapXml - invalid map size %d x %d\n", width,
                            height);
        return false;
    }
    std::string cause;
    const bool written = AtomicWriteFile(
        fileName,
        [width, height](std::ostream& out, std::string&)
        {
            ClassicStreamScope classic(out);
            out << "<map>\n<version>" << CMap::kVersion << "</version>\n<width>" << width
                << "</width>\n<height>" << height << "</height>\n";
            XmlElementLine(out, 0, "tiletype")
                .Attribute("code", std::string("aa"))
                .Attribute("image", kBlankMapTileImage)
                .Empty();
            out << "<tiles>";
            for (long long i = 0; i < static_cast<long long>(width) * height; ++i)
                out << "aa ";
            out << "</tiles>\n</map>\n";
            return true;
        },
        cause);
    if (!written)
    {
        Diagnostics::Printf("ERROR: CMapManager::BuildEmptyMapXml - %s\n", cause.c_str());
        return false;
    }
    return true;
}
} // namespace Map
