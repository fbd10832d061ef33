#ifndef MAPLOADING_H
#define MAPLOADING_H

#include "Map/CMap.h"
#include "Utils/FileVersion.h"
#include "Utils/Outcome.h"
#include "resourcemanager/CResourceManager.h"
#include "resourcemanager/IResource.h"

#include <string>

// The map manager's current map; null without one.
Map::CMap* CurrentMap();

// A map read but not yet current, with the time its reading took and what
// it was read from: the version of its file, and the other files it was
// built from (templates, pictures).
struct ReadMap
{
    System::Resource::OwnedResource<Map::CMap> map;
    float seconds = 0.0f;
    FileVersion version;
    System::Resource::CResourceManager::Sources sources;
};

// Reads the file into a map of its own, going by `name` (a copy of the map
// file's text is read as that map). The current map and the resource
// manager's cache are left alone. A failure names the map reader's cause.
// The version is the file's as it was before the read; a caller that read
// a copy puts there the version of the file it wrote the copy's bytes to.
Outcome ReadMapFile(const std::string& file, const std::string& name, ReadMap& read);

// Makes the map read current under its name, in place of whatever the
// resource manager held of that name: the file is not read again. A failure
// names the cause.
Outcome MakeCurrent(ReadMap read);

#endif
