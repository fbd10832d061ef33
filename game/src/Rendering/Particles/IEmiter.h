#ifndef IEMITER_H
#define IEMITER_H

#include <cstdint>

namespace part
{
struct Particle;

namespace emiter
{
// Brings particle slots into use over time and gives birth to dead ones.
class IEmiter
{
public:
    virtual ~IEmiter() = default;
    // The new number of slots in use.
    virtual int32_t Emit(Particle* particles, int32_t used, int32_t count, float secondsElapsed) = 0;
    virtual void SetInterval(float seconds) = 0;
    virtual float GetInterval() const = 0;
};
} // namespace emiter
} // namespace part

#endif
