/*
 * Checks lightning bolts and straight strips in two ways: by the geometry and alpha they report,
 * and by the pixels they leave in a captured window. Geometry tests build a bolt between two
 * points and read its two segment lists, the fading and the steady one, treating them as a graph
 * whose shortest way is the main path. Bolts draw random numbers from the shared CRand, so a seed
 * has to be set before a bolt is built for its shape to repeat. In the pixel test a drawable is
 * only constructed and then shows up in DrawAll, so its scope decides what is on screen.
 */
#include "Rendering/Effects/CLightning.h"

#include "CRand.h"
#include "Rendering/CCamera.h"
#include "Rendering/CDrawableManager.h"
#include "Rendering/Effects/CStraightLightning.h"
#include "support/GameWindow.h"
#include "support/ScopedWorkingDir.h"
#include "support/TestImages.h"

#include <gtest/gtest.h>

#include <SFML/Window/Context.hpp>

#include <cmath>
#include <filesystem>
#include <limits>
#include <map>
#include <queue>
#include <set>
#include <utility>

namespace
{
using Point = std::pair<float, float>;

// Number of segments on the way from `from` to `to` through the bolt's
// segments: branches hang off the way as dead ends, so the way is the main
// path.
int MainPathLength(const std::vector<ILinearEffect::Segment>& bolt, Point from, Point to)
{
    // Points are keyed by their exact float coordinates, so two segments join only when they share
    // bit-equal end points. Links go both ways, which makes the direction a segment is stored in
    // irrelevant.
    std::map<Point, std::vector<Point>> links;
    for (const auto& s : bolt)
    {
        links[{s.x1, s.y1}].push_back({s.x2, s.y2});
        links[{s.x2, s.y2}].push_back({s.x1, s.y1});
    }
    // Breadth-first search: points are visited in order of their distance from the start, so the
    // first distance a point gets is its smallest.
    std::map<Point, int> distance{{from, 0}};
    std::queue<Point> open;
    open.push(from);
    while (!open.empty())
    {
        const Point p = open.front();
        open.pop();
        // emplace succeeds only for a point not seen before, so each point is queued once and the
        // search ends even if the segments form a loop.
        for (const Point& q : links[p])
            if (distance.emplace(q, distance[p] + 1).second)
                open.push(q);
    }
    // -1 means the segments do not connect the two points. If both points are equal the answer is
    // 0, even when the bolt has a segment.
    const auto found = distance.find(to);
    return found == distance.end() ? -1 : found->second;
}

class CLightningTest : public testing::Test
{
protected:
    // A fixed seed gives each test the same random sequence, however many tests ran before it.
    CLightningTest() { CRand::GetSingleton()->Seed(21); }

    // Keeps the library's GL context alive between the strips' image look-ups.
    sf::Context context;
    // The order of these two members matters: cwd is built from the folder's path, so the folder
    // must exist first, and it is destroyed last.
    TempFolder folder;
    ScopedWorkingDir cwd{folder.Path()};
};
} // namespace

TEST_F(CLightningTest, TheBoltsLengthGivesItsRangeGenerationsAndMainPath)
{
    struct Case
    {
        float length;
        float range;
        int generations;
    };
    // Each generation halves the pieces: 100 pixels halved 4 times leaves 6.25 along the line,
    // 2000 halved 8 times leaves about 7.8, while 9 pixels are not split at all.
    const Case cases[] = {{0.0f, 32.0f, 0}, {9.0f, 32.0f, 0}, {100.0f, 32.0f, 4}, {2000.0f, 256.0f, 8}};
    for (const Case& c : cases)
    {
        EXPECT_EQ(CLightning::DisplacementRange(c.length), c.range) << c.length;
        EXPECT_EQ(CLightning::Generations(c.length), c.generations) << c.length;
        CLightning bolt(1.0f, 1.0f, 1.0f, 1.0f, 10.0f, 20.0f, 10.0f + c.length, 20.0f);
        for (const auto* segments : {&bolt.GetFadingBolt(), &bolt.GetSteadyBolt()})
        {
            // The zero length needs its own check: start and end are the same point, so
            // MainPathLength would answer 0 where 1 << 0 expects 1.
            if (c.length == 0.0f)
            {
                // One segment of no length, from the point to itself.
                ASSERT_EQ(segments->size(), 1u);
                EXPECT_EQ((*segments)[0].x1, (*segments)[0].x2);
                continue;
            }
            // A generation doubles the main path, so 4 generations give 16 segments and 8 give
            // 256. The end point is computed with the same expression as in the constructor call,
            // because the look-up needs an exact match.
            EXPECT_EQ(MainPathLength(*segments, {10.0f, 20.0f}, {10.0f + c.length, 20.0f}),
                      1 << c.generations)
                << c.length;
            // Branches only add to the main path's segments, and how many there are is random, so
            // just the lower bound is fixed.
            EXPECT_GE(segments->size(), static_cast<size_t>(1) << c.generations) << c.length;
        }
    }
    // The two bolts differ only by their random numbers.
    CLightning bolt(1.0f, 1.0f, 1.0f, 1.0f, 0.0f, 0.0f, 100.0f, 0.0f);
    EXPECT_NE(bolt.GetFadingBolt()[0].x2, bolt.GetSteadyBolt()[0].x2);
}

