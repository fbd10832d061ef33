/*
 * Runs a player character: its update through a controller, its death, its levels and its learnt
 * abilities. AddXp calls LevelUp as long as the experience allows, and that hands out the points
 * which BuyAbility spends. An ability is addressed by tree and node index; GetNode turns these
 * into a node, whose address then identifies the record in mAbilities. The trees must therefore be
 * set before anything is learnt. A death is saved in Kill, but the logic changes state only when
 * the dead player is destroyed.
 */
#include "Logic/CPlayer.h"

#include "CGameOptions.h"
#include "CLocalizator.h"
#include "GUI/CMessageSystem.h"
#include "Logic/Abilities/CAbility.h"
#include "Logic/Abilities/CAbilityTree.h"
#include "Logic/CLogic.h"
#include "Logic/CPlayerManager.h"
#include "Logic/Stats/CRPGCalc.h"
#include "Utils/Diagnostics.h"
#include "Utils/EngineAssert.h"
#include "Utils/NumberLimits.h"
#include "Utils/StringUtils.h"
#include "Utils/WideFormat.h"
#include "commands/CCommands.h"
#include "input/CPlayerController.h"

#include <algorithm>
#include <cmath>
#include <memory>

namespace
{
// What an immortal player regains a second, of HP and of mana.
constexpr float kImmortalRegeneration = 20.0f;
constexpr float kMaxHpPerLevel = 5.0f;
} // namespace

CPlayer::CPlayer(const std::wstring& name) : CActor(name)
{
    Diagnostics::Printf("CPlayer::CPlayer(%s)\n", WStringToUtf8(name).c_str());
    mController = std::make_unique<CPlayerController>(this);
    SetLayer(kLayer);
}

CPlayer::~CPlayer()
{
    Diagnostics::Printf("CPlayer::~CPlayer(%s)\n", WStringToUtf8(mName).c_str());
    // At shutdown the services may be gone before the registry's players.
    if (CPlayerManager* players = CPlayerManager::GetSingletonIfExists())
        players->UnregisterPlayer(mNumber);
    // mDied is set in Kill, so deleting a living player, as on a map unload, does not bring up the
    // death state.
    if (mDied)
        if (CLogic* logic = CLogic::GetSingletonIfExists())
            logic->SetState(L"death", L"a player's death");
}

CPlayerController* CPlayer::GetController() const
{
    // The cast is unchecked and relies on the constructor having put a CPlayerController there.
    return static_cast<CPlayerController*>(mController.get());
}

void CPlayer::Update(float secondsElapsed)
{
    if (mAbilityPerformer.mAbilitiesChanged)
    {
        // Cleared before the check, so a change flagged during it is kept for the next update.
        mAbilityPerformer.mAbilitiesChanged = false;
        GetController()->CheckSequences(mAbilities);
    }
    GetController()->Update(secondsElapsed);
    CActor::Update(secondsElapsed);
    if (mImmortal)
    {
        // Scaled by time: a step of 0.5 seconds adds 10 mana and 10 HP.
        mStats.AddMana(kImmortalRegeneration * secondsElapsed);
        mStats.SetHP(mStats.mHP + kImmortalRegeneration * secondsElapsed);
    }
}

void CPlayer::Kill()
{
    // A repeated call during or after the dying must not run the capture and the save again.
    if (mImmortal || mMotionState == msDying || mDead)
        return;
    CActor::Kill();
    mDied = true;
    CCommands::GetSingleton()->Execute(L"capture-screen", ECommandTrust::Full);
    // Without a user folder there is nowhere to keep it ("/game.save"
    // would land in the file system's root).
    std::string file = CGameOptions::GetSingleton()->GetUserFolder();
    if (!file.empty())
    {
        file += "/game.save";
        CLogic::GetSingleton()->SaveGame(file, true, false);
    }
    // Nobody else dies, nor changes the saved game, after the first death.
    for (CPlayer* player : CPlayerManager::GetSingleton()->GetPlayers())
        player->mImmortal = true;
}

void CPlayer::SetAbilityTrees(const std::vector<std::string>& codes, const std::vector<CAbilityTree*>& trees)
{
    // The trees can be set only once: records point at their nodes, and setting them again would
    // add the start levels a second time.
    HV_ASSERT(mAbilityTrees.empty() && mAbilityTreeCodes.empty());
    HV_ASSERT(codes.size() == trees.size());
    mAbilityTreeCodes = codes;
    mAbilityTrees = trees;
    for (size_t tree = 0; tree < mAbilityTrees.size(); ++tree)
    {
        // A null tree keeps its place, so the indices still agree with mAbilityTreeCodes.
        if (!mAbilityTrees[tree])
            continue;
        // A startLevel of 3 calls LearnAbility three times: the first adds the record, the other
        // two raise its level.
        for (size_t node = 0; node < mAbilityTrees[tree]->mNodes.size(); ++node)
            for (int i = 0; i < mAbilityTrees[tree]->mNodes[node].startLevel; ++i)
                LearnAbility(static_cast<int>(tree), static_cast<int>(node));
    }
    mAbilityCodes.Build();
}

