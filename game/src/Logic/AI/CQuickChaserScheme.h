#ifndef CQUICKCHASERSCHEME_H
#define CQUICKCHASERSCHEME_H

#include "Logic/AI/CAIScheme.h"
#include "Logic/AI/CShortestPaths.h"

#include <array>
#include <memory>

class CActor;

// "quickchaser": near its target (under 3 tiles) it walks straight at it;
// farther away it follows the direction field towards that player, sized
// for small or big monsters; without a step it moves idly. It owns the four
// fields: towards "player0" and "player1", each for clearance 0.99 and 1.99.
class CQuickChaserScheme : public CAIScheme
{
public:
    enum EField
    {
        fPlayer0Small = 0,
        fPlayer0Big = 1,
        fPlayer1Small = 2,
        fPlayer1Big = 3,
        fieldCount = 4
    };

    // Creates the four fields, each rebuilt at once, their timers spread
    // over one interval so that they rebuild in different frames.
    CQuickChaserScheme();

    void Update(CAIOrders* orders, float secondsElapsed) override;
    std::string GetName() const override { return "CQuickChaserScheme"; }
    void Link(CAISchemeManager* manager) override;

    // The field for that target and size; null for a target that is no
    // player.
    CShortestPaths* GetField(const CActor* target, bool big) const;

    CAIScheme* mNear = nullptr;
    CAIScheme* mFallback = nullptr;
    std::array<std::unique_ptr<CShortestPaths>, fieldCount> mFields;
};

#endif
