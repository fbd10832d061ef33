/*
 * Builds one dialogue graph from the listed XML files and hands out its nodes by number. Each load
 * shifts the file's ids and links by the size of the node table so far, which keeps files from
 * overwriting each other. Links are checked against the ids accepted from the same file, so a file
 * cannot point into another. The start links of all files gather in one start node kept outside
 * the table.
 */
#include "Logic/CDialogTree.h"

#include "CLocalizator.h"
#include "Utils/Diagnostics.h"
#include "Utils/StringUtils.h"
#include "Utils/XmlDocument.h"

#include <algorithm>
#include <set>

namespace
{
// The ids of the named elements below `parent` that name a node of the file,
// shifted by the offset; the others are reported and left out.
std::vector<int32_t> ReadLinks(const XmlDocument& doc, xml_node* parent, const char* name,
                               const std::set<int32_t>& fileIds, int32_t offset)
{
    std::vector<int32_t> ids;
    for (xml_node* element = doc.GetChild(name, parent); element; element = element->next_sibling(name))
    {
        int32_t id = 0;
        if (doc.TryGetTextInt(element, id) && fileIds.count(id))
            ids.push_back(id + offset);
        else
            Diagnostics::Printf("warning: dialogue %s: <%s> \"%s\" names no node of the file, left out\n",
                                doc.GetFileName().c_str(), name, doc.GetString("", element).c_str());
    }
    return ids;
}
} // namespace

CDialogTree::CDialogTree()
{
    // Set once here, as Clear empties only the children and leaves the type.
    mStartNode.type = "start";
}

size_t CDialogTree::Restart()
{
    Clear();
    // A copy: the list is not to change while it is read, whatever a reader
    // does.
    const std::vector<std::string> files = mFiles;
    for (const std::string& file : files)
        LoadFromXml(file);
    // Counts the files listed, including those LoadFromXml turned down.
    return files.size();
}

void CDialogTree::Clear()
{
    mNodes.clear();
    mStartNode.children.clear();
}

bool CDialogTree::LoadFromXml(const std::string& path)
{
    XmlDocument doc(path, "root");
    if (!doc.GetRoot() || doc.GetString("type") != "dialog")
        return false;
    // Taken before SetNode grows the table: after a first file with ids 0 and 4 the size is 5, so
    // the next file's id 2 lands at 7.
    const int32_t offset = static_cast<int32_t>(mNodes.size());

    // The file's own ids first, so links can be checked against them.
    std::vector<std::pair<xml_node*, int32_t>> nodes;
    std::set<int32_t> fileIds;
    for (xml_node* element = doc.GetChild("node"); element; element = element->next_sibling("node"))
    {
        int32_t id = 0;
        // Comparing with kMaxNodeId - offset bounds the shifted id without an addition that could
        // overflow.
        if (!doc.TryGetTextInt(doc.GetChild("id", element), id) || id < 0 || id > kMaxNodeId ||
            id > kMaxNodeId - offset)
        {
            Diagnostics::Printf(
                "warning: dialogue %s: a node with the id \"%s\" (0 to %d expected) is left out\n",
                path.c_str(), doc.GetChildText("id", element).c_str(), kMaxNodeId);
            continue;
        }
        nodes.emplace_back(element, id);
        fileIds.insert(id);
    }

    std::vector<int32_t> starts = ReadLinks(doc, nullptr, "startNode", fileIds, offset);
    mStartNode.children.insert(mStartNode.children.end(), starts.begin(), starts.end());

    CLocalizator* locale = CLocalizator::GetSingleton();
    for (const auto& [element, id] : nodes)
    {
        SDialogNode node;
        node.type = doc.GetChildText("type", element);
        node.uniqueId = DecodeToWide(doc.GetChildText("uniqueId", element));
        node.requiredFlag = DecodeToWide(doc.GetChildText("requiredFlag", element));
        node.forbiddenFlag = DecodeToWide(doc.GetChildText("forbiddenFlag", element));
        node.itemId = DecodeToWide(doc.GetChildText("itemId", element));
        // Shown in the equipment, unlike the ids and flags beside it.
        node.itemName = DecodeUtf8Text(doc.GetChildText("itemName", element));
        node.string = locale->Translate(doc.GetChildText("string", element));
        node.children = ReadLinks(doc, element, "child", fileIds, offset);
        // When an id occurs twice in a file, the later node replaces the earlier.
        SetNode(id + offset, node);
    }
    return true;
}

void CDialogTree::SetNode(int32_t id, const SDialogNode& node)
{
    if (id < 0)
        return;
    const size_t index = static_cast<size_t>(id);
    // Only ever grows, so ids may come in any order; skipped ones hold default nodes, which
    // GetNode returns like loaded ones.
    if (mNodes.size() < index + 1)
        mNodes.resize(index + 1);
    mNodes[index] = node;
}

const SDialogNode* CDialogTree::GetNode(int32_t id) const
{
    if (id < 0 || static_cast<size_t>(id) >= mNodes.size())
        return nullptr;
    // Points into the table, so it must not be kept across a Clear or another load.
    return &mNodes[static_cast<size_t>(id)];
}
