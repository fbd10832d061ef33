#include "Logic/PhysicalParams.h"

void PhysicalParams::SetEffect(const std::string& key, std::unique_ptr<CEffectHandle> effect)
{
    mValues[key] = std::move(effect);
}

CEffectHandle* PhysicalParams::GetEffect(const std::string& key) const
{
    const auto it = mValues.find(key);
    if (it == mValues.end())
        return nullptr;
    const auto* effect = std::get_if<std::unique_ptr<CEffectHandle>>(&it->second);
    return effect ? effect->get() : nullptr;
}

void PhysicalParams::SetInt(const std::string& key, int value)
{
    mValues[key] = value;
}

int PhysicalParams::GetInt(const std::string& key) const
{
    const auto it = mValues.find(key);
    if (it == mValues.end())
        return 0;
    const int* value = std::get_if<int>(&it->second);
    return value ? *value : 0;
}
