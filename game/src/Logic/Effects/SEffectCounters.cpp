/*
 * Defines the shared live-object counts and formats three of them for display; the count of focus
 * objects gets no line.
 */
#include "Logic/Effects/SEffectCounters.h"

#include "Utils/WideFormat.h"

SEffectCounters gEffectCounters;

std::vector<std::wstring> FormatEffectCounters()
{
    return {FormatWide(L"Total CEffectSource instances: %d", gEffectCounters.sources),
            FormatWide(L"Total CAppliedEffect instances: %d", gEffectCounters.appliedEffects),
            FormatWide(L"Total CExecutionContext instances: %d", gEffectCounters.contexts)};
}
