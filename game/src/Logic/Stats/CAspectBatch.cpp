#include "Logic/Stats/CAspectBatch.h"

#include "Utils/EngineAssert.h"

int CAspectBatch::IndexOf(int aspect)
{
    int index = 0;
    for (unsigned bits = static_cast<unsigned>(aspect); bits != 0; bits >>= 1)
        ++index;
    HV_ASSERT_AT((index >= 0) && (index < Aspects::aspectCount), "(l>=0) && (l<Aspects::aspectCount)",
                 __FILE__, __LINE__);
    return index;
}

void CAspectBatch::SetDefaults()
{
    mChanges = 0;
    mValues.fill(0.0f);
    Set(aSpeed, 5.0f);
    Set(aMaxHP, 100.0f);
    Set(aMaxMana, 100.0f);
    Set(aMass, 1.0f);
}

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
