#ifndef CQUEST_H
#define CQUEST_H

#include "Logic/Quests/SQuestNode.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Quests
{
class CQuestEvent;

// One quest: a graph of nodes read from a quest file. Each event is offered
// to the children of the current node; the quest moves along the first one
// whose requirements all hold, running its actions and writing its notes.
class CQuest
{
public:
    // Highest node id a file may use: the node table grows to it.
    static constexpr int32_t kMaxNodeId = 100000;
    // The id of the start node, which no file names.
    static constexpr int32_t kStartNode = -1;

    CQuest() = default;
    virtual ~CQuest() = default;
    CQuest(const CQuest&) = delete;
    CQuest& operator=(const CQuest&) = delete;

    // Reads a quest file; a file that cannot be read or is no quest leaves
    // the quest empty (false). Ids that name no node are left out with a
    // warning naming the file.
    bool LoadFromXml(const std::string& path);

    // The event is only borrowed.
    virtual void HandleEvent(const CQuestEvent& event);
    // Whether every requirement of the node holds, each offered the event.
    bool TestNode(int32_t id, const CQuestEvent* event);
    // Runs the node's actions and writes its notes.
    void EnterNode(int32_t id);

    // Back to the start node with every counter as the file gave it.
    virtual void Reset();

    int32_t GetCurrentNode() const { return mCurrentNode; }
    // Makes the node current without entering it (no actions run, no notes
    // are written): a saved game's quest goes on from where it stood. False,
    // changing nothing, for an id that names no node of the file; the start
    // node's id goes back to the start.
    bool SetCurrentNode(int32_t id);
    // Whether a node element of the file was stored at the id.
    bool IsNamed(int32_t id) const;
    // The node of that id (kStartNode for the start node); null for an id
    // that names none.
    SQuestNode* GetNode(int32_t id);
    const std::vector<SQuestNode>& GetNodes() const { return mNodes; }
    const std::vector<int32_t>& GetGlobalNodes() const { return mGlobalNodes; }
    const SQuestNode& GetStartNode() const { return mStartNode; }
    const std::string& GetFile() const { return mFile; }

private:
    // Keeps the ids that name stored nodes; warns about the others.
    void DropDanglingIds(std::vector<int32_t>& ids, const char* what);

    std::vector<SQuestNode> mNodes;
    std::vector<bool> mNamed;
    std::vector<int32_t> mGlobalNodes;
    SQuestNode mStartNode;
    int32_t mCurrentNode = kStartNode;
    std::string mFile;
};
} // namespace Quests

#endif
