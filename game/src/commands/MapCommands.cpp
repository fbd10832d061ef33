#include "commands/MapCommands.h"

#include "Logic/CDynamicRegion.h"
#include "Logic/CLogic.h"
#include "Logic/CPhysicalManager.h"
#include "Logic/CPhysicalTemplate.h"
#include "Map/CMap.h"
#include "Map/CMapManager.h"
#include "Map/CPhysicalQuadTree.h"
#include "Map/CRandomMapGenerator.h"
#include "Utils/FileStamp.h"
#include "Utils/FileUtils.h"
#include "Utils/StringUtils.h"
#include "console/CConsole.h"
#include "editor/CActionsList.h"
#include "editor/CEditor.h"
#include "resourcemanager/CResourceManager.h"

const CommandEntry gMapCommands[] = {
    {L"load-map", "$MAN_LOAD_MAP", &CmdLoadMap},
    {L"preload-map", "$MAN_PRELOAD_MAP", &CmdLoadMap, ECommandReach::Other, ECommandInSave::Restores},
    {L"unload-map", "$MAN_UNLOAD_MAP", &CmdUnloadMap},
    {L"print-scene-stats", "$MAN_PRINT_SCENE_STATS", &CmdPrintSceneStats},
    {L"create-wall", "$MAN_CREATE_WALL", &CmdCreateWall, ECommandReach::WorldObjects},
    {L"show-region", "$MAN_SHOW_REGION", &CmdShowRegion},
    {L"editor-help", "$MAN_EDITOR_HELP", &CmdEditorHelp},
    {L"save-map", "$MAN_SAVE_MAP", &CmdSaveMap},
    {L"save-empty-map", "$MAN_SAVE_EMPTY_MAP", &CmdSaveEmptyMap},
    {L"delete-region", "$MAN_DELETE_REGION", &CmdDeleteRegion},
    {L"generate-random-map", "$MAN_GENERATE_RANDOM_MAP", &CmdGenerateRandomMap},
    {nullptr, nullptr, nullptr},
};

const CommandTrustRule gMapTrustRules[] = {
    // A bare map name opens a file of data/maps: that file is checked.
    {L"load-map", CommandTrustRule::Path, 1, &MapPathFromName},
    {L"preload-map", CommandTrustRule::Path, 1, &MapPathFromName},
    {L"create-wall", CommandTrustRule::Path, 1},
    {nullptr, CommandTrustRule::None, 0},
};

namespace
{
CConsole* MapConsole()
{
    return CConsole::GetSingleton();
}

// The region of that name, or null after its "not found" line.
CDynamicRegion* FindRegion(const std::wstring& name)
{
    CPhysical* physical = CPhysicalManager::GetSingleton()->FindPhysical(name);
    if (!physical)
    {
        MapConsole()->Printf(L"region %ls not found in physical manager", name.c_str());
        return nullptr;
    }
    CDynamicRegion* region = dynamic_cast<CDynamicRegion*>(physical);
    if (!region)
        MapConsole()->Printf(L"region %ls found in physical manager, but is not a region!", name.c_str());
    return region;
}
} // namespace

std::string MapPathFromName(const std::wstring& name)
{
    const std::string narrow = WStringToUtf8(name);
    return name.find(L'/') == std::wstring::npos ? "data/maps/" + narrow : narrow;
}

void CmdLoadMap(size_t argc, const std::vector<std::wstring>& argv)
{
    if (argc < 2)
    {
        MapConsole()->Printf(L"usage: %ls folder_name/file_name [region] [saveGame]", argv[0].c_str());
        MapConsole()->Printf(
            L"       or file_name [region] [saveGame] if you want to load it from data/maps");
        return;
    }
    const std::string path = MapPathFromName(argv[1]);
    const std::string region = argc >= 3 ? WStringToUtf8(argv[2]) : std::string();
    Map::CMapManager* maps = Map::CMapManager::GetSingleton();
    // The map in the canvas is not read again (with a region its players
    // only move there): a line naming it and no region would otherwise do
    // nothing at all, also when its file changed since.
    if (region.empty() && maps->IsCurrent(path))
        MapConsole()->Printf(L"%ls: %ls is the map in the canvas already; File > Open reads its file again",
                             argv[0].c_str(), StringToWString(path).c_str());
    // A saved game preloads its map with "none": no object comes, the save
    // spawns each one it kept. Saves of the old form have "false": the
    // objects that always spawn come, the save spawns the others.
    Map::EObjectSpawn objects = Map::EObjectSpawn::All;
    if (argv[0] == L"preload-map" && argc >= 4 && argv[3] == L"none")
        objects = Map::EObjectSpawn::None;
    else if (argv[0] == L"preload-map" && argc >= 4 && argv[3] == L"false")
        objects = Map::EObjectSpawn::AlwaysSpawning;
    maps->LoadMap(path, objects, region, argv[0]);
}

