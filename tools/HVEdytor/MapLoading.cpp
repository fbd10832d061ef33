#include "MapLoading.h"

#include "Map/CMap.h"
#include "Map/CMapManager.h"
#include "resourcemanager/CResourceManager.h"

using System::Resource::CResourceManager;

Map::CMap* CurrentMap()
{
    return Map::CMapManager::GetSingleton()->GetCurrentMap();
}

Outcome TestLoadMap(const std::string& file)
{
    const System::Resource::OwnedResource<Map::CMap> trial(new Map::CMap());
    return trial->LoadFromXml(file);
}

Outcome ReloadMap(const std::string& file)
{
    Map::CMapManager* maps = Map::CMapManager::GetSingleton();
    CResourceManager* resources = CResourceManager::GetSingleton();
    const Map::CMap* current = maps->GetCurrentMap();
    if (current && current->GetFileName() == file)
    {
        // The cached map of that name is the current one, which can be read
        // again only once it has stopped being current: the file is tried
        // first.
        if (Outcome tried = TestLoadMap(file); !tried)
            return tried;
        maps->LoadMap(std::string(), true, std::string());
    }
    resources->UnloadResource(file);
    if (Outcome loaded = resources->TryLoadMap(file, false); !loaded)
        return loaded;
    if (!maps->LoadMap(file, true, std::string()))
        return Outcome::Failure("the map manager could not make " + file + " the current map");
    return Outcome::Success();
}
