/*
 * Stores one float per aspect in an array and counts the changes made through Set.
 */
#include "Logic/Stats/CAspectBatch.h"

#include "Utils/EngineAssert.h"

#include <bit>

// Flag 4 has bit width 3 and so uses slot 3; of several combined flags only the highest counts.
int CAspectBatch::IndexOf(int aspect)
{
    // Every stat read of every actor asks it: no loop over the bits.
    const int index = static_cast<int>(std::bit_width(static_cast<unsigned>(aspect)));
    HV_ASSERT_AT((index >= 0) && (index < Aspects::aspectCount), "(l>=0) && (l<Aspects::aspectCount)",
                 __FILE__, __LINE__);
    return index;
}

void CAspectBatch::SetDefaults()
{
    // The four Set calls below each replace a 0, so the counter ends at 4.
    mChanges = 0;
    mValues.fill(0.0f);
    Set(aSpeed, 5.0f);
    Set(aMaxHP, 100.0f);
    Set(aMaxMana, 100.0f);
    Set(aMass, 1.0f);
}

// Writing through this reference does not raise mChanges.
float& CAspectBatch::Get(int aspect)
{
    return mValues[static_cast<size_t>(IndexOf(aspect))];
}

float CAspectBatch::Get(int aspect) const
{
    return mValues[static_cast<size_t>(IndexOf(aspect))];
}

void CAspectBatch::Set(int aspect, float value)
{
    float& stored = Get(aspect);
    if (!(stored == value))
        ++mChanges;
    stored = value;
}
