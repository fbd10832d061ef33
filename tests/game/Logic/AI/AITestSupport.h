#ifndef AITESTSUPPORT_H
#define AITESTSUPPORT_H

#include "Logic/CPhysicalManager.h"
#include "Logic/CPlayer.h"
#include "Logic/CPlayerManager.h"
#include "Logic/PhysicalCategory.h"
#include "Map/CMapManager.h"
#include "support/MapTestSupport.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

// Worlds for the AI's tests: maps drawn as text, one character per cell of
// the walkability grid (four cells per tile, "#" a wall filling its cell),
// loaded for real, and players where the player manager finds them.
namespace AITest
{
// The fixture game, the AI's fixtures and the console.
inline void Start()
{
    MapTest::Start();
    FixtureData::Install("ai");
}

// Writes the map of the rows (all of one length, a multiple of four cells
// each way) and loads it.
inline void LoadCells(const std::vector<std::string>& rows)
{
    const int cellsX = static_cast<int>(rows.front().size());
    const int cellsY = static_cast<int>(rows.size());
    const std::string file = "data/maps/cells.xml";
    {
        std::ofstream out(file);
        out << "<map>\n<version>3</version>\n<width>" << cellsX / 4 << "</width>\n<height>" << cellsY / 4
            << "</height>\n<tiletype code=\"aa\" image=\"data/maps/themes/test/rgrass.png\"/>\n<tiles>";
        for (int i = 0; i < cellsX / 4 * cellsY / 4; ++i)
            out << "aa ";
        out << "</tiles>\n<objtype code=\"aa\" file=\"tests/data/ai/cell-wall.xml\"/>\n";
        for (int y = 0; y < cellsY; ++y)
            for (int x = 0; x < cellsX; ++x)
                if (rows[static_cast<size_t>(y)][static_cast<size_t>(x)] == '#')
                    out << "<obj code=\"aa\" x=\"" << (x + 0.5f) / 4.0f << "\" y=\"" << (y + 0.5f) / 4.0f
                        << "\"/>\n";
        out << "</map>\n";
    }
    ASSERT_TRUE(Map::CMapManager::GetSingleton()->LoadMap(file, true, ""));
}

// An open map of that many tiles.
inline void LoadOpen(int width, int height)
{
    LoadCells(std::vector<std::string>(static_cast<size_t>(height) * 4,
                                       std::string(static_cast<size_t>(width) * 4, '.')));
}

// A player of that number at the point, as the player manager lists it.
inline CPlayer* AddPlayer(int number, const sf::Vector2f& position, float radius = 0.4f)
{
    std::wstring name = L"player";
    name += std::to_wstring(number);
    CPlayer* player = CPhysicalManager::GetSingleton()->Create<CPlayer>(name);
    player->mCategory = PHYSICAL_PLAYER;
    player->SetRadius(radius);
    player->SetPosition(position, true);
    CPlayerManager::GetSingleton()->RegisterPlayer(player, number);
    return player;
}
} // namespace AITest

#endif
