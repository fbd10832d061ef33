#ifndef MAPTESTSUPPORT_H
#define MAPTESTSUPPORT_H

#include "Map/CMap.h"
#include "Map/CMapManager.h"
#include "resourcemanager/CResourceManager.h"
#include "support/ConsoleTestSupport.h"
#include "support/FixtureData.h"

#include <sstream>
#include <string>
#include <vector>

// Helpers for tests of maps: the console set up as the map code's messages
// need it, maps read through the resource manager, and their written text.
namespace MapTest
{
// The fixture game (the maps, images and templates) in the working
// directory, and the console.
inline void Start()
{
    FixtureData::InstallGame();
    ConsoleTest::StartConsole();
}

// The map the map manager holds now.
inline Map::CMap* Current()
{
    return Map::CMapManager::GetSingleton()->GetCurrentMap();
}

inline Map::CMap* Load(const std::string& path)
{
    return System::Resource::CResourceManager::GetSingleton()->GetMap(path);
}

inline std::string Written(const Map::CMap& map)
{
    std::ostringstream out;
    map.Serialize(out);
    return out.str();
}

// The code of every tile, row by row.
inline std::vector<std::string> TileCodes(const Map::CMap& map)
{
    std::vector<std::string> codes;
    for (const Map::CTile& tile : map.GetTiles())
        codes.push_back(tile.GetCode());
    return codes;
}

// The whole map text of a file with the given body, in the writer's form
// for a 2 x 1 map of one tile type; the body goes where the object types
// and everything after them belong.
inline std::string SmallMap(const std::string& body)
{
    return "<map>\n\t<version>3</version>\n\t<width>2</width>\n\t<height>1</height>\n"
           "\t<tiletype code=\"aa\" image=\"data/maps/themes/test/rgrass.png\"/>\n"
           "\t<tiles>\n\t\taa aa \n\t</tiles>\n" +
           body + "</map>";
}
} // namespace MapTest

#endif
