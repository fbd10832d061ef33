#include "Logic/CSweepGrid.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <random>
#include <vector>

namespace
{
using Box = CSweepGrid::Box;

constexpr int kCells = 16;
constexpr int kNodes = 4;

// The boxes a query must find, by looking at every one.
std::vector<int> EveryMatch(const std::map<int, Box>& boxes, sf::Vector2f position, sf::Vector2f half,
                            float margin, const std::array<int, kNodes>& limits)
{
    std::vector<int> found;
    for (const auto& [id, box] : boxes)
        if (std::fabs(box.position.x - position.x) < box.half.x + (half.x + margin) &&
            std::fabs(box.position.y - position.y) < box.half.y + (half.y + margin) &&
            box.index < limits[static_cast<size_t>(box.node)])
            found.push_back(id);
    return found;
}

std::vector<int> Found(const CSweepGrid& grid, sf::Vector2f position, sf::Vector2f half, float margin,
                       const std::array<int, kNodes>& limits)
{
    std::vector<Box> out;
    size_t count = 0;
    grid.Collect(position, half, margin, limits.data(), out, count);
    std::vector<int> found;
    for (size_t i = 0; i < count; ++i)
        found.push_back(out[i].index);
    std::sort(found.begin(), found.end());
    return found;
}
} // namespace

// Whatever boxes were packed, added, moved (within a cell, across cells,
// off the map, into cells already full) or taken out, a query finds exactly
// those a look at every box finds.
TEST(CSweepGridTest, QueriesFindWhatALookAtEveryBoxFinds)
{
    std::mt19937 random(47);
    std::uniform_real_distribution<float> place(-2.0f, kCells + 2.0f);
    std::uniform_real_distribution<float> nudge(-0.3f, 0.3f);
    std::uniform_real_distribution<float> size(0.05f, 0.9f);
    std::uniform_int_distribution<int> node(0, kNodes - 1);
    std::uniform_int_distribution<int> dice(0, 9);
    auto makeBox = [&](int id, sf::Vector2f position)
    {
        Box box;
        box.position = position;
        box.half = sf::Vector2f(size(random), size(random));
        box.node = node(random);
        // The place in the list is the id, so that a found box names itself.
        box.index = id;
        return box;
    };

    CSweepGrid grid;
    for (const int round : {0, 1})
    {
        // The second round packs the same grid again.
        grid.Reset(1.0f, kCells, kCells);
        std::map<int, Box> boxes;
        for (int id = 0; id < 300; ++id)
        {
            boxes[id] = makeBox(id, {place(random), place(random)});
            grid.Stage(id, boxes[id]);
        }
        grid.Pack();
        int next = 300;
        for (int step = 0; step < 3000; ++step)
        {
            const int roll = dice(random);
            auto some = boxes.begin();
            std::advance(some, static_cast<long>(random() % boxes.size()));
            if (roll < 4)
            {
                some->second.position += sf::Vector2f(nudge(random), nudge(random));
                grid.Move(some->first, some->second);
            }
            else if (roll < 6)
            {
                // Many boxes crowd into one cell, beyond the room it has.
                some->second.position = roll == 4
                                            ? sf::Vector2f(5.5f, 5.5f) + sf::Vector2f(nudge(random), 0.0f)
                                            : sf::Vector2f(place(random), place(random));
                some->second.half = sf::Vector2f(size(random), size(random));
                grid.Move(some->first, some->second);
            }
            else if (roll < 7 && boxes.size() > 50)
            {
                grid.Remove(some->first);
                boxes.erase(some);
            }
            else if (roll < 8)
            {
                boxes[next] = makeBox(next, {place(random), place(random)});
                grid.Insert(next, boxes[next]);
                ++next;
            }
            const sf::Vector2f position(place(random), place(random));
            const sf::Vector2f half(size(random), size(random));
            const std::array<int, kNodes> limits = {next, 0, next / 2, next};
            ASSERT_EQ(Found(grid, position, half, 0.25f, limits),
                      EveryMatch(boxes, position, half, 0.25f, limits))
                << "round " << round << ", step " << step;
        }
        EXPECT_FALSE(grid.IsEmpty());
    }
}
