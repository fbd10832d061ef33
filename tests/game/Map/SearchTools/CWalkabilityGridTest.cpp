#include "Map/SearchTools/CWalkabilityGrid.h"

#include "Logic/CLogic.h"
#include "Logic/CPhysical.h"
#include "Logic/CPhysicalManager.h"
#include "Logic/PhysicalCategory.h"
#include "Map/CMapManager.h"
#include "support/MapTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <deque>
#include <fstream>
#include <limits>
#include <map>
#include <set>
#include <string>
#include <vector>

using Map::CMapManager;

namespace
{
class CWalkabilityGridTest : public testing::Test
{
protected:
    CWalkabilityGridTest() { MapTest::Start(); }

    static CWalkabilityGrid* Load(const std::string& file)
    {
        CMapManager* maps = CMapManager::GetSingleton();
        EXPECT_TRUE(maps->LoadMap(file, true, ""));
        return maps->GetWalkabilityGrid();
    }

    // A map file of that size with walls of size 1 at the given centres.
    static std::string WriteMap(const std::string& name, int width, int height,
                                const std::vector<sf::Vector2f>& walls)
    {
        const std::string file = "data/maps/" + name + ".xml";
        std::ofstream out(file);
        out << "<map>\n<version>3</version>\n<width>" << width << "</width>\n<height>" << height
            << "</height>\n<tiletype code=\"aa\" image=\"data/maps/themes/test/rgrass.png\"/>\n<tiles>";
        for (int i = 0; i < width * height; ++i)
            out << "aa ";
        out << "</tiles>\n<objtype code=\"aa\" file=\"data/physicals/walls/wall.xml\"/>\n";
        for (const sf::Vector2f& wall : walls)
            out << "<obj code=\"aa\" x=\"" << wall.x << "\" y=\"" << wall.y << "\"/>\n";
        out << "</map>\n";
        return file;
    }

    // Walls of size 1 at centres drawn from a fixed sequence, on about that
    // share of the tiles.
    static std::vector<sf::Vector2f> ScatteredWalls(int width, int height, float share, uint32_t seed)
    {
        std::vector<sf::Vector2f> walls;
        uint32_t state = seed;
        auto next = [&state]
        {
            state = state * 1664525u + 1013904223u;
            return static_cast<float>(state >> 8) / 16777216.0f;
        };
        const int count = static_cast<int>(share * static_cast<float>(width * height));
        for (int i = 0; i < count; ++i)
        {
            const float x = next() * static_cast<float>(width);
            walls.emplace_back(x, next() * static_cast<float>(height));
        }
        return walls;
    }

    static int BlockedCount(const CWalkabilityGrid& grid)
    {
        int count = 0;
        for (int y = 0; y < grid.GetCellsY(); ++y)
            for (int x = 0; x < grid.GetCellsX(); ++x)
                count += grid.GetCell(x, y).blocked ? 1 : 0;
        return count;
    }
};
// The regions grown as plainly as they are described, from the grid's
// blocked cells: ordered maps for the frontier and for the regions that
// reached into each block, every offer queued, a region's cells searched
// before one joins.
struct PlainRegions
{
    struct Region
    {
        std::vector<sf::Vector2i> cells;
        std::vector<int> neighbours;
        sf::Vector2i centre;
    };
    std::vector<Region> regions;
    // The region of each cell, -1 for none.
    std::vector<int> cellRegion;

    explicit PlainRegions(const CWalkabilityGrid& grid)
    {
        const int width = grid.GetCellsX();
        const int height = grid.GetCellsY();
        cellRegion.assign(static_cast<size_t>(width * height), -1);
        auto index = [width](int x, int y) { return static_cast<size_t>(x + y * width); };
        auto open = [&](int x, int y)
        {
            return x >= 0 && y >= 0 && x < width && y < height && !grid.GetCell(x, y).blocked &&
                   cellRegion[index(x, y)] < 0;
        };
        static constexpr int kSteps[8][2] = {{-1, 0}, {-1, -1}, {0, -1}, {1, -1},
                                             {1, 0},  {1, 1},   {0, 1},  {-1, 1}};
        std::map<int, std::deque<sf::Vector2i>> frontier;
        std::multimap<int, int> touched;
        for (int seed = 0; seed < width * height; ++seed)
        {
            if (!open(seed % width, seed / width))
                continue;
            frontier[grid.BlockOf(seed % width, seed / width)].emplace_back(seed % width, seed / width);
            while (!frontier.empty())
            {
                const int block = frontier.begin()->first;
                const int r = static_cast<int>(regions.size());
                regions.emplace_back();
                const auto [from, to] = touched.equal_range(block);
                for (auto it = from; it != to; ++it)
                    Link(r, it->second);
                std::deque<sf::Vector2i>& cells = frontier.begin()->second;
                while (!cells.empty())
                {
                    const sf::Vector2i c = cells.front();
                    cells.pop_front();
                    if (!open(c.x, c.y))
                        continue;
                    Join(r, c);
                    cellRegion[index(c.x, c.y)] = r;
                    for (const auto& step : kSteps)
                    {
                        const sf::Vector2i n(c.x + step[0], c.y + step[1]);
                        if (!open(n.x, n.y))
                            continue;
                        const int nblock = grid.BlockOf(n.x, n.y);
                        if (nblock == block)
                            cells.push_back(n);
                        else
                        {
                            frontier[nblock].push_back(n);
                            touched.emplace(nblock, r);
                        }
                    }
                }
                frontier.erase(block);
            }
        }
    }

