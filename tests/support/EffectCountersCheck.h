#ifndef EFFECTCOUNTERSCHECK_H
#define EFFECTCOUNTERSCHECK_H

#include "Logic/Effects/SEffectCounters.h"

#include <gtest/gtest.h>

// A test fixture that checks, when the test ends, that every effect source,
// applied effect, execution context and focus object the test made is gone
// again: the live counters are back where they started.
class EffectCountersCheck : public testing::Test
{
protected:
    void TearDown() override
    {
        EXPECT_EQ(gEffectCounters.sources, mBaseline.sources);
        EXPECT_EQ(gEffectCounters.appliedEffects, mBaseline.appliedEffects);
        EXPECT_EQ(gEffectCounters.contexts, mBaseline.contexts);
        EXPECT_EQ(gEffectCounters.focusObjects, mBaseline.focusObjects);
    }

    const SEffectCounters mBaseline = gEffectCounters;
};

#endif
