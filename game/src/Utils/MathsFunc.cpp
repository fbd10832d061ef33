/*
 * Works out vector lengths, angles and the overlaps of circles, boxes and sectors. The angle
 * functions normalise their input first, and a zero vector stays zero there instead of causing a
 * division by zero. The functions that separate shapes return a displacement, zero when nothing
 * overlaps. Which shape it moves differs: the second circle in CircleOverlapPush, the circle in
 * ResolveCircleBoxOverlap and the first box in ResolveBoxBoxOverlap.
 */
#include "Utils/MathsFunc.h"

#include <algorithm>
#include <cmath>

const sf::Vector2f& UpVector()
{
    static const sf::Vector2f up(0.0f, -1.0f);
    return up;
}

float VectorLength(float x, float y)
{
    return std::sqrt(x * x + y * y);
}

sf::Vector2f NormalizeVector(float x, float y)
{
    const float len = VectorLength(x, y);
    if (len == 0.0f)
        return sf::Vector2f(0.0f, 0.0f);
    return sf::Vector2f(x / len, y / len);
}

float AngleBetweenVectors(const sf::Vector2f& a, const sf::Vector2f& b)
{
    // A zero vector has no direction: no angle between it and anything.
    if (VectorLength(a) == 0.0f || VectorLength(b) == 0.0f)
        return 0.0f;
    const sf::Vector2f na = NormalizeVector(a);
    const sf::Vector2f nb = NormalizeVector(b);
    // Rounding can put the dot product of parallel vectors just outside
    // [-1, 1], where acos is NaN.
    const float dot = std::clamp(na.x * nb.x + na.y * nb.y, -1.0f, 1.0f);
    const float angle = std::acos(dot) * 180.0f / 3.1415f;
    // acos gives no sign, so the cross product supplies it. From up (0, -1) to right (1, 0) the
    // term is -1 and the angle about 90; with the two swapped it is about -90.
    if (b.x * a.y - a.x * b.y > 0.0f)
        return -angle;
    return angle;
}

int DirectionToAngle(float x, float y)
{
    const sf::Vector2f n = NormalizeVector(x, y);
    const int a = static_cast<int>(std::asin(n.x - UpVector().x) * 180.0f / 3.1415925f);
    // asin covers only -90 to 90, so the sign of y picks the half. Left (-1, 0) gives a = -90, and
    // 360 + 90 wraps to 90; down (0, 1) gives a = 0 and so 180.
    int angle = n.y > 0.0f ? a + 180 : 360 - a;
    if (angle > 360)
        angle -= 360;
    if (angle < 0)
        angle += 360;
    return angle;
}

sf::Vector2f AngleToDirection(float degrees)
{
    const float r = degrees * 3.1415927f / 180.0f;
    return sf::Vector2f(-std::sin(r), -std::cos(r));
}

sf::Vector2f RotateVector(int degrees, const sf::Vector2f& v)
{
    // With y growing downwards this matrix turns clockwise for a positive r, hence the minus: up
    // (0, -1) turned by 90 becomes left (-1, 0).
    const float r = static_cast<float>(-degrees) * 2.0f * 3.1415927f / 360.0f;
    const float c = std::cos(r);
    const float s = std::sin(r);
    return sf::Vector2f(v.x * c - v.y * s, v.x * s + v.y * c);
}

float FloatAbs(float v)
{
    return v < 0.0f ? -v : v;
}

float FloatAbsValue(float v)
{
    return FloatAbs(v);
}

float DistancePointToSegment(const sf::Vector2f& a, const sf::Vector2f& b, const sf::Vector2f& p)
{
    const sf::Vector2f d = b - a;
    sf::Vector2f nearest = a;
    // A segment this short counts as the point a, which also keeps the division below away from
    // zero.
    if (!(d.x > -0.01f && d.x < 0.01f && d.y > -0.01f && d.y < 0.01f))
    {
        float t = ((p.x - a.x) * d.x + (p.y - a.y) * d.y) / (d.x * d.x + d.y * d.y);
        // Past either end the end itself is nearest: for a (0, 0), b (10, 0) and p (15, 3), t is
        // 1.5 and becomes 1.
        t = std::clamp(t, 0.0f, 1.0f);
        nearest = a + d * t;
    }
    return VectorLength(p - nearest);
}

