#ifndef CRPGCALC_H
#define CRPGCALC_H

#include "Logic/Stats/CAspectBatch.h"
#include "Logic/Stats/SLevelInfo.h"
#include "Utils/CSingleton.h"

#include <string>
#include <vector>

// The role-playing rules: the experience table and the two formulas every
// effect and every blow goes through, the aspect-scaled value and the damage
// left after resistance. Its constants and levels come from "data/rpg.xml".
class CRPGCalc : public CSingleton<CRPGCalc>
{
    friend class CSingleton<CRPGCalc>;

public:
    // Replaces the table and the constants with those of the file. A missing
    // or non-positive normalisation factor becomes 1 (with a warning) so that
    // no formula divides by zero; a level reference of -1 makes the level
    // count for nothing (with a warning).
    void Load(const std::string& fileName);

    // Level 1 is {0, 0, 0}; level 0 and levels past the table give a record
    // whose experience is never reached.
    const SLevelInfo& GetLevelInfo(int level) const;
    // The value scaled by the aspects named in the modifier mask (see
    // ParseAspectModifiers); mask 0 leaves it unchanged.
    float CalculateModifiedValue(const CAspectBatch& aspects, float value, int modifiers) const;
    // Halved for every normalisation factor of the matching resistance;
    // vorpal damage is never lessened.
    float CalculateResistedDamage(const CAspectBatch& aspects, float value, int damageType) const;

    float GetLevelReferenceValue() const { return mLevelReferenceValue; }
    float GetNormalisationFactor() const { return mNormalisationFactor; }
    // The number of levels, the implicit level 1 included.
    size_t GetLevelCount() const { return mLevels.size(); }

private:
    CRPGCalc();
    ~CRPGCalc() override;

    float mLevelReferenceValue = 0.0f;
    float mNormalisationFactor = 1.0f;
    // Reached by nobody: it stops every level-up loop.
    SLevelInfo mPastTheTable{1 << 30, 0, 0};
    // Entry 0 is level 1.
    std::vector<SLevelInfo> mLevels;
};

#endif
