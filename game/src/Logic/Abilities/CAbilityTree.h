#ifndef CABILITYTREE_H
#define CABILITYTREE_H

#include "Logic/Abilities/SAbilityTreeNode.h"
#include "Utils/XmlDocument.h"

#include <string>
#include <vector>

// One ability tree of a player, read from its file: the abilities a player
// can learn from it, what each needs first and where the tree window draws
// it.
class CAbilityTree
{
public:
    // Reads the file into the tree; an unreadable file leaves it empty.
    static void Load(const std::string& file, CAbilityTree* tree);
    static void Parse(xml_node* root, CAbilityTree* tree, const XmlDocument& document);

    std::vector<SAbilityTreeNode> mNodes;
    std::wstring mName;
    std::wstring mBackground = L"data/GUI/skills-bkg.jpg";
    // One more than the highest row of any node.
    int mRowCount = 0;
    std::string mFile;
};

#endif
