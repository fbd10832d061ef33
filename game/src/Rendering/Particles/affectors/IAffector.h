#ifndef IAFFECTOR_H
#define IAFFECTOR_H

#include <string>

namespace part
{
struct Particle;

namespace affector
{
// Changes every living particle of a system once per step. One affector is
// shared by all systems of the templates that name it.
class IAffector
{
public:
    virtual ~IAffector() = default;
    virtual void Apply(Particle& particle, float secondsElapsed) = 0;
    virtual std::string GetName() const = 0;
};
} // namespace affector
} // namespace part

#endif
