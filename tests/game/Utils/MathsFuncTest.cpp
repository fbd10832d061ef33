#include "Utils/MathsFunc.h"

#include <gtest/gtest.h>

#include <cmath>

TEST(MathsFunc, DirectionToAngleAndBack)
{
    struct Case
    {
        sf::Vector2f dir;
        int angle;
    };
    const Case cases[] = {
        {{0, -1}, 360}, {{-1, 0}, 90}, {{0, 1}, 180}, {{1, 0}, 270}, {{-0.707f, 0.707f}, 135},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.angle);
        EXPECT_EQ(DirectionToAngle(c.dir), c.angle);
        const sf::Vector2f back = AngleToDirection(static_cast<float>(c.angle));
        const sf::Vector2f n = NormalizeVector(c.dir);
        EXPECT_NEAR(back.x, n.x, 1e-3);
        EXPECT_NEAR(back.y, n.y, 1e-3);
    }
    EXPECT_EQ(DirectionToAngle(0, 0), 360);
}

TEST(MathsFunc, AngleBetweenVectorsIsSignedAndNeverNaN)
{
    EXPECT_NEAR(AngleBetweenVectors({0, -1}, {-1, 0}), -90.0f, 0.01f);
    EXPECT_NEAR(AngleBetweenVectors({0, -1}, {1, 0}), 90.0f, 0.01f);
    // Parallel vectors whose dot product rounds past 1.
    const float same = AngleBetweenVectors({0.1f, 0.3f}, {0.2f, 0.6f});
    EXPECT_FALSE(std::isnan(same));
    EXPECT_NEAR(same, 0.0f, 0.05f);
    EXPECT_FALSE(std::isnan(AngleBetweenVectors({1, 1}, {-1, -1})));
    EXPECT_EQ(AngleBetweenVectors({0, 0}, {1, 0}), 0.0f);
}

TEST(MathsFunc, VectorsAndRotation)
{
    EXPECT_FLOAT_EQ(VectorLength(3, 4), 5.0f);
    EXPECT_EQ(NormalizeVector(0, 0), sf::Vector2f(0, 0));
    const sf::Vector2f r = RotateVector(90, {0, -1});
    EXPECT_NEAR(r.x, -1.0f, 1e-5);
    EXPECT_NEAR(r.y, 0.0f, 1e-5);
    EXPECT_EQ(FloatAbs(-2.5f), 2.5f);
    EXPECT_EQ(FloatAbsValue(2.5f), 2.5f);
}

TEST(MathsFunc, DistancePointToSegment)
{
    EXPECT_FLOAT_EQ(DistancePointToSegment({0, 0}, {10, 0}, {5, 3}), 3.0f);
    EXPECT_FLOAT_EQ(DistancePointToSegment({0, 0}, {10, 0}, {-4, 3}), 5.0f);
    // A segment shorter than 0.01 in both axes measures to its start.
    EXPECT_FLOAT_EQ(DistancePointToSegment({1, 1}, {1.005f, 1.005f}, {1, 4}), 3.0f);
}

TEST(MathsFunc, IsInSector)
{
    EXPECT_TRUE(IsInSector({0, -5}, {0, 0}, {0, -1}, 90, 0.5f));
    EXPECT_FALSE(IsInSector({0, 5}, {0, 0}, {0, -1}, 90, 0.5f));
    EXPECT_FALSE(IsInSector({10, -1}, {0, 0}, {0, -1}, 30, 0.5f));
    // Circles of radius 0.5 round points 10 ahead of the apex (up) and off
    // the axis, and one just behind it. The test is cos(h) x (q - 0.5 x tan(h)
    // x a) < r, h being half the opening: the half of tan(h) x a widens the
    // sector behind the apex and narrows it ahead, the half of the opening
    // narrows it everywhere.
    struct Case
    {
        sf::Vector2f point;
        float angle;
        bool inside;
        const char* why;
    };
    const Case cases[] = {
        // 0.707 x (7 - 5.00) = 1.42; with the whole of tan(h) x a, -2.12.
        {{7, -10}, 90, false, "7 off the axis of a quarter turn"},
        // 0.866 x (3 - 2.89) = 0.10.
        {{3, -10}, 60, true, "3 off the axis of a sixth of a turn"},
        // 0.866 x (5 - 2.89) = 1.83; with the whole opening h = 60, -1.83.
        {{5, -10}, 60, false, "5 off the axis of a sixth of a turn"},
        // a = -0.4: 0.707 x (0.4 + 0.20) = 0.42; with the whole of tan(h) x a,
        // 0.57.
        {{0.4f, 0.4f}, 90, true, "just behind the apex"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(IsInSector(c.point, {0, 0}, {0, -1}, c.angle, 0.5f), c.inside) << c.why;
}

TEST(MathsFunc, OverlapResolution)
{
    EXPECT_EQ(CircleOverlapPush({1, 1}, 1, {1, 1}, 1), sf::Vector2f(0, 0));
    const sf::Vector2f push = CircleOverlapPush({0, 0}, 1, {1.5f, 0}, 1);
    EXPECT_NEAR(push.x, 0.5f, 1e-6);
    EXPECT_NEAR(push.y, 0.0f, 1e-6);

    // On the edge line (dx = hw + r) counts as outside.
    EXPECT_EQ(ResolveCircleBoxOverlap({1.5f, 0}, {3, 0}, 0.5f, {0, 0}, {2, 2}), sf::Vector2f(0, 0));
    // Inside, came from the top although the right side is nearer: pushed out upwards.
    const sf::Vector2f out = ResolveCircleBoxOverlap({0.9f, -0.5f}, {0.9f, -3}, 0.5f, {0, 0}, {2, 2});
    EXPECT_NEAR(out.x, 0.0f, 1e-5);
    EXPECT_NEAR(-0.5f + out.y, -1.5f, 1e-4);

    EXPECT_EQ(ResolveBoxBoxOverlap({2, 0}, {2, 2}, {0, 0}, {2, 2}), sf::Vector2f(0, 0));
    EXPECT_EQ(ResolveBoxBoxOverlap({1.5f, 0}, {2, 2}, {0, 0}, {2, 2}), sf::Vector2f(0.5f, 0));
    EXPECT_EQ(ResolveBoxBoxOverlap({0, -1.5f}, {2, 2}, {0, 0}, {2, 2}), sf::Vector2f(0, -0.5f));
}
