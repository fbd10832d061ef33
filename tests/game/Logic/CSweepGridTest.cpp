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
                            float margin, const std::array<int32_t, kNodes>& thresholds)
{
    std::vector<int> found;
    for (const auto& [id, box] : boxes)
        if (std::fabs(box.position.x - position.x) < box.half.x + (half.x + margin) &&
            std::fabs(box.position.y - position.y) < box.half.y + (half.y + margin) &&
            box.order > thresholds[static_cast<size_t>(box.node)])
            found.push_back(id);
    return found;
}

std::vector<int> Found(const CSweepGrid& grid, sf::Vector2f position, sf::Vector2f half, float margin,
                       const std::array<int32_t, kNodes>& thresholds)
{
    std::vector<const Box*> out;
    size_t count = 0;
    grid.Collect(position, half, margin, thresholds.data(), out, count);
    std::vector<int> found;
    for (size_t i = 0; i < count; ++i)
        found.push_back(out[i]->order);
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
        box.order = id;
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
            const std::array<int32_t, kNodes> thresholds = {-1, next, next / 2, -1};
            ASSERT_EQ(Found(grid, position, half, 0.25f, thresholds),
                      EveryMatch(boxes, position, half, 0.25f, thresholds))
                << "round " << round << ", step " << step;
        }
        EXPECT_FALSE(grid.IsEmpty());
    }
}

// Held boxes are found by no query until they are let in, wherever they
// moved, grew or went meanwhile; letting in a box already in changes nothing.
TEST(CSweepGridTest, HeldBoxesAreFoundOnlyOnceLetIn)
{
    std::mt19937 random(11);
    std::uniform_real_distribution<float> place(-1.0f, kCells + 1.0f);
    std::uniform_real_distribution<float> size(0.05f, 0.9f);
    std::uniform_int_distribution<int> dice(0, 9);
    auto makeBox = [&](int id)
    {
        Box box;
        box.position = sf::Vector2f(place(random), place(random));
        box.half = sf::Vector2f(size(random), size(random));
        box.node = id % kNodes;
        box.order = id;
        return box;
    };

    CSweepGrid grid;
    grid.Reset(1.0f, kCells, kCells);
    std::map<int, Box> in;
    std::map<int, Box> held;
    for (int id = 0; id < 200; ++id)
    {
        const bool hold = id % 3 != 0;
        (hold ? held : in)[id] = makeBox(id);
        grid.Stage(id, hold ? held[id] : in[id], hold);
    }
    grid.Pack();
    const std::array<int32_t, kNodes> thresholds = {-1, -1, -1, -1};
    for (int step = 0; step < 2000; ++step)
    {
        const int roll = dice(random);
        std::map<int, Box>& side = (roll % 2 == 0 || in.empty()) && !held.empty() ? held : in;
        auto some = side.begin();
        std::advance(some, static_cast<long>(random() % side.size()));
        if (roll < 5)
        {
            some->second = makeBox(some->first);
            grid.Move(some->first, some->second);
        }
        else if (roll < 7 && &side == &held)
        {
            grid.LetIn(some->first);
            in[some->first] = some->second;
            held.erase(some);
        }
        else if (roll < 8)
        {
            // Letting in one that is in already, or one taken out and held
            // again somewhere else.
            if (&side == &in)
                grid.LetIn(some->first);
            else
            {
                grid.Remove(some->first);
                some->second = makeBox(some->first);
                grid.Hold(some->first, some->second);
            }
        }
        const sf::Vector2f position(place(random), place(random));
        const sf::Vector2f half(size(random), size(random));
        ASSERT_EQ(Found(grid, position, half, 0.25f, thresholds),
                  EveryMatch(in, position, half, 0.25f, thresholds))
            << "step " << step;
    }
}

// Kept in its owner's records, a grid finds what it finds in its own memory
// and writes nothing of the records but their places; two grids share the
// records while each box is filed in one.
TEST(CSweepGridTest, PlacesInTheOwnersRecordsLeaveTheRestOfThemAlone)
{
    struct Record : CSweepGrid::Place
    {
        uint8_t tag = 0;
        uint64_t guard = 0;
    };
    constexpr int kBoxes = 120;
    std::vector<Record> records(kBoxes);
    for (int id = 0; id < kBoxes; ++id)
    {
        records[static_cast<size_t>(id)].tag = static_cast<uint8_t>(id);
        records[static_cast<size_t>(id)].guard = 0x5eed0000u + static_cast<uint64_t>(id);
    }
    std::mt19937 random(5);
    std::uniform_real_distribution<float> place(0.0f, kCells);
    std::array<CSweepGrid, 2> grids;
    std::array<std::map<int, Box>, 2> boxes;
    for (CSweepGrid& grid : grids)
    {
        grid.Reset(1.0f, kCells, kCells);
        grid.UsePlaces(records.data(), sizeof(Record), records.size());
    }
    for (int id = 0; id < kBoxes; ++id)
    {
        Box box;
        box.position = {place(random), place(random)};
        box.half = {0.3f, 0.3f};
        box.order = id;
        const size_t side = static_cast<size_t>(id % 2);
        boxes[side][id] = box;
        grids[side].Stage(id, box);
    }
    for (CSweepGrid& grid : grids)
        grid.Pack();
    // Moves within and across cells, and a box going from one grid to the
    // other.
    for (int step = 0; step < 400; ++step)
    {
        const int id = static_cast<int>(random() % kBoxes);
        const size_t side = boxes[0].count(id) ? 0 : 1;
        Box box = boxes[side][id];
        box.position = {place(random), place(random)};
        if (step % 5 == 0)
        {
            grids[side].Remove(id);
            boxes[side].erase(id);
            grids[1 - side].Insert(id, box);
            boxes[1 - side][id] = box;
        }
        else
        {
            grids[side].Move(id, box);
            boxes[side][id] = box;
        }
    }
    const std::array<int32_t, kNodes> thresholds = {-1, -1, -1, -1};
    for (size_t side = 0; side < 2; ++side)
        for (int probe = 0; probe < 50; ++probe)
        {
            const sf::Vector2f position(place(random), place(random));
            ASSERT_EQ(Found(grids[side], position, {0.5f, 0.5f}, 0.25f, thresholds),
                      EveryMatch(boxes[side], position, {0.5f, 0.5f}, 0.25f, thresholds));
        }
    for (int id = 0; id < kBoxes; ++id)
    {
        EXPECT_EQ(records[static_cast<size_t>(id)].tag, static_cast<uint8_t>(id));
        EXPECT_EQ(records[static_cast<size_t>(id)].guard, 0x5eed0000u + static_cast<uint64_t>(id));
    }
}
