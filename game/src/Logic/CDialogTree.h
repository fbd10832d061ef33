#ifndef CDIALOGTREE_H
#define CDIALOGTREE_H

#include "Logic/SDialogNode.h"

#include <cstdint>
#include <string>
#include <vector>

// An NPC's dialogue: the nodes of its dialogue files in one table. Each file
// numbers its nodes from 0; the tree shifts them past the nodes of the files
// read before it, so the ids of one file refer only to its own nodes.
class CDialogTree
{
public:
    // Highest node id a file may use.
    static constexpr int32_t kMaxNodeId = 100000;

    CDialogTree();

    // Reads every file of the list again, from an empty tree; the number of
    // files.
    size_t Restart();
    // No nodes and no start nodes.
    void Clear();
    // Adds one file's nodes; false (nothing added) for a file that cannot be
    // read or is no dialogue. Ids that are out of range or name no node of
    // the file are left out with a warning naming the file.
    bool LoadFromXml(const std::string& path);
    // Stores the node at the id, growing the table to it; an id out of range
    // changes nothing.
    void SetNode(int32_t id, const SDialogNode& node);

    // The node of that id, or null.
    const SDialogNode* GetNode(int32_t id) const;
    const SDialogNode& GetStartNode() const { return mStartNode; }
    const std::vector<SDialogNode>& GetNodes() const { return mNodes; }

    // The dialogue files, in the order they are read.
    std::vector<std::string> mFiles;

private:
    SDialogNode mStartNode;
    std::vector<SDialogNode> mNodes;
};

#endif
