#ifndef MAPTESTSUPPORT_H
#define MAPTESTSUPPORT_H

#include "Map/CMap.h"
#include "Map/CMapManager.h"
#include "resourcemanager/CResourceManager.h"
#include "support/ConsoleTestSupport.h"

#include <sstream>
#include <string>

// Helpers for tests of maps: the console set up as the map code's messages
// need it, maps read through the resource manager, and their written text.
namespace MapTest
{
// The console (with its history in a temporary folder) and nothing else.
inline void Start()
{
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
