#ifndef SEFFECTVALUE_H
#define SEFFECTVALUE_H

#include "Logic/Effects/CExprParser.h"
#include "Utils/Memory/RefCntPtr.h"

#include <cstdint>
#include <memory>

class CExecutionContext;

// A number of an effect or an ability: a base that grows with the cast's
// level and is scaled by the caster's aspects, or a "calc" expression.
struct SEffectValue
{
    // With a context: the gains at the context's level, then the aspect
    // modifiers; without one, the base alone. A calc gives its expression.
    float Evaluate(const RefCntPtr<CExecutionContext>& context) const;
    // The value truncated toward zero, for counts and whole angles: a value
    // beyond the range of int gives the nearest end, a NaN gives 0 (a calc
    // may give either, and converting them is undefined).
    int EvaluateInt(const RefCntPtr<CExecutionContext>& context) const;

    float base = 0.0f;
    int32_t modifiers = 0;
    float linearGain = 0.0f;
    float squareGain = 0.0f;
    std::unique_ptr<CExprParser> calc;
};

#endif
