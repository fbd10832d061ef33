/*
 * Reads a player's XML file and makes players from it. ReadXml lets the actor template read its
 * part first, then fills the trigger effects, ability trees and HUD image paths. CreatePhysical
 * gives a new player its own copy of the image paths but only plain pointers to the trees and
 * trigger effects. The template keeps owning those, so it must outlive the players that use them.
 */
#include "Logic/CPlayerTemplate.h"

#include "Logic/Abilities/CAbilityTree.h"
#include "Logic/Abilities/CTriggerEffects.h"
#include "Logic/CPhysicalManager.h"
#include "Logic/CPlayer.h"
#include "Logic/PhysicalCategory.h"
#include "Utils/Diagnostics.h"
#include "Utils/Random.h"
#include "input/CPlayerController.h"

// The position of a name here is the index of its path in mHudImages, and the player receives that
// array unchanged. "avatar0" is therefore image 2 in both classes.
const char* const CPlayerTemplate::kHudImageNames[kHudImageCount] = {
    "circle1",   "bg",      "avatar0", "avatar1", "avatar2",     "avatar3", "avatar4",
    "circle2",   "circle3", "hp",      "mana",    "mana-flared", "xp",      "fg",
    "fg-flared", "seq-q",   "seq-w",   "seq-e",   "seq-r"};

CPlayerTemplate::CPlayerTemplate() = default;

CPlayerTemplate::~CPlayerTemplate() = default;

bool CPlayerTemplate::ReadXml(const XmlDocument& document)
{
    CActorTemplate::ReadXml(document);
    // Dropped before the element is looked for, so a file without trigger effects leaves none from
    // an earlier reading.
    mTriggerEffects.reset();
    xml_node* triggerEffects = document.GetChild("trigger-effects");
    const std::string triggerFile = triggerEffects ? document.GetString("", triggerEffects) : std::string();
    if (!triggerFile.empty())
    {
        mTriggerEffects = std::make_unique<CTriggerEffects>();
        mTriggerEffects->Load(triggerFile, mDefaultAnimSet);
    }
    if (!HasType(document, "player"))
        return false;

    mAbilityTrees.clear();
    mAbilityTreeCodes.clear();
    for (xml_node* tree = document.GetChild("ability-tree"); tree; tree = tree->next_sibling("ability-tree"))
    {
        // Tree and code are added together, so one index fits both lists. Each tree has its own
        // allocation, so its address holds when the vector grows.
        mAbilityTrees.push_back(std::make_unique<CAbilityTree>());
        CAbilityTree::Load(document.GetString("", tree), mAbilityTrees.back().get());
        mAbilityTreeCodes.push_back(document.GetString("code", tree));
    }

    mHudImages.fill(std::string());
    xml_node* hud = document.GetChild("hud");
    if (!hud)
    {
        Diagnostics::Write("ERROR: didn't find <hud> in player xml");
        return false;
    }
    for (xml_node* image = hud->first_node(); image; image = image->next_sibling())
    {
        if (image->type() != rapidxml::node_element)
            continue;
        // The length is passed because a rapidxml name need not end in a zero. A name outside the
        // table is ignored, and an image the file leaves out keeps an empty path.
        const std::string name(image->name(), image->name_size());
        for (size_t i = 0; i < kHudImageCount; ++i)
            if (name == kHudImageNames[i])
                mHudImages[i] = document.GetString("path", image);
    }
    return true;
}

CPhysical* CPlayerTemplate::CreatePhysical(const std::wstring& name)
{
    CPlayer* player = CPhysicalManager::GetSingleton()->Create<CPlayer>(name);
    if (!player)
        return nullptr;
    player->mCategory = PHYSICAL_PLAYER;
    InitActor(player, RandomFloat());

    // The player's abilities change as it learns: its lists are its own.
    player->mAbilityPerformer.SetAbilityLists(&player->mAbilities, &player->mAbilityAnimationSlots);
    // Runs only after the performer has been pointed at the player's own lists. An ability and its
    // animation slot share one index.
    for (size_t i = 0; i < mAbilities.size(); ++i)
        player->mAbilityPerformer.AddAbility(mAbilities[i], mAbilityAnimSlots[i]);

    std::vector<CAbilityTree*> trees;
    for (const std::unique_ptr<CAbilityTree>& tree : mAbilityTrees)
        trees.push_back(tree.get());
    player->SetAbilityTrees(mAbilityTreeCodes, trees);
    // A new player starts whole: the health its inborn abilities add is
    // there from the start, as after a load.
    player->mStats.SetHP(player->mStats.mCurrent.Get(aMaxHP));
    player->GetController()->mTriggerEffects = mTriggerEffects.get();
    player->mStats.SetBaseAspect(aLevel, 1.0f);
    player->mHudImages = mHudImages;
    return player;
}
