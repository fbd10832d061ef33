#ifndef MATHSFUNC_H
#define MATHSFUNC_H

#include <SFML/System/Vector2.hpp>

// Vector and angle helpers for the engine's screen-oriented world: y grows
// downwards, "up" is (0, -1), angles are degrees from up growing
// counter-clockwise on screen (0 up, 90 left, 180 down, 270 right).
const sf::Vector2f& UpVector();

float VectorLength(float x, float y);
inline float VectorLength(const sf::Vector2f& v)
{
    return VectorLength(v.x, v.y);
}
sf::Vector2f NormalizeVector(float x, float y);
inline sf::Vector2f NormalizeVector(const sf::Vector2f& v)
{
    return NormalizeVector(v.x, v.y);
}
float AngleBetweenVectors(const sf::Vector2f& a, const sf::Vector2f& b);
int DirectionToAngle(float x, float y);
inline int DirectionToAngle(const sf::Vector2f& v)
{
    return DirectionToAngle(v.x, v.y);
}
sf::Vector2f AngleToDirection(float degrees);
sf::Vector2f RotateVector(int degrees, const sf::Vector2f& v);
float FloatAbs(float v);
float FloatAbsValue(float v);
float DistancePointToSegment(const sf::Vector2f& a, const sf::Vector2f& b, const sf::Vector2f& p);
bool IsInSector(const sf::Vector2f& p, const sf::Vector2f& apex, const sf::Vector2f& dir, float angle,
                float radius);
sf::Vector2f CircleOverlapPush(const sf::Vector2f& a, float ra, const sf::Vector2f& b, float rb);
sf::Vector2f ResolveCircleBoxOverlap(const sf::Vector2f& c, const sf::Vector2f& cPrev, float r,
                                     const sf::Vector2f& box, const sf::Vector2f& size);
// Whether a circle and a box (centre and full size) overlap: the nearest
// point of the box lies closer to the centre than the radius.
bool CircleOverlapsBox(const sf::Vector2f& c, float r, const sf::Vector2f& box, const sf::Vector2f& size);
sf::Vector2f ResolveBoxBoxOverlap(const sf::Vector2f& b1, const sf::Vector2f& s1, const sf::Vector2f& b2,
                                  const sf::Vector2f& s2);

// SFML 1.x turned sprites counter-clockwise for positive angles, SFML 2 turns
// them clockwise: every engine angle handed to SFML goes through this.
inline float ToSfmlRotation(float engineDegrees)
{
    return -engineDegrees;
}
inline float FromSfmlRotation(float sfmlDegrees)
{
    return -sfmlDegrees;
}

#endif
