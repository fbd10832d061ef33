#ifndef CINCREMENTAL_H
#define CINCREMENTAL_H

#include "Rendering/Particles/affectors/IAffector.h"

#include <SFML/System/Vector2.hpp>

namespace part
{
namespace affector
{
// Steady change per second: velocity, gravity and force move the position
// directly; life, rotation and size change at their rates.
class CIncremental : public IAffector
{
public:
    void Apply(Particle& particle, float secondsElapsed) override;
    std::string GetName() const override { return "Incremental"; }

    sf::Vector2f mVelocity;
    sf::Vector2f mGravity;
    sf::Vector2f mForce;
    float mLife = 0.0f;
    float mRotation = 0.0f;
    float mSize = 0.0f;
};
} // namespace affector
} // namespace part

#endif
