/*
 * Turns a stored effect number into the one used in play: a calc expression replaces everything
 * else, otherwise growth by level comes first and the aspect modifiers last.
 */
#include "Logic/Effects/SEffectValue.h"

#include "Logic/Effects/CExecutionContext.h"
#include "Logic/Stats/CRPGCalc.h"
#include "Utils/NumberLimits.h"

float SEffectValue::Evaluate(const RefCntPtr<CExecutionContext>& context) const
{
    if (calc)
        return calc->Evaluate(context);
    const CRPGCalc* rules = CRPGCalc::GetSingleton();
    if (!context)
    {
        CAspectBatch defaults;
        defaults.SetDefaults();
        return rules->CalculateModifiedValue(defaults, base, 0);
    }
    const float level = context->mAspects.Get(aLevel);
    // Base 10, linearGain 2 and squareGain 1 at level 3 give 10 + 6 + 9 = 25 before modifiers.
    const float value = base + linearGain * level + squareGain * level * level;
    return rules->CalculateModifiedValue(context->mAspects, value, modifiers);
}

int SEffectValue::EvaluateInt(const RefCntPtr<CExecutionContext>& context) const
{
    return TruncateToInt(Evaluate(context));
}
