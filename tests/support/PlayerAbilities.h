#ifndef PLAYERABILITIES_H
#define PLAYERABILITIES_H

#include "Logic/Abilities/CAbilityTree.h"
#include "Logic/CPlayer.h"

#include <string>

// The index in the player's ability list of the ability learnt from that
// node (the tree's code, the node's code), as the ability performer takes
// it; -1 when the player has not learnt it.
inline int AbilityRecordOf(const CPlayer& player, const std::string& tree, const std::string& code)
{
    const int treeIndex = player.FindAbilityTree(tree);
    const int node = treeIndex >= 0 ? player.FindAbility(treeIndex, code) : -1;
    if (node < 0)
        return -1;
    const SAbilityTreeNode* wanted = &player.mAbilityTrees[static_cast<size_t>(treeIndex)]->mNodes[node];
    for (size_t i = 0; i < player.mAbilities.size(); ++i)
        if (player.mAbilities[i].node == wanted)
            return static_cast<int>(i);
    return -1;
}

#endif
