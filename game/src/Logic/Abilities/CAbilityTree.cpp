/*
 * Reads an ability tree from an XML file into a list of nodes. Load opens the file and hands its
 * root to Parse, which makes two passes: the first builds the nodes in file order and turns
 * requirements into indices, the second counts the rows and fetches the abilities by name. Nodes
 * are appended to those the tree already has.
 */
#include "Logic/Abilities/CAbilityTree.h"

#include "CLocalizator.h"
#include "Rendering/animations/AnimSet.h"
#include "Utils/Diagnostics.h"
#include "Utils/StringUtils.h"
#include "resourcemanager/CResourceManager.h"

#include <algorithm>

namespace
{

// The default covers a missing child, and is also passed on to the reading of one that is there.
int ChildInt(const XmlDocument& document, xml_node* parent, const char* name, int defaultValue)
{
    xml_node* child = document.GetChild(name, parent);
    return child ? document.GetInt("", child, defaultValue) : defaultValue;
}

} // namespace

void CAbilityTree::Load(const std::string& file, CAbilityTree* tree)
{
    if (!tree)
        return;
    tree->mFile = file;
    XmlDocument document(file, "root");
    // Without a root the tree keeps its file name and gains nothing else.
    if (document.GetRoot())
        Parse(document.GetRoot(), tree, document);
}

void CAbilityTree::Parse(xml_node* root, CAbilityTree* tree, const XmlDocument& document)
{
    if (!root || !tree)
        return;
    if (xml_node* name = document.GetChild("name", root))
        tree->mName = CLocalizator::GetSingleton()->Translate(document.GetString("", name));
    if (xml_node* background = document.GetChild("background", root))
        tree->mBackground = StringToWString(document.GetString("", background));

    for (xml_node* element = root->first_node("ability"); element; element = element->next_sibling("ability"))
    {
        SAbilityTreeNode node;
        node.code = document.GetString("code", element);
        node.name = document.GetChildText("name", element);
        node.requiredLevel = ChildInt(document, element, "req-level", 0);
        for (xml_node* req = element->first_node("req"); req; req = req->next_sibling("req"))
        {
            const std::string code = document.GetString("ability", req);
            // The node being read is not in the list yet, so a requirement can only name an
            // ability that stands earlier in the file. One naming itself or a later ability is
            // dropped with a warning, while the node stays.
            const auto known =
                std::find_if(tree->mNodes.begin(), tree->mNodes.end(),
                             [&](const SAbilityTreeNode& earlier) { return earlier.code == code; });
            if (known == tree->mNodes.end())
            {
                Diagnostics::Printf("WARNING: invalid req: \"%s\" at %s, abi %s, omitting..\n", code.c_str(),
                                    document.GetFileName().c_str(), node.name.c_str());
                continue;
            }
            // Stored as a position in mNodes, so reordering or removing nodes later would make
            // requirements point at the wrong ones.
            node.requirements.emplace_back(static_cast<int>(known - tree->mNodes.begin()),
                                           document.GetInt("level", req, 1));
        }
        node.sharedTrigger = document.GetChild("shared-trigger", element) != nullptr;
        if (xml_node* anim = document.GetChild("anim", element))
            node.animationSlot = AnimSlotIndex(document.GetString("", anim));
        if (xml_node* exported = document.GetChild("export", element))
        {
            node.exported = true;
            node.exportName = document.GetChildText("name", exported);
        }
        node.startLevel = ChildInt(document, element, "start-level", 0);
        node.row = ChildInt(document, element, "row", -1);
        tree->mNodes.push_back(node);
    }

    for (SAbilityTreeNode& node : tree->mNodes)
    {
        // A node without a row has -1 and adds nothing: rows 0, 2 and -1 give 1, 3 and 0, hence 3
        // rows.
        tree->mRowCount = std::max(tree->mRowCount, node.row + 1);
        // A node without a name keeps a null ability, which users of the tree must expect.
        node.ability = node.name.empty()
                           ? nullptr
                           : System::Resource::CResourceManager::GetSingleton()->GetAbility(node.name);
    }
}
