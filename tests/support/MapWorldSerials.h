#ifndef MAPWORLDSERIALS_H
#define MAPWORLDSERIALS_H

#include "Map/CMap.h"
#include "Map/CMapManager.h"
#include "Map/CPhysicalQuadTree.h"
#include "Map/SceneNode.h"

#include <algorithm>
#include <set>
#include <sstream>
#include <string>
#include <vector>

// What the world shows and what the map holds, compared: an edit, undo or
// redo must leave them the same, so that the saved file is what the canvas
// shows.
namespace MapTest
{
// The serials of what the world shows by kind: "o" objects, "s" sprites,
// "r" regions.
inline std::set<std::string> WorldSerials(const CPhysicalQuadTree& tree)
{
    std::set<std::string> serials;
    for (const CPhysicalQuadTree::Node& node : tree.GetNodes())
    {
        for (const std::vector<SceneNode*>* list : {&node.moving, &node.statics})
            for (const SceneNode* scene : *list)
            {
                if (scene->mObjectSerial > 0)
                    serials.insert("o" + std::to_string(scene->mObjectSerial));
                if (scene->mRegionSerial > 0)
                    serials.insert("r" + std::to_string(scene->mRegionSerial));
            }
        for (const SceneNode* scene : node.sprites)
            serials.insert("s" + std::to_string(scene->mSpriteSerial));
    }
    return serials;
}

// The same for what the map holds.
inline std::set<std::string> MapSerials(const Map::CMap& map)
{
    std::set<std::string> serials;
    for (const auto& object : map.GetObjects())
        serials.insert("o" + std::to_string(object->mSerial));
    for (const auto& sprite : map.GetSprites())
        serials.insert("s" + std::to_string(sprite->mSerial));
    for (const auto& region : map.GetRegions())
        serials.insert("r" + std::to_string(region->mSerial));
    return serials;
}

// A saved map's top-level elements, each with its children, sorted: what a
// map holds, whatever the order of its lists.
inline std::vector<std::string> Elements(const std::string& saved)
{
    std::vector<std::string> elements;
    std::istringstream in(saved);
    std::string line;
    while (std::getline(in, line))
    {
        const bool starts = line.size() > 2 && line[0] == '\t' && line[1] == '<' && line[2] != '/';
        if (starts || elements.empty() || line == "</map>")
            elements.push_back(line);
        else
            elements.back() += "\n" + line;
    }
    std::sort(elements.begin(), elements.end());
    return elements;
}

// Of a saved map's elements, what a designer places: objects, regions and
// doodahs (the size and the tiles aside).
inline std::vector<std::string> Placed(const std::vector<std::string>& elements)
{
    std::vector<std::string> placed;
    for (const std::string& element : elements)
        for (const char* tag : {"\t<obj ", "\t<region", "\t<sprite"})
            if (element.rfind(tag, 0) == 0)
                placed.push_back(element);
    return placed;
}

// Whether the world shows exactly what the current map holds.
inline bool WorldIsTheMap()
{
    const Map::CMapManager* maps = Map::CMapManager::GetSingleton();
    return maps->GetCurrentMap() && WorldSerials(*maps->GetQuadTree()) == MapSerials(*maps->GetCurrentMap());
}
} // namespace MapTest

#endif
