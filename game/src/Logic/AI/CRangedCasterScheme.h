#ifndef CRANGEDCASTERSCHEME_H
#define CRANGEDCASTERSCHEME_H

#include "Logic/AI/CAIScheme.h"

// "ranged-caster": approaches a player within 7 tiles to 3 tiles, then
// faces it (the controller's ability step casts) for 7 s at a time with a
// one-second idle pause between.
class CRangedCasterScheme : public CAIScheme
{
public:
    void Update(CAIOrders* orders, float secondsElapsed) override;
    std::string GetName() const override { return "CRangedCasterScheme"; }
    void Link(CAISchemeManager* manager) override;

    CAIScheme* mCombat = nullptr;
    CAIScheme* mIdle = nullptr;
    CAIScheme* mApproach = nullptr;
    CAIScheme* mFace = nullptr;
};

#endif
