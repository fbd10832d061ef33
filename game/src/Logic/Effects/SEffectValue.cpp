#include "Logic/Effects/SEffectValue.h"

#include "Logic/Effects/CExecutionContext.h"
#include "Logic/Stats/CRPGCalc.h"

#include <cmath>
#include <limits>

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
    const float value = base + linearGain * level + squareGain * level * level;
    return rules->CalculateModifiedValue(context->mAspects, value, modifiers);
}

int SEffectValue::EvaluateInt(const RefCntPtr<CExecutionContext>& context) const
{
    const float value = std::trunc(Evaluate(context));
    if (std::isnan(value))
        return 0;
    // 2^31 as a float; every float below it fits.
    constexpr float kIntLimit = 2147483648.0f;
    if (value >= kIntLimit)
        return std::numeric_limits<int>::max();
    if (value < -kIntLimit)
        return std::numeric_limits<int>::min();
    return static_cast<int>(value);
}