    void Link(int a, int b)
    {
        if (a == b)
            return;
        auto add = [this](int to, int other)
        {
            std::vector<int>& list = regions[static_cast<size_t>(to)].neighbours;
            if (std::find(list.begin(), list.end(), other) == list.end())
                list.push_back(other);
        };
        add(a, b);
        add(b, a);
    }

    void Join(int r, const sf::Vector2i& cell)
    {
        Region& region = regions[static_cast<size_t>(r)];
        int sumX = 0;
        int sumY = 0;
        for (const sf::Vector2i& c : region.cells)
        {
            if (c == cell)
                return;
            sumX += c.x;
            sumY += c.y;
        }
        region.cells.push_back(cell);
        const int count = static_cast<int>(region.cells.size());
        region.centre = sf::Vector2i((sumX + cell.x) / count, (sumY + cell.y) / count);
    }
};
} // namespace

// Four cells per tile; blocks of 10 x 10 cells numbered along rows of
// (cells x div 10 + 1); a 1 x 1 wall at (2.5, 2.5) covers 1.96 cells each
// side of 10, so cells 8 to 11 on both axes.
TEST_F(CWalkabilityGridTest, LoadingAMapBuildsTheGridWithItsWalls)
{
    const CWalkabilityGrid* grid = Load("data/maps/wall10.xml");
    ASSERT_NE(grid, nullptr);
    EXPECT_EQ(grid->GetCellsX(), 40);
    EXPECT_EQ(grid->GetCellsY(), 40);
    EXPECT_FLOAT_EQ(grid->GetTilesPerCellX(), 0.25f);
    EXPECT_FLOAT_EQ(grid->GetTilesPerCellY(), 0.25f);
    EXPECT_EQ(grid->BlockOf(0, 0), 0);
    EXPECT_EQ(grid->BlockOf(39, 0), 3);
    EXPECT_EQ(grid->BlockOf(0, 10), 5);
    EXPECT_EQ(grid->BlockOf(25, 39), 17);

    EXPECT_EQ(BlockedCount(*grid), 16);
    for (int y = 8; y <= 11; ++y)
        for (int x = 8; x <= 11; ++x)
            EXPECT_TRUE(grid->GetCell(x, y).blocked) << x << ", " << y;
    for (const sf::Vector2i& free :
         {sf::Vector2i(7, 8), sf::Vector2i(12, 11), sf::Vector2i(8, 7), sf::Vector2i(11, 12)})
        EXPECT_FALSE(grid->GetCell(free.x, free.y).blocked) << free.x << ", " << free.y;

    // Every free cell ends in a region, no blocked one does.
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 40; ++x)
            EXPECT_EQ(grid->GetCell(x, y).region == 0, grid->GetCell(x, y).blocked) << x << ", " << y;

    // Unloading leaves no grid behind for the next reader.
    CMapManager::GetSingleton()->UnloadMap();
    EXPECT_EQ(CMapManager::GetSingleton()->GetWalkabilityGrid()->GetCellsX(), 0);
    EXPECT_TRUE(CMapManager::GetSingleton()->GetWalkabilityGrid()->GetRegions().empty());
}

