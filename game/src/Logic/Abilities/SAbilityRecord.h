#ifndef SABILITYRECORD_H
#define SABILITYRECORD_H

#include "Logic/Abilities/CAbility.h"
#include "resourcemanager/ResourceRef.h"

#include <string>

struct SAbilityTreeNode;

// One ability an actor knows: the shared definition and the actor's state of
// it.
struct SAbilityRecord
{
    int level = 1;
    // Among abilities that share a trigger, only the chosen one stays active.
    int active = 1;
    // Null when the ability's file could not be loaded.
    System::Resource::ResourceRef<CAbility> ability;
    // The ability-tree node it was learnt from, if any.
    SAbilityTreeNode* node = nullptr;
    // The key sequence this actor casts it by, when it is not the ability's
    // own: the ability is shared by every actor that knows it.
    std::string trigger;

    // The key sequence that casts it: the actor's own, else the ability's;
    // empty without an ability.
    const std::string& GetTrigger() const;
};

#endif
