#ifndef MAPLOADING_H
#define MAPLOADING_H

#include "Utils/Outcome.h"

#include <string>

namespace Map
{
class CMap;
}

// The map manager's current map; null without one.
Map::CMap* CurrentMap();

// Reads the file into a map of its own, which is dropped again: whether the
// file would load as a map. The current map and the resource manager's cache
// are left alone. A failure names the map reader's cause.
Outcome TestLoadMap(const std::string& file);

// Makes the file the current map, read afresh from disk, once: the file is
// read before the current map goes, so a file that does not load leaves the
// current map current, and what was read becomes the current map. A failure
// names the cause.
Outcome ReloadMap(const std::string& file);

#endif
