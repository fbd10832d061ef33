#include "Logic/AI/CShortestPaths.h"

#include "Logic/AI/CAIOrders.h"
#include "Logic/AI/CActorAI.h"
#include "Logic/CEnemy.h"
#include "Logic/CPhysicalManager.h"
#include "Map/SearchTools/CWalkabilityGrid.h"
#include "game/Logic/AI/AITestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

namespace
{
class CShortestPathsTest : public testing::Test
{
protected:
    CShortestPathsTest() { AITest::Start(); }
    ~CShortestPathsTest() override { CPhysicalManager::GetSingleton()->KillAll(true); }

    // A field towards the name, flooded at once.
    static void Build(CShortestPaths& field, const wchar_t* name, float clearance, float range = 10.0f)
    {
        field.mName = name;
        field.mClearance = clearance;
        field.mRange = range;
        field.Rebuild();
    }

    // The step for a monster standing at the point; false for none.
    bool StepFrom(const CShortestPaths& field, const sf::Vector2f& at, sf::Vector2f& step)
    {
        if (!monster)
            monster = CPhysicalManager::GetSingleton()->Create<CEnemy>(L"");
        monster->SetPosition(at, true);
        return field.GetStep(monster->GetAI()->mOrders, step);
    }

    // The middle of a cell, in tiles.
    static sf::Vector2f CellCentre(int x, int y)
    {
        return sf::Vector2f((x + 0.5f) / 4.0f, (y + 0.5f) / 4.0f);
    }

    CEnemy* monster = nullptr;
};

std::vector<std::string> Open(int cells)
{
    return std::vector<std::string>(static_cast<size_t>(cells), std::string(static_cast<size_t>(cells), '.'));
}

// The flood written out plainly over every cell of the grid, as the field's
// flags must come out wherever the field keeps them.
class FullFlood
{
public:
    FullFlood(const CWalkabilityGrid& grid, const sf::Vector2f& position, float clearance, float range)
        : mGrid(grid), mWidth(grid.GetCellsX()), mHeight(grid.GetCellsY()), mRange(range),
          mCellWidth(grid.GetTilesPerCellX()), mCellHeight(grid.GetTilesPerCellY()),
          mCells(static_cast<size_t>(mWidth) * static_cast<size_t>(mHeight), CShortestPaths::kUnreached)
    {
        mBoxX = Clamped(clearance / mCellWidth, mWidth);
        mBoxY = Clamped(clearance / mCellHeight, mHeight);
        mOriginX = Clamped((position.x - static_cast<float>(mBoxX) * mCellWidth * 0.5f) / mCellWidth, mWidth);
        mOriginY =
            Clamped((position.y - static_cast<float>(mBoxY) * mCellHeight * 0.5f) / mCellHeight, mHeight);
        const int startX = mOriginX >= mWidth - mBoxX ? mWidth - mBoxX - 1 : mOriginX;
        const int startY = mOriginY >= mHeight - mBoxY ? mHeight - mBoxY - 1 : mOriginY;
        if (startX < 0 || startY < 0 || startX + mBoxX >= mWidth || startY + mBoxY >= mHeight)
            return;
        At(startX, startY) = CShortestPaths::kOrigin;
        std::vector<sf::Vector2i> queue{{startX, startY}};
        for (size_t head = 0; head < queue.size(); ++head)
        {
            const sf::Vector2i c = queue[head];
            const bool left = Admit(queue, c.x - 1, c.y, 4);
            const bool right = Admit(queue, c.x + 1, c.y, 2);
            const bool up = Admit(queue, c.x, c.y - 1, 16);
            const bool down = Admit(queue, c.x, c.y + 1, 8);
            if (left && up)
                Admit(queue, c.x - 1, c.y - 1, 20);
            if (right && up)
                Admit(queue, c.x + 1, c.y - 1, 18);
            if (left && down)
                Admit(queue, c.x - 1, c.y + 1, 12);
            if (right && down)
                Admit(queue, c.x + 1, c.y + 1, 10);
        }
    }

    uint8_t Cell(int x, int y) const
    {
        return mCells[static_cast<size_t>(x) + static_cast<size_t>(y) * static_cast<size_t>(mWidth)];
    }

private:
    static int Clamped(float value, int cells)
    {
        return std::isnan(value) ? 0
                                 : static_cast<int>(std::clamp(value, 0.0f, static_cast<float>(cells - 1)));
    }

    uint8_t& At(int x, int y)
    {
        return mCells[static_cast<size_t>(x) + static_cast<size_t>(y) * static_cast<size_t>(mWidth)];
    }

