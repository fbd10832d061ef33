#ifndef MAPLOADING_H
#define MAPLOADING_H

#include "Map/CMap.h"
#include "Utils/Outcome.h"
#include "resourcemanager/IResource.h"

#include <string>

// The map manager's current map; null without one.
Map::CMap* CurrentMap();

// A map read but not yet current, with the time its reading took.
struct ReadMap
{
    System::Resource::OwnedResource<Map::CMap> map;
    float seconds = 0.0f;
};

// Reads the file into a map of its own, going by `name` (a copy of the map
// file's text is read as that map). The current map and the resource
// manager's cache are left alone. A failure names the map reader's cause.
Outcome ReadMapFile(const std::string& file, const std::string& name, ReadMap& read);

// Makes the map read current under its name, in place of whatever the
// resource manager held of that name: the file is not read again. A failure
// names the cause.
Outcome MakeCurrent(ReadMap read);

#endif