TEST_F(CLightningTest, HugeAndBrokenLengthsMakeNoRunawayBolt)
{
    // The diagonal of a 1024 x 1024 map needs 14 generations; nothing gets more.
    EXPECT_EQ(CLightning::Generations(1024.0f * 64.0f * std::sqrt(2.0f)), 14);
    // Halving alone would take 20 generations to bring 1.0e7 below 10 pixels. The cap of 14 limits
    // the main path to 1 << 14 = 16384 segments.
    EXPECT_EQ(CLightning::Generations(1.0e7f), 14);
    EXPECT_EQ(CLightning::Generations(std::numeric_limits<float>::max()), 14);
    // Infinity and NaN are not treated as very long bolts: they get 0 generations, while the
    // largest finite float still gets the cap.
    EXPECT_EQ(CLightning::Generations(std::numeric_limits<float>::infinity()), 0);
    EXPECT_EQ(CLightning::Generations(std::nanf("")), 0);
    const float inf = std::numeric_limits<float>::infinity();
    for (const float to : {inf, -inf, std::nanf("")})
    {
        CLightning bolt(1.0f, 1.0f, 1.0f, 1.0f, 0.0f, 0.0f, to, 5.0f);
        // A bolt with a non-finite end has no segments at all, unlike the zero-length bolt, which
        // keeps one.
        EXPECT_TRUE(bolt.GetFadingBolt().empty());
        EXPECT_TRUE(bolt.GetSteadyBolt().empty());
    }
}

TEST_F(CLightningTest, BranchesTurnBetweenMinusTwentyFourAndMinusTwoDegrees)
{
    // 12 pixels: one generation, so a branch is the third segment.
    const float pi = 3.14159265f;
    std::set<int> angles;
    // Each seed gives one bolt and so at most one branch; 300 of them sample the random angle
    // widely enough for the spread check at the end.
    for (uint32_t seed = 1; seed <= 300; ++seed)
    {
        CRand::GetSingleton()->Seed(seed);
        CLightning bolt(1.0f, 1.0f, 1.0f, 1.0f, 0.0f, 0.0f, 12.0f, 0.0f);
        const auto& segments = bolt.GetFadingBolt();
        // One generation makes two halves, and the branch is optional. The assertion also guards
        // the fixed indices used below.
        ASSERT_TRUE(segments.size() == 2 || segments.size() == 3) << seed;
        if (segments.size() != 3)
            continue;
        const auto& half = segments[0]; // (p1, m)
        const auto& branch = segments[2];
        const float dx = half.x2 - half.x1;
        const float dy = half.y2 - half.y1;
        // The branch is read from its second point to its first, so that it runs the same way as
        // the half; the other way round the angle would be off by 180 degrees.
        const float bx = branch.x1 - branch.x2;
        const float by = branch.y1 - branch.y2;
        // The cross product over the dot product gives the signed angle from the half to the
        // branch. With a half of (6, 0) and a branch of (5, -1) that is atan2(-6, 30), about -11.3
        // degrees, and the length of 5.1 is 0.85 times 6.
        const float degrees = std::atan2(dx * by - dy * bx, dx * bx + dy * by) * 180.0f / pi;
        EXPECT_GE(degrees, -24.01f) << seed;
        EXPECT_LE(degrees, -1.99f) << seed;
        EXPECT_NEAR(std::hypot(bx, by), 0.85f * std::hypot(dx, dy), 1e-3f) << seed;
        angles.insert(static_cast<int>(std::lround(degrees)));
    }
    // Whole degrees from -24 to -2 allow 23 values; more than 15 of them must occur, so a constant
    // or narrowly bunched angle fails.
    EXPECT_GT(angles.size(), 15u);
}

