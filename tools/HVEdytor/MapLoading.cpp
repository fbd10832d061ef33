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

Outcome ReadMapFile(const std::string& file, const std::string& name, ReadMap& read)
{
    const sf::Clock clock;
    // Taken before: a change made while the file is read is a change since.
    read.version = FileVersion::Of(file);
    CResourceManager::CSourceRecord record;
    read.map.reset(new Map::CMap());
    Outcome loaded = read.map->LoadFromXml(file, name);
    read.sources = record.Take();
    read.seconds = clock.getElapsedTime().asSeconds();
    if (!loaded)
        read.map.reset();
    return loaded;
}

Outcome MakeCurrent(ReadMap read)
{
    if (!read.map)
        return Outcome::Failure("no map was read");
    const sf::Clock clock;
    const std::string file = read.map->GetFileName();
    Map::CMapManager* maps = Map::CMapManager::GetSingleton();
    CResourceManager* resources = CResourceManager::GetSingleton();
    const Map::CMap* current = maps->GetCurrentMap();
    if (current && current->GetFileName() == file)
        // The cached map of that name is the current one, which can be
        // replaced only once it has stopped being current.
        maps->LoadMap(std::string(), true, std::string());
    resources->UnloadResource(file);
    if (!resources->AdoptMap(file, std::move(read.map), read.version, std::move(read.sources)))
        return Outcome::Failure("the resource manager could not take the map of " + file);
    if (!maps->LoadMap(file, true, std::string(), read.seconds + clock.getElapsedTime().asSeconds()))
        return Outcome::Failure("the map manager could not make " + file + " the current map");
    return Outcome::Success();
}
