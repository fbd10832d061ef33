#include "Logic/CBleeder.h"

void CBleeder::OnDamage(float amount, const RefCntPtr<CEffectSource>& /*source*/)
{
    mAccumulated += amount;
}