    bool Admit(std::vector<sf::Vector2i>& queue, int cx, int cy, uint8_t flags)
    {
        if (cx < 0 || cy < 0 || cx + mBoxX >= mWidth || cy + mBoxY >= mHeight ||
            !(At(cx, cy) & CShortestPaths::kUnreached))
            return false;
        const float dx = static_cast<float>(cx - mOriginX) * mCellWidth;
        const float dy = static_cast<float>(cy - mOriginY) * mCellHeight;
        if (!(std::sqrt(dx * dx + dy * dy) < mRange))
            return false;
        const bool blocked =
            ((flags & 2) && mGrid.IsAreaBlocked({cx + mBoxX, cy}, {cx + mBoxX, cy + mBoxY})) ||
            ((flags & 4) && mGrid.IsAreaBlocked({cx, cy}, {cx, cy + mBoxY})) ||
            ((flags & 8) && mGrid.IsAreaBlocked({cx, cy + mBoxY}, {cx + mBoxX, cy + mBoxY})) ||
            ((flags & 16) && mGrid.IsAreaBlocked({cx, cy}, {cx + mBoxX, cy}));
        if (blocked)
            for (int y = cy; y <= cy + mBoxY; ++y)
                for (int x = cx; x <= cx + mBoxX; ++x)
                    if (At(x, y) & CShortestPaths::kUnreached)
                        At(x, y) |= flags;
        At(cx, cy) = flags;
        if (!blocked)
            queue.emplace_back(cx, cy);
        return !blocked;
    }

    const CWalkabilityGrid& mGrid;
    int mWidth;
    int mHeight;
    float mRange;
    float mCellWidth;
    float mCellHeight;
    int mBoxX = 0;
    int mBoxY = 0;
    int mOriginX = 0;
    int mOriginY = 0;
    std::vector<uint8_t> mCells;
};
} // namespace

// The field keeps only the cells near its origin; over the whole grid its
// flags are those of the plain flood, for walls scattered round the player,
// boxes of every size, players against each edge and ranges from none to
// beyond the map.
TEST_F(CShortestPathsTest, TheFieldEqualsThePlainFloodOverTheWholeGrid)
{
    std::vector<std::string> rows = Open(128);
    uint32_t state = 12345;
    for (std::string& row : rows)
        for (char& cell : row)
        {
            state = state * 1664525u + 1013904223u;
            if ((state >> 24) < 40)
                cell = '#';
        }
    AITest::LoadCells(rows);
    CPlayer* player = AITest::AddPlayer(0, {16.1f, 16.1f});
    const CWalkabilityGrid& grid = *Map::CMapManager::GetSingleton()->GetWalkabilityGrid();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const sf::Vector2f positions[] = {{16.1f, 16.1f}, {0.1f, 0.1f},  {31.95f, 31.95f}, {31.9f, 3.3f},
                                      {2.2f, 30.7f},  {9.6f, 22.4f}, {-5.0f, 40.0f}};
    for (const sf::Vector2f& at : positions)
        for (const float clearance : {0.2f, 0.99f, 1.99f})
            for (const float range : {10.0f, 2.6f, 7.3f, 0.0f, 1000.0f, nan})
            {
                player->SetPosition(at, true);
                CShortestPaths field;
                Build(field, L"player0", clearance, range);
                const FullFlood full(grid, player->mPosition, clearance, range);
                int differing = 0;
                for (int y = 0; y < 128; ++y)
                    for (int x = 0; x < 128; ++x)
                        differing += field.GetCell(x, y) != full.Cell(x, y) ? 1 : 0;
                EXPECT_EQ(differing, 0)
                    << at.x << ", " << at.y << " clearance " << clearance << " range " << range;
            }
}

// The flood marks the way back towards the player: straight neighbours of
// the origin by one bit, diagonal ones by two.
TEST_F(CShortestPathsTest, TheFloodMarksTheWayBackAroundTheOrigin)
{
    AITest::LoadCells(Open(16));
    AITest::AddPlayer(0, {2.1f, 2.1f});
    CShortestPaths field;
    Build(field, L"player0", 0.2f);
    ASSERT_EQ(field.mWidth, 16);
    ASSERT_EQ(field.mHeight, 16);
    EXPECT_EQ(field.mOriginX, 8);
    EXPECT_EQ(field.mOriginY, 8);
    const int expected[3][3] = {{20, 16, 18}, {4, 32, 2}, {12, 8, 10}};
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx)
            EXPECT_EQ(field.GetCell(8 + dx, 8 + dy), expected[dy + 1][dx + 1]) << dx << ", " << dy;

    // Three cells to the right the monster heads for the corner two cells
    // on, as the next cell leads on the same way.
    sf::Vector2f step;
    ASSERT_TRUE(StepFrom(field, CellCentre(11, 8), step));
    EXPECT_FLOAT_EQ(step.x, 2.25f);
    EXPECT_FLOAT_EQ(step.y, 2.0f);
    // Standing in the origin cell it is there already.
    EXPECT_FALSE(StepFrom(field, CellCentre(8, 8), step));
}