TEST_F(CLightningTest, StripsFadeOverTheirDurationAndStayAtZero)
{
    CLightning bolt(2.0f, 1.0f, 1.0f, 1.0f, 0.0f, 0.0f, 50.0f, 0.0f);
    CStraightLightning strip(6.4f, 2.0f, 1.0f, 1.0f, 1.0f, 0.0f, 0.0f, 50.0f, 0.0f);
    // With a duration of 2 seconds and steps of 1, alpha goes to 0.5, then 0, and the third step
    // shows that it does not drop below 0.
    for (const float expected : {0.5f, 0.0f, 0.0f})
    {
        bolt.Update(1.0f);
        strip.Update(1.0f);
        EXPECT_FLOAT_EQ(bolt.GetAlpha(), expected);
        EXPECT_FLOAT_EQ(strip.GetAlpha(), expected);
    }
    EXPECT_EQ(bolt.GetZIndex(), 40);
    EXPECT_EQ(strip.GetZIndex(), 40);
}

// Drawn through the camera's view in world pixels; without its image a strip
// is drawn in plain colour, with it through the image's alpha.
TEST_F(CLightningTest, BoltsAndStripsLightPixelsAlongTheirWayWithOrWithoutTheirImage)
{
    GameWindow window(256, 192);
    // With zoom 1 and the view centred on half of 256 x 192, world coordinates equal window
    // pixels, so the bounds below can be compared directly.
    CCamera::GetSingleton()->SetZoom(1.0f);
    CCamera::GetSingleton()->SetViewCenter(sf::Vector2f(128.0f, 96.0f));
    // The pass without images has to come first, because the files written for the second pass
    // stay in the folder.
    for (const bool withImages : {false, true})
    {
        if (withImages)
        {
            std::filesystem::create_directories(folder.Path() / "data/effects");
            TestImages::WriteSolid(folder, "data/effects/lightning.png", 16, 8, sf::Color::White);
            TestImages::WriteSolid(folder, "data/effects/straight-lightning.png", 16, 8, sf::Color::White);
        }
        {
            // The inner block ends the bolt's life before the strip is drawn; otherwise both would
            // count towards the painted bounds.
            CLightning bolt(1.0f, 1.0f, 1.0f, 1.0f, 20.0f, 50.0f, 236.0f, 50.0f);
            window.Clear();
            CDrawableManager::GetSingleton()->DrawAll(&window.Window());
            const sf::IntRect painted = TestImages::PaintedBounds(window.Capture());
            // The bolt is jagged, so its bounds are checked loosely: it must reach within 2 pixels
            // of both ends, 20 and 236, and touch or straddle the line y = 50.
            EXPECT_LE(painted.left, 22) << withImages;
            EXPECT_GE(painted.left + painted.width, 234) << withImages;
            EXPECT_LE(painted.top, 50) << withImages;
            EXPECT_GE(painted.top + painted.height, 50) << withImages;
        }
        {
            CStraightLightning strip(6.4f, 1.0f, 1.0f, 1.0f, 1.0f, 20.0f, 150.0f, 236.0f, 150.0f);
            window.Clear();
            CDrawableManager::GetSingleton()->DrawAll(&window.Window());
            const sf::Image image = window.Capture();
            // The straight strip has exact bounds: 236 - 20 = 216 wide, and a width of 6.4 around
            // y = 150 spans 146.8 to 153.2, which covers the centres of rows 147 to 152.
            EXPECT_EQ(TestImages::PaintedBounds(image), sf::IntRect(20, 147, 216, 6)) << withImages;
            EXPECT_EQ(image.getPixel(128, 150), sf::Color::White) << withImages;
        }
        // Deleted strips leave their layer.
        window.Clear();
        CDrawableManager::GetSingleton()->DrawAll(&window.Window());
        EXPECT_EQ(TestImages::PaintedBounds(window.Capture()), sf::IntRect());
    }
}
