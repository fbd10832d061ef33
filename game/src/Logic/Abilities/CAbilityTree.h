#ifndef CABILITYTREE_H
#define CABILITYTREE_H

#include <string>

// One ability tree of a player, read from its file. So far the tree
// remembers its file; its nodes are still to come.
class CAbilityTree
{
public:
    void Load(const std::string& file) { mFile = file; }

    std::string mFile;
};

#endif
