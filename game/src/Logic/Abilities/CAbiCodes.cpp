/*
 * Flattens the exported nodes of a player's ability trees into one list and keeps the player's
 * level beside each. Build makes the entries and ResolveIndices matches them to the player's
 * records; lookups then read only the stored level, so a level that changes in the records shows
 * up here after the next ResolveIndices. Each refresh raises the version.
 */
#include "Logic/Abilities/CAbiCodes.h"

#include "Logic/Abilities/CAbilityTree.h"
#include "Logic/CPlayer.h"
#include "Logic/Effects/CExecutionContext.h"

namespace
{
// Raised before use, so the first table gets 1 and 0 belongs to no table.
uint64_t gNextAbiCodesSerial = 0;

void HashInto(int32_t& hash, const std::string& code)
{
    for (size_t i = 0; i < code.size(); ++i)
    {
        // Characters count as signed bytes.
        const int32_t c = static_cast<signed char>(code[i]);
        // The shift goes through unsigned because the character may be negative. "ab" hashed into
        // 0 gives 97 ^ (98 << 1) = 165, while "ba" gives 160.
        hash ^= static_cast<int32_t>(static_cast<uint32_t>(c) << (i % 4));
    }
}
} // namespace

CAbiCodes::CAbiCodes(CPlayer* player) : mPlayer(player), mSerial(++gNextAbiCodesSerial) {}

void CAbiCodes::Touch()
{
    ++mVersion;
}

int32_t CAbiCodes::Hash(const std::string& treeCode, const std::string& abilityCode)
{
    int32_t hash = 0;
    HashInto(hash, treeCode);
    // The shift starts again at 0 for the second code, so swapped codes collide: "a", "b" and "b",
    // "a" both give 3. Find therefore compares the codes as well.
    HashInto(hash, abilityCode);
    return hash;
}

void CAbiCodes::Build()
{
    mEntries.clear();
    if (mPlayer)
    {
        const std::vector<CAbilityTree*>& trees = mPlayer->mAbilityTrees;
        const std::vector<std::string>& codes = mPlayer->mAbilityTreeCodes;
        // Trees and codes are paired by position; whatever the longer list has beyond the shorter
        // one is left out.
        for (size_t t = 0; t < trees.size() && t < codes.size(); ++t)
        {
            if (!trees[t])
                continue;
            for (const SAbilityTreeNode& node : trees[t]->mNodes)
            {
                if (!node.exported)
                    continue;
                SAbiCode entry;
                entry.hash = Hash(codes[t], node.code);
                entry.ability = node.ability;
                entry.treeCode = codes[t];
                entry.abilityCode = node.code;
                entry.exportName = node.exportName;
                mEntries.push_back(entry);
            }
        }
    }
    // Has to be set before the call below, which returns at once while it is false.
    mBuilt = true;
    ResolveIndices();
}

void CAbiCodes::ResolveIndices()
{
    if (!mBuilt)
        return;
    const std::vector<SAbilityRecord>* records = mPlayer ? &mPlayer->mAbilities : nullptr;
    for (SAbiCode& entry : mEntries)
    {
        if (!records)
            break;
        for (size_t i = 0; i < records->size(); ++i)
        {
            // An ability that could not be loaded is never known.
            if (entry.ability && (*records)[i].ability == entry.ability)
            {
                entry.index = static_cast<int>(i);
                break;
            }
        }
    }
    for (SAbiCode& entry : mEntries)
    {
        // An ability not learnt still has index -1 and gets level 0. The upper bound guards
        // against an index from a time when the list was longer.
        const bool known = records && entry.index >= 0 && entry.index < static_cast<int>(records->size());
        entry.level = known ? (*records)[entry.index].level : 0.0;
    }
    Touch();
}

const SAbiCode* CAbiCodes::Find(const std::string& treeCode, const std::string& abilityCode) const
{
    const int32_t hash = Hash(treeCode, abilityCode);
    for (const SAbiCode& entry : mEntries)
        if (entry.hash == hash && entry.treeCode == treeCode && entry.abilityCode == abilityCode)
            return &entry;
    return nullptr;
}

int CAbiCodes::GetLevel(const std::string& treeCode, const std::string& abilityCode) const
{
    const SAbiCode* entry = Find(treeCode, abilityCode);
    // Truncated towards zero, so a level of 2.9 reads as 2.
    return entry ? static_cast<int>(entry->level) : 0;
}

RefCntPtr<CExecutionContext> CAbiCodes::MakeLevelContext(const std::string& treeCode,
                                                         const std::string& abilityCode, CActor* target)
{
    return CExecutionContext::CreateAtLevel(target, target, this, GetLevel(treeCode, abilityCode));
}
