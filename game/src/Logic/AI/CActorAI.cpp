#include "Logic/AI/CActorAI.h"

void CActorAI::SetScheme(CActorAI* ai, CAIScheme* scheme, float parameter)
{
    if (!ai)
        return;
    ai->mScheme = scheme;
    ai->mSchemeParameter = parameter;
}
