#ifndef SABILITYTREENODE_H
#define SABILITYTREENODE_H

#include "Logic/Abilities/CAbility.h"
#include "resourcemanager/ResourceRef.h"

#include <string>
#include <utility>
#include <vector>

// One ability of an ability tree.
struct SAbilityTreeNode
{
    // The ability's key code within the tree.
    std::string code;
    // The ability's file.
    std::string name;
    // Null when the file could not be loaded.
    System::Resource::ResourceRef<CAbility> ability;
    // How often a player knows it from the start.
    int startLevel = 0;
    // The player level needed to buy it.
    int requiredLevel = 0;
    // Earlier nodes of the tree (index, level) that must be known first.
    std::vector<std::pair<int, int>> requirements;
    // Only one of the player's abilities of one trigger is active at a time.
    bool sharedTrigger = false;
    int animationSlot = -1;
    // Where the tree window draws it; -1 for nowhere.
    int row = -1;
    // Entered in the player's ability-code table.
    bool exported = false;
    std::string exportName;
};

#endif