bool IsInSector(const sf::Vector2f& p, const sf::Vector2f& apex, const sf::Vector2f& dir, float angle,
                float radius)
{
    const sf::Vector2f n = NormalizeVector(dir);
    const sf::Vector2f v = p - apex;
    const float h = angle * 0.5f * 3.14f / 180.0f;
    const float axial = v.x * n.x + v.y * n.y;
    // Needed because the last test alone does not bound the region behind the apex: with angle 0
    // it is just lateral < radius. Forwards along dir there is no limit.
    if (axial < -radius)
        return false;
    const float lateral = FloatAbs(v.x * (-n.y) + v.y * n.x);
    return std::cos(h) * (lateral - 0.5f * std::tan(h) * axial) < radius;
}

sf::Vector2f CircleOverlapPush(const sf::Vector2f& a, float ra, const sf::Vector2f& b, float rb)
{
    const float dist = VectorLength(a - b);
    // Centres that coincide give no direction to push in, so they yield zero. Radii 3 and 2 at
    // distance 4 push b by 1 away from a.
    if (dist < ra + rb && dist > 0.0f)
        return (b - a) * ((ra + rb - dist) / dist);
    return sf::Vector2f(0.0f, 0.0f);
}

sf::Vector2f ResolveCircleBoxOverlap(const sf::Vector2f& c, const sf::Vector2f& cPrev, float r,
                                     const sf::Vector2f& box, const sf::Vector2f& size)
{
    const float hw = size.x / 2.0f;
    const float hh = size.y / 2.0f;
    const float dx = c.x - box.x;
    const float dy = c.y - box.y;
    if (!(-hw - r < dx && dx < hw + r && -hh - r < dy && dy < hh + r))
        return sf::Vector2f(0.0f, 0.0f);
    const bool inside = (-hw < dx && dx < hw) && (-hh < dy && dy < hh);
    const float px = cPrev.x - box.x;
    const float py = cPrev.y - box.y;
    // Height of the box's diagonals at the previous x. Comparing py with it picks the side the
    // circle came from, even if the centre is now inside the box.
    const float k = FloatAbs(hh * px / hw);
    sf::Vector2f n;
    if (py <= -k)
        n = sf::Vector2f(std::clamp(dx, -hw, hw), -hh);
    else if (py >= k)
        n = sf::Vector2f(std::clamp(dx, -hw, hw), hh);
    else if (px >= 0.0f)
        n = sf::Vector2f(hw, std::clamp(dy, -hh, hh));
    else
        n = sf::Vector2f(-hw, std::clamp(dy, -hh, hh));
    const sf::Vector2f v = n - sf::Vector2f(dx, dy);
    // The small term avoids dividing by zero when the centre lies exactly on the chosen side.
    const float f = r / (VectorLength(v) + 1e-7f);
    // From inside, the centre must reach the side and then go r beyond it: with v of length 2 and
    // r 3, f is 1.5 and the push is 5 long.
    if (inside)
        return v * (f + 1.0f);
    // From outside, the push points away from the box and only makes up the shortfall, 1 for the
    // same numbers.
    if (f > 1.0f)
        return v * (1.0f - f);
    return sf::Vector2f(0.0f, 0.0f);
}

bool CircleOverlapsBox(const sf::Vector2f& c, float r, const sf::Vector2f& box, const sf::Vector2f& size)
{
    const float dx = FloatAbs(c.x - box.x) - size.x / 2.0f;
    const float dy = FloatAbs(c.y - box.y) - size.y / 2.0f;
    // Outside the box only the parts beyond its sides count.
    const float ox = std::max(dx, 0.0f);
    const float oy = std::max(dy, 0.0f);
    // Strictly less, so a circle that just touches the box does not overlap it.
    return ox * ox + oy * oy < r * r;
}

sf::Vector2f ResolveBoxBoxOverlap(const sf::Vector2f& b1, const sf::Vector2f& s1, const sf::Vector2f& b2,
                                  const sf::Vector2f& s2)
{
    const float hw = (s1.x + s2.x) / 2.0f;
    const float hh = (s1.y + s2.y) / 2.0f;
    const float dx = b1.x - b2.x;
    const float dy = b1.y - b2.y;
    if (!(-hw < dx && dx < hw && -hh < dy && dy < hh))
        return sf::Vector2f(0.0f, 0.0f);
    // The diagonals of the combined box decide the axis. With hw 4, hh 2, dx 1 and dy -1.5, t is
    // 0.5, so the first box moves up by 0.5 until the edges touch.
    const float t = FloatAbs(dx * hh / hw);
    if (dy <= -t)
        return sf::Vector2f(0.0f, -hh - dy);
    if (dy >= t)
        return sf::Vector2f(0.0f, hh - dy);
    if (dx >= 0.0f)
        return sf::Vector2f(hw - dx, 0.0f);
    return sf::Vector2f(-hw - dx, 0.0f);
}