// Points anywhere, even no number at all, give a cell of the grid.
TEST_F(CWalkabilityGridTest, WorldToCellClampsEveryPoint)
{
    const CWalkabilityGrid* grid = Load("data/maps/wall10.xml");
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    const struct
    {
        sf::Vector2f point;
        sf::Vector2i cell;
    } cases[] = {
        {{-1.0f, 100.0f}, {0, 39}}, {{2.5f, 2.5f}, {10, 10}}, {{2.49f, 9.99f}, {9, 39}},
        {{nan, 1.0f}, {0, 4}},      {{1.0f, nan}, {4, 0}},    {{1e30f, -1e30f}, {39, 0}},
        {{inf, -inf}, {39, 0}},     {{-0.1f, 0.0f}, {0, 0}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(grid->WorldToCell(c.point), c.cell) << c.point.x << ", " << c.point.y;
}

TEST_F(CWalkabilityGridTest, AreaTestsLookAtTheirCellsOnly)
{
    const CWalkabilityGrid* grid = Load("data/maps/wall10.xml");
    const struct
    {
        sf::Vector2i a;
        sf::Vector2i b;
        bool blocked;
    } cases[] = {
        {{0, 0}, {7, 39}, false},       {{0, 0}, {8, 8}, true},        {{11, 11}, {20, 20}, true},
        {{12, 0}, {39, 39}, false},     {{10, 10}, {9, 10}, false},    {{10, 10}, {10, 9}, false},
        {{-50, -50}, {100, 100}, true}, {{30, 30}, {500, 500}, false}, {{10, 10}, {10, 10}, true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(grid->IsAreaBlocked(c.a, c.b), c.blocked)
            << c.a.x << "," << c.a.y << " .. " << c.b.x << "," << c.b.y;
}

// Without blockers each block of cells is one region, linked to the regions
// of all its neighbouring blocks, diagonal ones included, and to no other.
TEST_F(CWalkabilityGridTest, AnOpenMapHasOneRegionPerBlockLinkedToItsNeighbours)
{
    const CWalkabilityGrid* grid = Load(WriteMap("open", 10, 10, {}));
    ASSERT_EQ(grid->GetRegions().size(), 16u);
    for (const auto& region : grid->GetRegions())
    {
        ASSERT_EQ(region.GetCells().size(), 100u);
        const sf::Vector2i first = region.GetCells().front();
        const int bx = first.x / 10;
        const int by = first.y / 10;
        for (const sf::Vector2i& cell : region.GetCells())
            EXPECT_EQ(grid->GetCell(cell.x, cell.y).region, region.GetId());
        // The integer mean of its cells.
        EXPECT_EQ(region.GetCentre(), sf::Vector2i(bx * 10 + 4, by * 10 + 4));

        std::set<std::pair<int, int>> expected;
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx)
                if ((dx || dy) && bx + dx >= 0 && bx + dx < 4 && by + dy >= 0 && by + dy < 4)
                    expected.insert({bx + dx, by + dy});
        std::set<std::pair<int, int>> linked;
        const int index = static_cast<int>(&region - grid->GetRegions().data());
        for (const int n : region.GetNeighbours())
        {
            const CPathRegion& neighbour = grid->GetRegions()[static_cast<size_t>(n)];
            const sf::Vector2i cell = neighbour.GetCells().front();
            EXPECT_TRUE(linked.insert({cell.x / 10, cell.y / 10}).second) << "linked twice";
            const auto back = neighbour.GetNeighbours();
            EXPECT_NE(std::find(back.begin(), back.end(), index), back.end()) << "one way only";
        }
        EXPECT_EQ(linked, expected) << "block " << bx << ", " << by;
    }
}

TEST_F(CWalkabilityGridTest, RegionIdsStayUniqueAcrossLoads)
{
    std::set<int> ids;
    int highest = 0;
    for (const char* file : {"data/maps/wall10.xml", "data/maps/test.xml", "data/maps/wall10.xml"})
    {
        const CWalkabilityGrid* grid = Load(file);
        ASSERT_FALSE(grid->GetRegions().empty());
        for (const auto& region : grid->GetRegions())
        {
            EXPECT_TRUE(ids.insert(region.GetId()).second);
            EXPECT_GT(region.GetId(), highest);
        }
        highest = *ids.rbegin();
        // A fresh load of the same map makes new regions too.
        CMapManager::GetSingleton()->UnloadMap();
    }
}

// A column of walls splits a 3 x 3 map and one more wall closes a pocket at
// the bottom left: the pocket lies left of the seed column of the right
// half and in later rows, and still becomes regions of its own.
TEST_F(CWalkabilityGridTest, AnIsolatedPocketLeftOfTheSeedStillBecomesARegion)
{
    const CWalkabilityGrid* grid =
        Load(WriteMap("pocket", 3, 3, {{1.5f, 0.5f}, {1.5f, 1.5f}, {1.5f, 2.5f}, {0.5f, 1.5f}}));
    ASSERT_EQ(grid->GetCellsX(), 12);
    const int top = grid->GetCell(0, 0).region;
    const int right = grid->GetCell(8, 0).region;
    const int pocket = grid->GetCell(0, 8).region;
    EXPECT_NE(top, 0);
    EXPECT_NE(right, 0);
    EXPECT_NE(pocket, 0);
    EXPECT_NE(pocket, top);
    EXPECT_NE(pocket, right);
    // The pocket's rows 10 and 11 lie in the block below: a region of their
    // own, linked to the pocket's first.
    const int lower = grid->GetCell(0, 11).region;
    EXPECT_NE(lower, 0);
    EXPECT_NE(lower, pocket);
    for (int y = 0; y < 12; ++y)
        for (int x = 0; x < 12; ++x)
            EXPECT_EQ(grid->GetCell(x, y).region == 0, grid->GetCell(x, y).blocked) << x << ", " << y;
}

// Walls covering every cell leave no region at all.
TEST_F(CWalkabilityGridTest, AMapWithoutFreeCellsHasNoRegions)
{
    const CWalkabilityGrid* grid = Load(WriteMap("solid", 2, 1, {{0.5f, 0.5f}, {1.5f, 0.5f}}));
    EXPECT_EQ(grid->GetCellsX(), 8);
    EXPECT_EQ(grid->GetCellsY(), 4);
    EXPECT_EQ(BlockedCount(*grid), 32);
    EXPECT_TRUE(grid->GetRegions().empty());
}

// Blockers a script put anywhere: a NaN corner covers no cell, a position far
// off the map marks the nearest edge cells; nothing is cast out of range.
TEST_F(CWalkabilityGridTest, BlockersAnywhereMarkOnlyCellsOfTheGrid)
{
    Load("data/maps/wall10.xml");
    CPhysicalManager* physicals = CPhysicalManager::GetSingleton();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    for (const sf::Vector2f& position : {sf::Vector2f(nan, 5.0f), sf::Vector2f(1e30f, -1e30f)})
    {
        CPhysical* wall = physicals->Create<CPhysical>(L"");
        wall->mCategory = PHYSICAL_WALL;
        wall->SetBox(sf::Vector2f(1.0f, 1.0f));
        wall->mPosition = position;
    }
    CWalkabilityGrid* grid = CMapManager::GetSingleton()->GetWalkabilityGrid();
    grid->Resize(40, 40);
    EXPECT_EQ(BlockedCount(*grid), 17);
    EXPECT_TRUE(grid->GetCell(39, 0).blocked);
}

// A load leaves the grid to its first request: a wall the editor placed in
// between is in it; one placed after that request is not.
TEST_F(CWalkabilityGridTest, TheGridIsBuiltAtTheFirstRequestAfterALoadAndThenKept)
{
    CMapManager* maps = CMapManager::GetSingleton();
    ASSERT_TRUE(maps->LoadMap(WriteMap("late", 10, 10, {{2.5f, 2.5f}}), true, ""));
    auto addWall = [](float x, float y)
    {
        CPhysical* wall = CPhysicalManager::GetSingleton()->Create<CPhysical>(L"");
        wall->mCategory = PHYSICAL_WALL;
        wall->SetBox(sf::Vector2f(1.0f, 1.0f));
        wall->mPosition = sf::Vector2f(x, y);
    };
    addWall(7.5f, 7.5f);
    EXPECT_EQ(BlockedCount(*maps->GetWalkabilityGrid()), 32);
    addWall(5.5f, 5.5f);
    EXPECT_EQ(BlockedCount(*maps->GetWalkabilityGrid()), 32);

    maps->UnloadMap();
    EXPECT_EQ(maps->GetWalkabilityGrid()->GetCellsX(), 0);
}

// The first game step on a map builds the grid with every wall placed since
// the load; the monsters' path fields see them from that step on.
TEST_F(CWalkabilityGridTest, TheFirstGameStepSeesTheWallsPlacedBeforeIt)
{
    CMapManager* maps = CMapManager::GetSingleton();
    ASSERT_TRUE(maps->LoadMap(WriteMap("first-step", 10, 10, {}), true, ""));
    CPhysical* wall = CPhysicalManager::GetSingleton()->Create<CPhysical>(L"");
    wall->mCategory = PHYSICAL_WALL;
    wall->SetBox(sf::Vector2f(1.0f, 1.0f));
    wall->SetPosition(sf::Vector2f(4.5f, 4.5f), true);
    CLogic::GetSingleton()->StepPhysics(0.025f);
    const CWalkabilityGrid* grid = maps->GetWalkabilityGrid();
    EXPECT_EQ(BlockedCount(*grid), 16);
    EXPECT_TRUE(grid->IsAreaBlocked({16, 16}, {19, 19}));
    EXPECT_FALSE(grid->GetCell(20, 20).blocked);
}

// Each cell names the region that holds it, also where a block holds
// several regions, and no region holds a cell twice or a blocked one.
TEST_F(CWalkabilityGridTest, EveryFreeCellNamesTheRegionThatHoldsIt)
{
    const CWalkabilityGrid* grid = Load(WriteMap(
        "maze", 6, 6, {{1.5f, 0.5f}, {1.5f, 1.5f}, {1.5f, 2.5f}, {0.5f, 1.5f}, {3.5f, 3.5f}, {4.5f, 2.5f}}));
    std::set<std::pair<int, int>> seen;
    for (const auto& region : grid->GetRegions())
    {
        const std::vector<sf::Vector2i> cells = region.GetCells();
        ASSERT_FALSE(cells.empty());
        EXPECT_EQ(region.GetCellCount(), static_cast<int>(cells.size()));
        for (const sf::Vector2i& cell : cells)
        {
            EXPECT_TRUE(seen.insert({cell.x, cell.y}).second) << cell.x << ", " << cell.y;
            EXPECT_EQ(grid->BlockOf(cell.x, cell.y), grid->BlockOf(cells[0].x, cells[0].y));
            EXPECT_EQ(grid->GetCell(cell.x, cell.y).region, region.GetId()) << cell.x << ", " << cell.y;
        }
    }
    int free = 0;
    for (int y = 0; y < grid->GetCellsY(); ++y)
        for (int x = 0; x < grid->GetCellsX(); ++x)
            free += grid->GetCell(x, y).blocked ? 0 : 1;
    EXPECT_EQ(static_cast<int>(seen.size()), free);
    // The pocket's block holds more than one region.
    EXPECT_NE(grid->GetCell(0, 8).region, grid->GetCell(0, 0).region);
}

// Over scattered walls, sparse to dense, and grids whose sides are no
// multiple of a block, the regions, their ids, cells in the order they
// joined, centres and links, and every cell's region, are those of the
// plain growth.
TEST_F(CWalkabilityGridTest, TheRegionsAreThoseOfThePlainGrowth)
{
    const struct
    {
        int width;
        int height;
        float share;
    } maps[] = {{20, 20, 0.15f}, {13, 7, 0.35f}, {16, 11, 0.5f}, {9, 9, 0.7f}, {12, 12, 0.0f}};
    uint32_t seed = 7;
    for (const auto& m : maps)
    {
        const std::string name = "scattered" + std::to_string(seed);
        const CWalkabilityGrid* grid =
            Load(WriteMap(name, m.width, m.height, ScatteredWalls(m.width, m.height, m.share, seed++)));
        const PlainRegions plain(*grid);
        const std::vector<CPathRegion>& regions = grid->GetRegions();
        ASSERT_EQ(regions.size(), plain.regions.size()) << name;
        for (size_t r = 0; r < regions.size(); ++r)
        {
            const PlainRegions::Region& expected = plain.regions[r];
            if (r > 0)
            {
                EXPECT_EQ(regions[r].GetId(), regions[r - 1].GetId() + 1) << name;
            }
            EXPECT_EQ(regions[r].GetCells(), expected.cells) << name << " region " << r;
            EXPECT_EQ(regions[r].GetCentre(), expected.centre) << name << " region " << r;
            const std::vector<int> neighbours(regions[r].GetNeighbours().begin(),
                                              regions[r].GetNeighbours().end());
            EXPECT_EQ(neighbours, expected.neighbours) << name << " region " << r;
        }
        for (int y = 0; y < grid->GetCellsY(); ++y)
            for (int x = 0; x < grid->GetCellsX(); ++x)
            {
                const int r = plain.cellRegion[static_cast<size_t>(x + y * grid->GetCellsX())];
                EXPECT_EQ(grid->GetCell(x, y).region, r < 0 ? 0 : regions[static_cast<size_t>(r)].GetId())
                    << name << ": " << x << ", " << y;
            }
        CMapManager::GetSingleton()->UnloadMap();
    }
}
