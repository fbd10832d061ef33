#ifndef CABICODES_H
#define CABICODES_H

#include "Logic/Abilities/CAbility.h"
#include "Utils/Memory/RefCntPtr.h"
#include "resourcemanager/ResourceRef.h"

#include <cstdint>
#include <string>
#include <vector>

class CActor;
class CExecutionContext;
class CPlayer;

// One exported ability of a player's trees.
struct SAbiCode
{
    int32_t hash = 0;
    System::Resource::ResourceRef<CAbility> ability;
    std::string treeCode;
    std::string abilityCode;
    // The player's record of the ability; -1 until it is learnt.
    int index = -1;
    double level = 0.0;
    std::string exportName;
};

// A player's table of the abilities its trees export, by which effects read
// the level the player knows an ability at: named by the code of its tree and
// its own code within the tree.
class CAbiCodes
{
public:
    explicit CAbiCodes(CPlayer* player = nullptr);

    // Fills the table with an entry per exported node of the player's trees
    // (a rebuild replaces it, as when the player's trees are set again), then
    // refreshes the levels.
    void Build();
    // Refreshes the index and level of every entry from the player's
    // abilities (nothing before the table is built).
    void ResolveIndices();
    static int32_t Hash(const std::string& treeCode, const std::string& abilityCode);
    // The first entry of these two codes, or null. The hash only narrows the
    // search: pairs that hash alike are told apart by their codes.
    const SAbiCode* Find(const std::string& treeCode, const std::string& abilityCode) const;
    // The level the ability is known at, truncated; 0 when it is not in the
    // table.
    int GetLevel(const std::string& treeCode, const std::string& abilityCode) const;
    // A context for the target at that level that carries this table.
    RefCntPtr<CExecutionContext> MakeLevelContext(const std::string& treeCode, const std::string& abilityCode,
                                                  CActor* target);

    // Marks the entries as changed, so that whoever copied levels or names
    // from the table copies them again.
    void Touch();
    // Never the same for two tables of the program's life, even when one
    // lives where a freed one lived.
    uint64_t GetSerial() const { return mSerial; }

    int mVersion = 0;
    bool mBuilt = false;
    std::vector<SAbiCode> mEntries;
    CPlayer* mPlayer = nullptr;

private:
    uint64_t mSerial;
};

#endif