// Only cells nearer than the range (10 tiles, 40 cells) are flooded; a
// monster beyond gets no step.
TEST_F(CShortestPathsTest, CellsBeyondTheRangeStayUnreached)
{
    AITest::LoadCells(Open(48));
    AITest::AddPlayer(0, {0.1f, 0.1f});
    CShortestPaths field;
    Build(field, L"player0", 0.2f);
    const struct
    {
        int x, y;
        bool reached;
    } cases[] = {
        {39, 0, true},  {40, 0, false},  {0, 39, true},   {0, 40, false},
        {28, 28, true}, {29, 29, false}, {47, 47, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(field.GetCell(c.x, c.y) != CShortestPaths::kUnreached, c.reached) << c.x << ", " << c.y;
    sf::Vector2f step;
    EXPECT_TRUE(StepFrom(field, CellCentre(39, 0), step));
    EXPECT_FALSE(StepFrom(field, CellCentre(41, 0), step));
    // Off the map altogether.
    EXPECT_FALSE(StepFrom(field, {-3.0f, 2.0f}, step));
    EXPECT_FALSE(StepFrom(field, {20.0f, 2.0f}, step));
}

// Without the named physical (no second player) no cell carries a
// direction.
TEST_F(CShortestPathsTest, WithoutItsPhysicalTheFieldGivesNoStep)
{
    AITest::LoadCells(Open(16));
    AITest::AddPlayer(0, {2.1f, 2.1f});
    CShortestPaths field;
    Build(field, L"player1", 0.2f);
    for (int y = 0; y < field.mHeight; ++y)
        for (int x = 0; x < field.mWidth; ++x)
            ASSERT_EQ(field.GetCell(x, y), CShortestPaths::kUnreached) << x << ", " << y;
    sf::Vector2f step;
    EXPECT_FALSE(StepFrom(field, CellCentre(11, 8), step));
}

// A wall across the whole map stops the flood: nothing behind it is
// reached, and no cell ever learns to go towards the wall from the other
// side. Bits of blocked boxes are joined, so a cell marked twice the same
// way never turns into the opposite direction.
TEST_F(CShortestPathsTest, AWallStopsTheFloodAndBlockedBoxesNeverFlipDirections)
{
    std::vector<std::string> rows = Open(16);
    for (std::string& row : rows)
        row[10] = '#';
    AITest::LoadCells(rows);
    AITest::AddPlayer(0, {0.6f, 2.1f});
    for (const float clearance : {0.2f, 0.3f, 0.6f})
    {
        CShortestPaths field;
        Build(field, L"player0", clearance);
        for (int y = 0; y < 16; ++y)
        {
            for (int x = 11; x < 16; ++x)
                EXPECT_EQ(field.GetCell(x, y), CShortestPaths::kUnreached)
                    << clearance << ": " << x << ", " << y;
            for (int x = 0; x < 16; ++x)
                EXPECT_LT(field.GetCell(x, y), 64) << clearance << ": " << x << ", " << y;
            // The wall's cells are only ever marked by boxes coming from the
            // left: never the "go right" bit, however often they are marked.
            EXPECT_EQ(field.GetCell(10, y) & CShortestPaths::kFromPlusX, 0)
                << clearance << ": " << y << " = " << int(field.GetCell(10, y));
        }
        sf::Vector2f step;
        EXPECT_FALSE(StepFrom(field, CellCentre(13, 8), step)) << clearance;
        EXPECT_TRUE(StepFrom(field, CellCentre(6, 8), step)) << clearance;
    }
}

// A player against the lower right edge: the flood starts inside far enough
// for the moving box (one tile, centred on the player), and the origin
// stays where the player's box begins.
TEST_F(CShortestPathsTest, AtTheMapEdgeTheFloodStartsMovedInward)
{
    AITest::LoadCells(Open(16));
    AITest::AddPlayer(0, {3.95f, 3.95f});
    CShortestPaths field;
    Build(field, L"player0", 0.99f);
    EXPECT_EQ(field.mOriginX, 14);
    EXPECT_EQ(field.mOriginY, 14);
    EXPECT_EQ(field.GetCell(12, 12), CShortestPaths::kOrigin);
    EXPECT_EQ(field.GetCell(13, 13), CShortestPaths::kUnreached);
    EXPECT_EQ(field.GetCell(11, 12), CShortestPaths::kFromPlusX);
    sf::Vector2f step;
    EXPECT_TRUE(StepFrom(field, CellCentre(6, 12), step));
    EXPECT_GT(step.x, 1.5f);
}

// The timer rebuilds the field when it runs out, then every interval.
TEST_F(CShortestPathsTest, TheTimerRebuildsTheFieldEveryInterval)
{
    AITest::LoadCells(Open(16));
    CShortestPaths field;
    Build(field, L"player0", 0.2f);
    EXPECT_EQ(field.GetCell(8, 8), CShortestPaths::kUnreached);
    AITest::AddPlayer(0, {2.1f, 2.1f});
    field.mTimer = 0.05f;
    field.FrameStarted(0.025f);
    EXPECT_EQ(field.GetCell(8, 8), CShortestPaths::kUnreached);
    field.FrameStarted(0.03f);
    EXPECT_EQ(field.GetCell(8, 8), CShortestPaths::kOrigin);
    EXPECT_FLOAT_EQ(field.mTimer, field.mInterval);
}
