#ifndef MAPLOADING_H
#define MAPLOADING_H

#include <string>

namespace Map
{
class CMap;
}

// The map manager's current map; null without one.
Map::CMap* CurrentMap();

// Reads the file into a map of its own, which is dropped again: whether the
// file would load as a map. The current map and the resource manager's cache
// are left alone. False with the cause: the XML parser's error, or what the
// map reader reported.
bool TestLoadMap(const std::string& file, std::string& error);

// Makes the file the current map, read afresh from disk. The file is read
// before the current map goes, so a file that does not load leaves the
// current map current; false with the cause.
bool ReloadMap(const std::string& file, std::string& error);

#endif
