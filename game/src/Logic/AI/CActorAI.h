#ifndef CACTORAI_H
#define CACTORAI_H

#include "Logic/AI/CAIOrders.h"
#include "Logic/CActorController.h"
#include "Utils/Memory/CSafePtrable.h"

#include <SFML/System/Vector2.hpp>

#include <limits>
#include <vector>

class CAIScheme;

// The controller of a monster or an NPC. Every frame its scheme decides,
// the one order the scheme left is carried out (walking with arrival and
// reach, or turning), and one ready ability is tried against each player.
// Everything of one monster's mind lives here: schemes are shared.
class CActorAI : public CActorController, public Memory::CSafePtrable<CActorAI>
{
public:
    explicit CActorAI(CActor* actor);

    // Detaches the old scheme and attaches the new one (which may be null).
    static void SetScheme(CActorAI* ai, CAIScheme* scheme, float parameter);

    void Update(float secondsElapsed) override;
    // Remembers that the actor was struck.
    void OnDamaged(float damage, RefCntPtr<CEffectSource> source) override;
    // Turns the actor towards the order's angle at its turning speed, the
    // shorter way round.
    void TurnTowardsTarget(float secondsElapsed);

    CAIOrders mOrders;
    // Degrees between the facing and the order's angle at the last turning
    // step; 0 within one degree.
    float mAngleToTarget = 0.0f;
    CAIScheme* mScheme = nullptr;
    float mSchemeParameter = 0.0f;
    // Indexes of the abilities ready now, refilled for each player.
    std::vector<int> mReadyAbilities;
    // Set for NPCs: the AI carries out no order and uses no ability.
    int mHold = 0;

    static constexpr float kUnlimitedSight = std::numeric_limits<float>::infinity();
    // Tiles within which the actor sees a player, as its template gives
    // them; a monster whose template gives no sight sees every player on
    // the map.
    float mSightRadius = kUnlimitedSight;
    // A boss in its fight sees every player wherever they stand; its own
    // sight is back once the fight ends.
    bool mInBossFight = false;
    // Tiles within which the actor sees a player now.
    float GetSight() const { return mInBossFight ? kUnlimitedSight : mSightRadius; }
    // A monster that does not see every player keeps to its place while it
    // sees none, so that it waits where the map put it.
    bool KeepsToItsPlace() const { return GetSight() < kUnlimitedSight; }
    // Whether the actor was struck: a boss struck from outside its fight's
    // radius fights as one that a player came near. The mark ends with its
    // fight, or when it stands at its post while another boss's fight runs.
    bool mStruck = false;
    // Where the actor stood when its mind first ran.
    sf::Vector2f mHome;
    bool mHomeKnown = false;
    // Whether the actor stands at its post, within its own radius of its
    // home; one whose mind has not run yet stands where the map put it.
    bool IsAtPost() const;

private:
    void CarryOutOrder(float secondsElapsed);
    void UseAbilities();
};

#endif
