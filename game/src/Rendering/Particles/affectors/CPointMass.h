#ifndef CPOINTMASS_H
#define CPOINTMASS_H

#include "Rendering/Particles/affectors/IAffector.h"
#include "Utils/Memory/CSafePtrable.h"

#include <SFML/System/Vector2.hpp>

#include <list>

class CPhysical;

namespace part
{
namespace affector
{
// Physicals that pull particles within the field's reach; the pull weakens
// with the squared distance, but never below the field's minimum distance.
class CPointMass : public IAffector
{
public:
    void Apply(Particle& particle, float secondsElapsed) override;
    std::string GetName() const override { return "PointMass"; }

    void AddPhysical(CPhysical* physical);
    size_t GetPhysicalCount() const { return mPhysicals.size(); }

    float mMass = -666.0f;
    // Both squared (tiles squared).
    float mFieldMinSquared = -666.0f;
    float mFieldMaxSquared = -666.0f;
    // From the particle to the last physical that was looked at, tiles.
    sf::Vector2f mLastOffset;

private:
    // Entries read null once their physical is destroyed.
    std::list<CSafePtrNode<CPhysical>> mPhysicals;
};
} // namespace affector
} // namespace part

#endif
