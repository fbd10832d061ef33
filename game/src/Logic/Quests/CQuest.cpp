/*
 * Loads a quest's node graph from XML and walks it as events arrive. LoadFromXml fills the node
 * table, then removes references to nodes that were not stored. HandleEvent enters the first child
 * of the current node that passes and repeats from there with the same event until no child
 * passes, then tries the global nodes. Testing a node can change the progress its requirements
 * hold, which Reset puts back. Actions may raise further events in the same quest, so the walk
 * must tolerate being re-entered.
 */
#include "Logic/Quests/CQuest.h"

#include "CLocalizator.h"
#include "GUI/CNotepad.h"
#include "Logic/Quests/CQuestEvent.h"
#include "Logic/Quests/CreateQuestEvent.h"
#include "Utils/Diagnostics.h"
#include "Utils/EngineAssert.h"
#include "Utils/StringUtils.h"
#include "Utils/XmlDocument.h"
#include "commands/CCommands.h"

#include <algorithm>

namespace Quests
{
namespace
{
// Only checks that each text is an integer; whether the id names a node cannot be known until the
// whole file is read.
std::vector<int32_t> ReadIds(const XmlDocument& doc, xml_node* parent, const char* name,
                             const std::string& file)
{
    std::vector<int32_t> ids;
    for (xml_node* element = doc.GetChild(name, parent); element; element = element->next_sibling(name))
    {
        int32_t id = 0;
        if (doc.TryGetTextInt(element, id))
            ids.push_back(id);
        else
            Diagnostics::Printf("warning: quest %s: <%s> \"%s\" is no node id, left out\n", file.c_str(),
                                name, doc.GetString("", element).c_str());
    }
    return ids;
}
} // namespace

bool CQuest::LoadFromXml(const std::string& path)
{
    mFile = path;
    XmlDocument doc(path, "root");
    if (!doc.GetRoot() || doc.GetString("type") != "quest")
        return false;

    mStartNode.children = ReadIds(doc, nullptr, "startNode", path);
    mGlobalNodes = ReadIds(doc, nullptr, "globalNode", path);

    for (xml_node* element = doc.GetChild("node"); element; element = element->next_sibling("node"))
    {
        int32_t id = 0;
        // The id becomes an index into the node table, so it is bounded before the resize below:
        // one huge id would otherwise grow the table to match.
        if (!doc.TryGetTextInt(doc.GetChild("id", element), id) || id < 0 || id > kMaxNodeId)
        {
            Diagnostics::Printf(
                "warning: quest %s: a node with the id \"%s\" (0 to %d expected) is left out\n", path.c_str(),
                doc.GetChildText("id", element).c_str(), kMaxNodeId);
            continue;
        }
        SQuestNode node;
        for (xml_node* req = doc.GetChild("req", element); req; req = req->next_sibling("req"))
        {
            const std::string type = doc.GetChildText("type", req);
            std::vector<std::wstring> params;
            for (xml_node* param = doc.GetChild("param", req); param; param = param->next_sibling("param"))
                params.push_back(DecodeToWide(doc.GetString("", param)));
            if (!CreateQuestEvent(type, params, node.requirements))
                Diagnostics::Printf("warning: quest %s: node %d: requirement \"%s\" has no parameter and is "
                                    "never met\n",
                                    path.c_str(), id, type.c_str());
        }
        for (xml_node* action = doc.GetChild("action", element); action;
             action = action->next_sibling("action"))
            node.actions.push_back(DecodeToWide(doc.GetString("", action)));
        CLocalizator* locale = CLocalizator::GetSingleton();
        for (xml_node* note = doc.GetChild("note", element); note; note = note->next_sibling("note"))
            node.notes.push_back(SQuestNote{locale->Translate(doc.GetChildText("page", note)),
                                            locale->Translate(doc.GetChildText("content", note))});
        node.children = ReadIds(doc, element, "child", path);

        const size_t index = static_cast<size_t>(id);
        // Ids may come in any order and leave gaps. Ids 0 and 5 alone make six slots, of which 1
        // to 4 hold empty nodes and stay unmarked in mNamed.
        if (mNodes.size() < index + 1)
        {
            mNodes.resize(index + 1);
            mNamed.resize(index + 1, false);
        }
        // A later node with the same id replaces the earlier one whole.
        mNodes[index] = std::move(node);
        mNamed[index] = true;
    }

    // Done after the last node is stored, because a node may refer to one further down the file.
    DropDanglingIds(mStartNode.children, "startNode");
    DropDanglingIds(mGlobalNodes, "globalNode");
    for (SQuestNode& node : mNodes)
        DropDanglingIds(node.children, "child");
    return true;
}

// Tells a stored node from a gap in the table, which the table's size alone cannot. The start
// node's id is negative and fails here, so no child reference can lead back to it.
bool CQuest::IsNamed(int32_t id) const
{
    return id >= 0 && static_cast<size_t>(id) < mNamed.size() && mNamed[static_cast<size_t>(id)];
}

void CQuest::DropDanglingIds(std::vector<int32_t>& ids, const char* what)
{
    for (int32_t id : ids)
        if (!IsNamed(id))
            Diagnostics::Printf("warning: quest %s: <%s> %d names no node, left out\n", mFile.c_str(), what,
                                id);
    ids.erase(std::remove_if(ids.begin(), ids.end(), [this](int32_t id) { return !IsNamed(id); }), ids.end());
}

// An id in a gap yields the empty node there, not null. Such a node has no requirements and would
// pass TestNode, which is why dangling ids are dropped at load. The pointer refers into the node
// table and must not be kept across a load.
SQuestNode* CQuest::GetNode(int32_t id)
{
    if (id == kStartNode)
        return &mStartNode;
    if (id < 0 || static_cast<size_t>(id) >= mNodes.size())
        return nullptr;
    return &mNodes[static_cast<size_t>(id)];
}

bool CQuest::TestNode(int32_t id, const CQuestEvent* event)
{
    SQuestNode* node = GetNode(id);
    if (!node)
        return false;
    // Stays true for a node without requirements, so such a node passes on every event.
    bool passes = true;
    // Every requirement hears the event, also after one failed: counters
    // count every match.
    for (const std::unique_ptr<SQuestRequirement>& requirement : node->requirements)
    {
        // Offered in a statement of its own, as the short-circuit below would skip it once a
        // requirement had failed.
        requirement->Offer(event);
        passes = passes && requirement->satisfied;
    }
    return passes;
}

void CQuest::EnterNode(int32_t id)
{
    SQuestNode* node = GetNode(id);
    if (!node)
        return;
    // Copies: an action may run further events through this quest.
    const std::vector<std::wstring> actions = node->actions;
    const std::vector<SQuestNote> notes = node->notes;
    // Lines of a data file: they may not quit, write files or leave the
    // working tree.
    CCommands* commands = CCommands::GetSingleton();
    for (const std::wstring& action : actions)
        commands->Execute(action, ECommandTrust::Data);
    GUI::CNotepad* notepad = GUI::CNotepad::GetSingleton();
    for (const SQuestNote& note : notes)
        notepad->AddPage(note.page, note.content);
}

void CQuest::HandleEvent(const CQuestEvent& event)
{
    HV_ASSERT_AT(GetNode(mCurrentNode), "mCurrentNode", __FILE__, __LINE__);
    // Nodes entered by this event: a ring of nodes that all pass would
    // otherwise walk round for ever.
    std::vector<int32_t> entered;
    // If an event satisfies node 1 and its child 2 has no requirements, the first round enters 1,
    // the second enters 2, and the walk ends where no child passes.
    for (;;)
    {
        // Looked up afresh each round, since an action run by EnterNode may have raised an event
        // that moved the quest on.
        SQuestNode* current = GetNode(mCurrentNode);
        if (!current)
            return;
        const std::vector<int32_t> children = current->children;
        bool moved = false;
        for (int32_t child : children)
        {
            if (!TestNode(child, &event))
                continue;
            if (std::find(entered.begin(), entered.end(), child) != entered.end())
            {
                Diagnostics::Printf("warning: quest %s: node %d entered again by the same event, the walk "
                                    "stops there\n",
                                    mFile.c_str(), child);
                // Leaves the whole call, so the global nodes are not offered this event either.
                return;
            }
            entered.push_back(child);
            // Current before its actions run: an event they raise goes on
            // from here, not from the node it has already left.
            mCurrentNode = child;
            EnterNode(child);
            moved = true;
            // Child order is priority: the children after the one entered are not offered the
            // event in this round.
            break;
        }
        if (!moved)
            break;
    }
    // Global nodes are tried wherever the quest stands. Each one that passes is entered, not just
    // the first, and entering it does not itself move mCurrentNode.
    const std::vector<int32_t> globals = mGlobalNodes;
    for (int32_t global : globals)
        if (TestNode(global, &event))
            EnterNode(global);
}

bool CQuest::SetCurrentNode(int32_t id)
{
    // The start node needs its own test because IsNamed rejects its id. Requirements keep the
    // progress they have.
    if (id != kStartNode && !IsNamed(id))
        return false;
    mCurrentNode = id;
    return true;
}

void CQuest::Reset()
{
    mCurrentNode = kStartNode;
    // This reaches the global nodes too, as they sit in the same table; loading gives the start
    // node no requirements.
    for (SQuestNode& node : mNodes)
        for (const std::unique_ptr<SQuestRequirement>& requirement : node.requirements)
            requirement->Reset();
}
} // namespace Quests