int CPlayer::GetLevel() const
{
    // Takes the base value, which LevelUp raises, and not the current one.
    return TruncateToInt(mStats.mBase.Get(aLevel));
}

void CPlayer::AddSkillPoints(int amount)
{
    // A negative amount takes points away, but not below zero.
    mSkillPoints = AddClamped(mSkillPoints, amount, 0, kMaxPoints);
}

void CPlayer::AddXp(float amount, bool ignorePoints, bool silent)
{
    // A NaN would pass through the clamp and stay in mXp for good.
    if (!std::isfinite(amount))
        return;
    // A negative amount can lower the experience to 0 but takes no level back, as the loop below
    // only goes up.
    mXp = std::clamp(mXp + amount, 0.0f, kMaxXp);
    CRPGCalc* rpg = CRPGCalc::GetSingleton();
    // One gain may bring several levels. If levels 2, 3 and 4 require 100, 250 and 500, a level 1
    // player reaching 300 rises twice and stops at level 3.
    for (;;)
    {
        const int next = GetLevel() + 1;
        // Past the table there is nothing more to reach, whatever the
        // experience: a float level stops growing long before the int runs out.
        if (next <= 0 || static_cast<size_t>(next) > rpg->GetLevelCount())
            return;
        // The comparison is strict: with 100 required, exactly 100 is not yet enough.
        if (!(static_cast<float>(rpg->GetLevelInfo(next).reqXp) < mXp))
            return;
        LevelUp(ignorePoints, silent);
    }
}

void CPlayer::LevelUp(bool ignorePoints, bool silent)
{
    // AddXp's loop ends only because this raises what GetLevel returns.
    mStats.SetBaseAspect(aLevel, mStats.mBase.Get(aLevel) + 1.0f);
    mStats.SetBaseAspect(aMaxHP, mStats.mBase.Get(aMaxHP) + kMaxHpPerLevel);
    // HP is not refilled by a new level, only cut back if it exceeds the current maximum.
    if (mStats.mHP > mStats.mCurrent.Get(aMaxHP))
        mStats.SetHP(mStats.mCurrent.Get(aMaxHP));
    // Leaves out both messages along with the points.
    if (!ignorePoints)
    {
        // Read after the increase, so the message and the points below belong to the level just
        // reached.
        const int level = GetLevel();
        CLocalizator* locale = CLocalizator::GetSingleton();
        CMessageSystem* messages = CMessageSystem::GetSingleton();
        messages->AddMessage(FillIntegerPlaceholder(locale->GetText("MSG_LEVEL_UP"), level));
        // The call to spend the point goes once no point is left to spend.
        messages->AddMessage(locale->GetText("MSG_SKILLPOINT_GET"),
                             [self = CSafePtrNode<CActor>(this)]
                             {
                                 // The message may outlive the player, hence the safe pointer;
                                 // null counts as no point left.
                                 const auto* player = static_cast<const CPlayer*>(self.Get());
                                 return player && player->mSkillPoints > 0;
                             });
        const SLevelInfo& info = CRPGCalc::GetSingleton()->GetLevelInfo(level);
        mAttributePoints = AddClamped(mAttributePoints, info.attrPoints, 0, kMaxPoints);
        AddSkillPoints(info.skillPoints);
    }
    if (!silent)
        PlaySound("level-up");
}

int CPlayer::GetNextLevelXp() const
{
    return CRPGCalc::GetSingleton()->GetLevelInfo(GetLevel() + 1).reqXp;
}

int CPlayer::GetCurrentLevelXp() const
{
    return CRPGCalc::GetSingleton()->GetLevelInfo(GetLevel()).reqXp;
}

// Null for an index out of range or a null tree. The result points into the tree's own vector, so
// that vector must not be resized while records hold its nodes.
const SAbilityTreeNode* CPlayer::GetNode(int tree, int node) const
{
    if (tree < 0 || node < 0 || static_cast<size_t>(tree) >= mAbilityTrees.size() || !mAbilityTrees[tree])
        return nullptr;
    const std::vector<SAbilityTreeNode>& nodes = mAbilityTrees[static_cast<size_t>(tree)]->mNodes;
    if (static_cast<size_t>(node) >= nodes.size())
        return nullptr;
    return &nodes[static_cast<size_t>(node)];
}

int CPlayer::FindRecord(const SAbilityTreeNode* node) const
{
    // Nodes are compared by address, so two nodes with the same ability have separate records.
    for (size_t i = 0; i < mAbilities.size(); ++i)
        if (mAbilities[i].node == node)
            return static_cast<int>(i);
    return -1;
}

bool CPlayer::HasLearnt(int tree, int node, int level) const
{
    const SAbilityTreeNode* required = GetNode(tree, node);
    if (!required)
        return false;
    const int record = FindRecord(required);
    // Without a record the answer is false even for level 0.
    return record >= 0 && mAbilities[static_cast<size_t>(record)].level >= level;
}

