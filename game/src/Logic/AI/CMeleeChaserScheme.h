#ifndef CMELEECHASERSCHEME_H
#define CMELEECHASERSCHEME_H

#include "Logic/AI/CAIScheme.h"

// "melee-chaser": chases the nearest player by the quick chaser; without
// one it moves idly for a second before it looks again.
class CMeleeChaserScheme : public CAIScheme
{
public:
    void Update(CAIOrders* orders, float secondsElapsed) override;
    std::string GetName() const override { return "CMeleeChaserScheme"; }
    void Attach(CSafePtrNode<CActorAI> ai) override;
    void Detach(CSafePtrNode<CActorAI> ai) override;
    void Link(CAISchemeManager* manager) override;

    CAIScheme* mCombat = nullptr;
    CAIScheme* mIdle = nullptr;
    CAIScheme* mChase = nullptr;
};

#endif
