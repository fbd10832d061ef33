#include "MapLoading.h"

#include "Map/CMap.h"
#include "Map/CMapManager.h"
#include "resourcemanager/CResourceManager.h"

#include <SFML/System/Clock.hpp>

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
    const sf::Clock clock;
    Map::CMapManager* maps = Map::CMapManager::GetSingleton();
    CResourceManager* resources = CResourceManager::GetSingleton();
    // The file is read before the current map goes, and what was read
    // becomes the map: the file is read once.
    System::Resource::OwnedResource<Map::CMap> read(new Map::CMap());
    if (Outcome loaded = read->LoadFromXml(file); !loaded)
        return loaded;
    const Map::CMap* current = maps->GetCurrentMap();
    if (current && current->GetFileName() == file)
        // The cached map of that name is the current one, which can be
        // replaced only once it has stopped being current.
        maps->LoadMap(std::string(), true, std::string());
    resources->UnloadResource(file);
    if (!resources->AdoptMap(file, std::move(read)))
        return Outcome::Failure("the resource manager could not take the map of " + file);
    if (!maps->LoadMap(file, true, std::string(), clock.getElapsedTime().asSeconds()))
        return Outcome::Failure("the map manager could not make " + file + " the current map");
    return Outcome::Success();
}
