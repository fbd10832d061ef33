#ifndef SDIALOGNODE_H
#define SDIALOGNODE_H

#include <cstdint>
#include <string>
#include <vector>

// One statement or answer of an NPC's dialogue tree.
struct SDialogNode
{
    // "npc", "player" or "option"; the tree's own start node is "start".
    std::string type;
    // Showing the node raises a statement event with it, when not empty.
    std::wstring uniqueId;
    // Offered only while this quest flag is defined (when not empty).
    std::wstring requiredFlag;
    // Offered only while this quest flag is not defined (when not empty).
    std::wstring forbiddenFlag;
    // The item the node gives ("npc") or takes (other types), or empty.
    std::wstring itemId;
    std::wstring itemName;
    // The text shown, translated.
    std::wstring string;
    std::vector<int32_t> children;
};

#endif
