/*
 * Reads an NPC template from XML and makes NPCs from it, copying the dialogue files that were read
 * into each new NPC's own dialogue tree.
 */
#include "Logic/CNPCTemplate.h"

#include "Logic/CNPC.h"
#include "Logic/CPhysicalManager.h"
#include "Logic/PhysicalCategory.h"
#include "Utils/Random.h"

bool CNPCTemplate::ReadXml(const XmlDocument& document)
{
    // Tested before anything is read, so a document of another type leaves the template unchanged.
    if (!HasType(document, "npc"))
        return false;
    CActorTemplate::ReadXml(document);
    mDialogFiles.clear();
    for (xml_node* dialog = document.GetChild("dialog"); dialog; dialog = dialog->next_sibling("dialog"))
        mDialogFiles.push_back(document.GetString("file", dialog));
    return true;
}

CPhysical* CNPCTemplate::CreatePhysical(const std::wstring& name)
{
    CNPC* npc = CPhysicalManager::GetSingleton()->Create<CNPC>(name);
    if (!npc)
        return nullptr;
    npc->mCategory = PHYSICAL_NPC;
    InitActor(npc, RandomFloat());
    CDialogTree& dialog = npc->mDialogTree;
    dialog.mFiles.insert(dialog.mFiles.end(), mDialogFiles.begin(), mDialogFiles.end());
    // Comes after the insert, so the tree restarts with its files already listed.
    dialog.Restart();
    return npc;
}