// Checks neither cost, requirements nor maximum level; CheckAbilityPurchase does that for
// BuyAbility, while start levels skip it.
void CPlayer::LearnAbility(int tree, int node)
{
    const SAbilityTreeNode* treeNode = GetNode(tree, node);
    if (!treeNode)
        return;
    const int record = FindRecord(treeNode);
    if (record >= 0)
    {
        mAbilityPerformer.IncreaseAbilityLevel(record);
        mAbilityCodes.ResolveIndices();
        return;
    }
    SAbilityRecord learnt;
    learnt.ability = treeNode->ability;
    learnt.node = const_cast<SAbilityTreeNode*>(treeNode);
    mAbilityPerformer.AddAbility(learnt, treeNode->animationSlot);
    mAbilityCodes.ResolveIndices();
    // A newly learnt ability takes over a shared trigger at once; raising the level of a known
    // one, above, leaves the choice alone.
    SetActiveAbility(tree, node);
    mAbilityCodes.ResolveIndices();
}

// Takes the node before the tree, the reverse of the other methods here; both are int, so the
// compiler does not notice a swap. The first check that fails decides the reason returned.
EAbilityPurchase CPlayer::CheckAbilityPurchase(int node, int tree) const
{
    const SAbilityTreeNode* treeNode = GetNode(tree, node);
    if (!treeNode)
        return apRequirementsMissing;
    if (const CAbility* ability = treeNode->ability.Get())
    {
        // Matched by ability, not by node, so a level gained through another node counts too. A
        // negative mMaxLevel means no limit.
        for (const SAbilityRecord& record : mAbilities)
            if (record.ability == ability && ability->mMaxLevel >= 0 && record.level >= ability->mMaxLevel)
                return apMaxLevel;
        if (!ability->mBuyable)
            return apNotBuyable;
    }
    if (mSkillPoints <= 0)
        return apNoSkillPoints;
    if (GetLevel() < treeNode->requiredLevel)
        return apLevelTooLow;
    // Each pair is a node index in this same tree and the level needed there.
    for (const std::pair<int, int>& requirement : treeNode->requirements)
        if (!HasLearnt(tree, requirement.first, requirement.second))
            return apRequirementsMissing;
    return apAvailable;
}

EAbilityPurchase CPlayer::BuyAbility(int tree, int node)
{
    const EAbilityPurchase status = CheckAbilityPurchase(node, tree);
    if (status == apAvailable)
    {
        // Each level costs one point, whichever node it is. The status returned is from before the
        // purchase, so apAvailable means it was bought.
        --mSkillPoints;
        LearnAbility(tree, node);
    }
    return status;
}

void CPlayer::SetActiveAbility(int tree, int node)
{
    const SAbilityTreeNode* treeNode = GetNode(tree, node);
    if (!treeNode || !treeNode->sharedTrigger || !treeNode->ability)
        return;
    const std::string& trigger = treeNode->ability->mTrigger;
    // Among the records with this trigger only the chosen node's stays active; other triggers are
    // untouched. If the node has not been learnt, the whole group ends up inactive.
    for (SAbilityRecord& record : mAbilities)
        if (record.ability && record.GetTrigger() == trigger)
            record.active = record.node == treeNode ? 1 : 0;
    GetController()->CheckSequences(mAbilities);
}

int CPlayer::FindAbilityTree(const std::string& code) const
{
    // The first match wins, and its index also serves for mAbilityTrees, where the tree itself may
    // be null.
    for (size_t i = 0; i < mAbilityTreeCodes.size(); ++i)
        if (mAbilityTreeCodes[i] == code)
            return static_cast<int>(i);
    return -1;
}

int CPlayer::FindAbility(int tree, const std::string& code) const
{
    if (tree < 0 || static_cast<size_t>(tree) >= mAbilityTrees.size() || !mAbilityTrees[tree])
        return -1;
    const std::vector<SAbilityTreeNode>& nodes = mAbilityTrees[static_cast<size_t>(tree)]->mNodes;
    for (size_t i = 0; i < nodes.size(); ++i)
        if (nodes[i].code == code)
            return static_cast<int>(i);
    return -1;
}

// Lists only the requirements still missing, such as " (Fire [2], Ice [1])"; with none missing, or
// no such node, the result is " ()".
std::wstring CPlayer::DescribeAbility(int tree, int node) const
{
    std::wstring text = L" (";
    if (const SAbilityTreeNode* treeNode = GetNode(tree, node))
    {
        bool first = true;
        for (const std::pair<int, int>& requirement : treeNode->requirements)
        {
            if (HasLearnt(tree, requirement.first, requirement.second))
                continue;
            const SAbilityTreeNode* required = GetNode(tree, requirement.first);
            if (!first)
                text += L", ";
            first = false;
            // A requirement without an ability still shows its level, just without a name.
            if (required && required->ability)
                text += required->ability->mDisplayName;
            text += L" [";
            text += std::to_wstring(requirement.second);
            text += L"]";
        }
    }
    text += L")";
    return text;
}
