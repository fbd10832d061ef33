#ifndef CASPECTBATCH_H
#define CASPECTBATCH_H

#include "Logic/Stats/EAspect.h"

#include <array>
#include <cstdint>

// One value per aspect, indexed by the aspect's index (slot 0 belongs to
// noAspect), with a counter of the changes made, by which a copy can tell that
// it is out of date. A plain record, copied by value.
class CAspectBatch
{
public:
    // The index of a flag: 1 plus its highest set bit; 0 for noAspect.
    static int IndexOf(int aspect);

    // All zero, then speed 5, maxhp 100, maxmana 100 and mass 1.
    void SetDefaults();
    float& Get(int aspect);
    float Get(int aspect) const;
    // Stores the value; a value that differs from the stored one (a NaN
    // always does) counts as a change.
    void Set(int aspect, float value);

    int32_t mChanges = 0;
    std::array<float, Aspects::aspectCount> mValues{};
};

#endif
