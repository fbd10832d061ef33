#ifndef CMAPMANAGER_H
#define CMAPMANAGER_H

#include "IFrameListener.h"
#include "Map/EObjectSpawn.h"
#include "Rendering/IWorldBounds.h"
#include "Utils/CSingleton.h"
#include "resourcemanager/ResourceRef.h"

#include <memory>
#include <string>
#include <vector>

class CPhysicalQuadTree;
class CWalkabilityGrid;

namespace Map
{
class CMap;

// Owner of the one current map and of the quadtree built for it: loads a map
// by file name through the resource manager, kills the world of the map it
// replaces, spawns the new one, places the players at an entry region, and
// every frame step culls the world and the tiles to the view. It gives the
// camera the map's bounds. Maps stay cached in the resource manager after
// they stop being current; the manager remembers them by file name and has
// them unloaded when it goes.
class CMapManager : public CSingleton<CMapManager>, public IFrameListener, public IWorldBounds
{
    friend class CSingleton<CMapManager>;

public:
    // What asks to drop the map when no command does: a region leading to
    // another map, or the host.
    static constexpr const wchar_t* kMapSwitchRoad = L"a map switch";

    // Makes the map of that file current. The current file again only moves
    // the players to the entry region (when one is given). An empty name
    // unloads the current map and returns false. `objects` says which of the
    // map's objects come into the world (saved games name theirs).
    // `secondsReading` is what a caller that read the file itself
    // beforehand spent on it: the timing line covers the whole load.
    // Asked while the world steps (by a contact's or an update's effect),
    // the load is scheduled as a switch instead and true returned; UnloadMap the
    // same. `road` is what asks, for the line of a refusal to drop the
    // current map (UnloadMap).
    bool LoadMap(const std::string& fileName, EObjectSpawn objects, const std::string& entryRegion,
                 const std::wstring& road = kMapSwitchRoad, float secondsReading = 0.0f);
    // Every object (spawnAll) or those that always spawn; a map switch asks.
    bool LoadMap(const std::string& fileName, bool spawnAll, const std::string& entryRegion,
                 float secondsReading = 0.0f)
    {
        return LoadMap(fileName, spawnAll ? EObjectSpawn::All : EObjectSpawn::AlwaysSpawning, entryRegion,
                       kMapSwitchRoad, secondsReading);
    }
    // Kills the current map's world (the players survive, filed nowhere) and
    // leaves no map current; the map itself stays loaded. The graphical
    // effects and particles that follow no physical go with the world,
    // those on the players stay. The editor forgets
    // what belonged to the map (selection, lifted object, undo history), so
    // opening or creating another map starts with an empty history.
    // The designer's map with work unsaved on it is not dropped, whatever
    // asked (CLogic::RefuseToDropWork, naming `road`): false, and LoadMap of
    // another file fails the same way.
    bool UnloadMap(const std::wstring& road = kMapSwitchRoad);
    // Asks for a map switch that must wait until the current collision
    // sweep is over (a region's contact): it runs at the start of the next
    // frame step. A later request replaces an earlier one; LoadMap and
    // UnloadMap cancel it.
    void ScheduleMapSwitch(const std::string& fileName, const std::string& entryRegion);
    bool HasScheduledMapSwitch() const { return mScheduledSwitch != nullptr; }

    // Runs a scheduled switch, refiles the quadtree, culls it and the tiles
    // to the game window's view, and counts the map time: in play, frozen
    // and in the pause menu, with the world's time. A map loaded or a view
    // moved while the console is open or the game paused is culled at once
    // all the same (LoadMap, ViewMoved): its ground shows.
    void FrameStarted(float secondsElapsed) override;
    bool RunsInState(int runState) override;

    // The root of the quadtree: the whole map.
    bool GetWorldBounds(sf::FloatRect& tiles) const override;
    // Culls the quadtree and the tiles to the view the camera moved.
    void ViewMoved() override { CullToView(); }

    // Writes a blank map of that size, one tile type "aa"; false when the
    // file cannot be written.
    static bool BuildEmptyMapXml(int width, int height, const std::string& fileName);

    CMap* GetCurrentMap() const { return mCurrentMap.Get(); }
    // Whether the current map is the one of that name: loading it reads
    // nothing again, and with a region only moves the players there.
    bool IsCurrent(const std::string& fileName) const;
    CPhysicalQuadTree* GetQuadTree() const { return mQuadTree.get(); }
    // The grid of the current map, built from its objects as they stand at
    // the first request after a load. The world's first step asks before
    // anything moves; the editor's frozen world never needs it, and a large
    // map's grid costs tens of megabytes and much of a load. Empty while no
    // map is loaded.
    CWalkabilityGrid* GetWalkabilityGrid() const;
    // The cells of the grid per tile, each way.
    static constexpr int kCellsPerTile = 4;
    // The file names of the maps that were current before, each once.
    const std::vector<std::string>& GetVisitedMaps() const { return mVisitedMaps; }
    // Seconds since the current map was loaded.
    float GetMapTime() const { return mMapTime; }
    // The current map's cap on living monsters (99999 without a map).
    int GetMaxLivingMonsters() const;

private:
    struct SMapSwitch
    {
        std::string fileName;
        std::string entryRegion;
    };

    CMapManager();
    ~CMapManager() override;

    void RunScheduledMapSwitch();
    // Shows the quadtree's nodes and the tiles under the game window's view
    // and hides the rest.
    void CullToView();

    System::Resource::ResourceRef<CMap> mCurrentMap;
    std::unique_ptr<CPhysicalQuadTree> mQuadTree;
    std::unique_ptr<CWalkabilityGrid> mWalkabilityGrid;
    // Set by a load, cleared by the build or an unload.
    mutable bool mWalkabilityGridPending = false;
    // File names, not maps: the editor may unload a cached map at any time.
    std::vector<std::string> mVisitedMaps;
    float mMapTime = 0.0f;
    std::unique_ptr<SMapSwitch> mScheduledSwitch;
};
} // namespace Map

#endif
