#ifndef ICONDITIONREGION_H
#define ICONDITIONREGION_H

#include "Utils/Memory/CSafePtrable.h"

// What a "region-triggered" condition asks of the dynamic region it names:
// whether the region has just been triggered (and its own condition holds).
// Conditions hold the region through a safe pointer, so a region that goes
// away simply stops answering.
class IConditionRegion : public Memory::CSafePtrable<IConditionRegion>
{
public:
    virtual ~IConditionRegion() = default;
    virtual bool IsEnabled() const = 0;
};

#endif