void CmdUnloadMap(size_t argc, const std::vector<std::wstring>& argv)
{
    if (!Map::CMapManager::GetSingleton()->UnloadMap(argv[0]))
        return;
    MapConsole()->Printf(L"Map with scene unloaded");
}

void CmdPrintSceneStats(size_t argc, const std::vector<std::wstring>& argv)
{
    const CPhysicalQuadTree* tree = Map::CMapManager::GetSingleton()->GetQuadTree();
    MapConsole()->Printf(L"Scene stats:\n Total scene objects: %i\n Total draw objects: %i\n",
                         tree ? tree->GetTotalCount() : 0, tree ? tree->GetDrawnCount() : 0);
}

void CmdCreateWall(size_t argc, const std::vector<std::wstring>& argv)
{
    if (argc < 2)
    {
        MapConsole()->Printf(L"usage: %ls scheme id", argv[0].c_str());
        return;
    }
    CPhysicalTemplate* physicalTemplate =
        System::Resource::CResourceManager::GetSingleton()->GetTemplate(WStringToUtf8(argv[1]));
    if (!physicalTemplate)
    {
        MapConsole()->Printf(L"Couldn't find template %ls.\n", argv[1].c_str());
        return;
    }
    physicalTemplate->CreatePhysical(argc >= 3 ? argv[2] : L"");
}

void CmdShowRegion(size_t argc, const std::vector<std::wstring>& argv)
{
    const wchar_t* usage = L"usage: %ls region_name [on|off]";
    if (argc < 2 || (argc >= 3 && argv[2] != L"on" && argv[2] != L"off"))
    {
        MapConsole()->Printf(usage, argv[0].c_str());
        return;
    }
    if (CDynamicRegion* region = FindRegion(argv[1]))
        region->mOutline = argc >= 3 && argv[2] == L"off" ? CDynamicRegion::EOutline::Hidden
                                                          : CDynamicRegion::EOutline::Shown;
}

void CmdEditorHelp(size_t argc, const std::vector<std::wstring>& argv)
{
    MapConsole()->Printf(L"load-map <map-name>");
    MapConsole()->Printf(L"save-map <map-name>");
    MapConsole()->Printf(L"save-empty-map <map-name> <width> <height>");
}

void CmdSaveMap(size_t argc, const std::vector<std::wstring>& argv)
{
    if (argc < 2)
    {
        MapConsole()->Printf(L"usage: %ls folder_name/file_name", argv[0].c_str());
        return;
    }
    // An object in hand is part of the map until it is put down elsewhere.
    CEditor* editor = CEditor::GetSingletonIfExists();
    const bool editing = CLogic::GetSingleton()->GetState() == L"editor";
    if (editor && editing)
        editor->CancelLift();
    Map::CMap* map = Map::CMapManager::GetSingleton()->GetCurrentMap();
    const std::string fileName = WStringToUtf8(argv[1]);
    // A game's map is not the map the designer keeps in that file.
    if (!editing && editor && IsSameFile(fileName, editor->GetMapFile()))
    {
        MapConsole()->Printf(L"error: %ls: a game has the canvas; its map would replace the map in %ls",
                             argv[0].c_str(), argv[1].c_str());
        return;
    }
    const bool designersFile = editor && IsSameFile(fileName, editor->GetMapFile());
    // Another program's change to the designer's file would go without a
    // word; File > Save asks first.
    if (map && designersFile && ChangedSince(fileName, map->GetFileStamp()))
    {
        MapConsole()->Printf(L"error: %ls: %ls changed on disk since the map was read; File > Save asks "
                             L"before replacing it",
                             argv[0].c_str(), argv[1].c_str());
        return;
    }
    FileStamp written;
    if (!map || !map->SaveToFile(fileName, nullptr, &written))
    {
        MapConsole()->Printf(L"Cannot save map: %ls", argv[1].c_str());
        return;
    }
    // The map's own file (or the one the designer saves it to) holds the
    // edits now.
    if (designersFile)
        map->SetFileStamp(written);
    if (IsSameFile(fileName, map->GetFileName()) || designersFile)
    {
        map->SetModified(false);
        if (editing)
            CActionsList::GetSingleton()->MarkClean();
    }
    if (designersFile)
        editor->TellMapFileWritten();
}

