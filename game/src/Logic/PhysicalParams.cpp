/*
 * Keeps the parameters in one map of variants, so a key has a single current value, and setting it
 * again, even with another type, destroys the old one. Getters lend out pointers that last until
 * the key is set again or this object goes away.
 */
#include "Logic/PhysicalParams.h"

void PhysicalParams::SetEffect(const std::string& key, std::unique_ptr<CEffectHandle> effect,
                               std::string source)
{
    mValues[key] = std::move(effect);
    mEffectSources[key] = std::move(source);
}

const std::string& PhysicalParams::GetEffectSource(const std::string& key) const
{
    // Static, so that the reference returned for a missing key outlives the call.
    static const std::string none;
    const auto it = mEffectSources.find(key);
    return it == mEffectSources.end() ? none : it->second;
}

CEffectHandle* PhysicalParams::GetEffect(const std::string& key) const
{
    const auto it = mValues.find(key);
    if (it == mValues.end())
        return nullptr;
    // Null when the key holds another type. A stored null effect reads the same way, and Has tells
    // it from a missing key.
    const auto* effect = std::get_if<std::unique_ptr<CEffectHandle>>(&it->second);
    return effect ? effect->get() : nullptr;
}

void PhysicalParams::SetCondition(const std::string& key, std::unique_ptr<CCondition> condition)
{
    mValues[key] = std::move(condition);
}

CCondition* PhysicalParams::GetCondition(const std::string& key) const
{
    const auto it = mValues.find(key);
    if (it == mValues.end())
        return nullptr;
    const auto* condition = std::get_if<std::unique_ptr<CCondition>>(&it->second);
    return condition ? condition->get() : nullptr;
}

void PhysicalParams::SetInt(const std::string& key, int value)
{
    mValues[key] = value;
}

int PhysicalParams::GetInt(const std::string& key, int absent) const
{
    const auto it = mValues.find(key);
    if (it == mValues.end())
        return absent;
    const int* value = std::get_if<int>(&it->second);
    return value ? *value : absent;
}
