#ifndef PHYSICALPARAMS_H
#define PHYSICALPARAMS_H

#include "Logic/Effects/CEffectHandle.h"
#include "Logic/conditions/CCondition.h"

#include <map>
#include <memory>
#include <string>
#include <variant>

// The per-instance parameters of one map object ("perm-effect", "cond",
// "on-open", "monster-count"), read by its template from the object's child
// elements and applied to the physical once it is created. It owns what it
// holds. A key that is absent reads as null, or as the number the caller
// gives for it.
class PhysicalParams
{
public:
    // A compiled effect, or null for one that did not compile, with its
    // element as it stood in its file: a writer gives back what it read even
    // when the effect did not compile.
    void SetEffect(const std::string& key, std::unique_ptr<CEffectHandle> effect, std::string source);
    CEffectHandle* GetEffect(const std::string& key) const;
    // Empty when the key holds no effect.
    const std::string& GetEffectSource(const std::string& key) const;
    void SetCondition(const std::string& key, std::unique_ptr<CCondition> condition);
    CCondition* GetCondition(const std::string& key) const;
    void SetInt(const std::string& key, int value);
    // `absent` when the key is not there.
    int GetInt(const std::string& key, int absent = 0) const;

    bool Has(const std::string& key) const { return mValues.count(key) != 0; }
    bool IsEmpty() const { return mValues.empty(); }

private:
    typedef std::variant<std::unique_ptr<CEffectHandle>, std::unique_ptr<CCondition>, int> Value;
    std::map<std::string, Value> mValues;
    std::map<std::string, std::string> mEffectSources;
};

#endif