void CmdSaveEmptyMap(size_t argc, const std::vector<std::wstring>& argv)
{
    const wchar_t* usage = L"usage: %ls dir_name/file_name width height";
    int width = 0;
    int height = 0;
    if (argc < 4 || !TryStringToInt(WStringToUtf8(argv[2]), width) ||
        !TryStringToInt(WStringToUtf8(argv[3]), height) || !Map::CMap::IsValidSize(width, height))
    {
        MapConsole()->Printf(usage, argv[0].c_str());
        return;
    }
    if (!Map::CMapManager::BuildEmptyMapXml(width, height, WStringToUtf8(argv[1])))
        MapConsole()->Printf(L"Cannot save map: %ls", argv[1].c_str());
}

void CmdDeleteRegion(size_t argc, const std::vector<std::wstring>& argv)
{
    if (argc < 2)
    {
        MapConsole()->Printf(L"usage: %ls region_name", argv[0].c_str());
        return;
    }
    const bool editing = CLogic::GetSingleton()->GetState() == L"editor";
    if (CEditor* editor = CEditor::GetSingletonIfExists(); editor && editing)
        editor->CancelLift();
    CDynamicRegion* region = FindRegion(argv[1]);
    if (!region)
        return;
    // The region goes from the map as well, or the next save would write it
    // back; the registry deletes the dead physical in its next sweep.
    // In a game the map is the resource every later game reads: only the
    // world loses the region.
    Map::CMap* map = Map::CMapManager::GetSingleton()->GetCurrentMap();
    if (editing && map && region->mDescriptorSerial >= 0 && map->RemoveRegion(region->mDescriptorSerial))
        // No undo brings the region back: the map no longer is as its file.
        CActionsList::GetSingleton()->ForgetCleanMark();
    region->mDead = true;
}

void CmdGenerateRandomMap(size_t argc, const std::vector<std::wstring>& argv)
{
    const wchar_t* usage =
        L"usage: %ls filename partsSet sizeX sizeY obstaclesPercent [mapLevel monstersCount "
        L"lairsCount itemsCount maxMonsters maxLivingMonsters]";
    if (argc < 6)
    {
        MapConsole()->Printf(usage, argv[0].c_str());
        return;
    }
    MapGenParams params;
    params.mSetName = WStringToUtf8(argv[2]);
    params.mWidth = WStringToUShort(argv[3]);
    params.mHeight = WStringToUShort(argv[4]);
    params.mObstaclesPercent = WStringToFloat(argv[5]);
    if (params.mWidth == 0 || params.mHeight == 0 ||
        static_cast<long long>(params.mWidth) * params.mHeight > Map::CMap::kMaxTiles)
    {
        MapConsole()->Printf(usage, argv[0].c_str());
        return;
    }
    if (argc >= 7 && argc <= 12)
    {
        params.mMapLevel = static_cast<int32_t>(WStringToUInt(argv[6]));
        if (argc >= 8)
            params.mMonstersCount = WStringToUShort(argv[7]);
        if (argc >= 9)
            params.mLairsCount = WStringToUShort(argv[8]);
        if (argc >= 10)
            params.mItemsCount = static_cast<int32_t>(WStringToUInt(argv[9]));
        if (argc >= 11)
            params.mMaxMonsters = static_cast<int32_t>(WStringToUInt(argv[10]));
        if (argc >= 12)
            params.mMaxLivingMonsters = static_cast<int32_t>(WStringToUInt(argv[11]));
    }
    const bool ok = CRandomMapGenerator::GetSingleton()->GenerateRandomMap(params, WStringToUtf8(argv[1]));
    MapConsole()->Printf(L"Generating map %ls: %ls", argv[1].c_str(), ok ? L"OK!" : L"FAILED!");
}
