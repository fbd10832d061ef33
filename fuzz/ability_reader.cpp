#include "FuzzEngine.h"

#include "Logic/Abilities/CAbiCodes.h"
#include "Logic/Abilities/CAbility.h"
#include "Logic/Abilities/CAbilityTree.h"
#include "Logic/Abilities/CTriggerEffects.h"
#include "Logic/Effects/CEffectManager.h"
#include "Logic/Effects/CExecutionContext.h"

// Any file read as an ability, as an ability tree and as trigger effects,
// the three files of a player's abilities. A tree's requirements must name
// earlier nodes of the tree, and an ability's numbers evaluate.

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    StartFuzzServices();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string path = WriteInput("input.xml", data, size);

    CAbility ability;
    System::Resource::ParamMap params;
    params["name"] = path;
    if (ability.Load(params))
    {
        RefCntPtr<CExecutionContext> caster = CExecutionContext::CreateAtLevel(nullptr, nullptr, nullptr, 2);
        for (const SEffectValue* value : {&ability.mManaCost, &ability.mCooldown, &ability.mDelay,
                                          &ability.mCastTime, &ability.mRange, &ability.mFocusManaCost})
        {
            value->Evaluate(RefCntPtr<CExecutionContext>());
            value->Evaluate(caster);
        }
    }

    CAbilityTree tree;
    CAbilityTree::Load(path, &tree);
    for (size_t node = 0; node < tree.mNodes.size(); ++node)
        for (const auto& requirement : tree.mNodes[node].requirements)
            if (requirement.first < 0 || static_cast<size_t>(requirement.first) >= node)
                __builtin_trap();

    CTriggerEffects triggers;
    triggers.Load(path, nullptr);
    for (const std::vector<int>& keys : {std::vector<int>{0}, {0, 1}, {3, 2, 1, 0}, {1, 1, 1, 1, 1, 1}})
        triggers.FindSequence(keys);
    return 0;
}
