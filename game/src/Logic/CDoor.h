#ifndef CDOOR_H
#define CDOOR_H

#include "Logic/CPhysical.h"
#include "Logic/Effects/CEffectHandle.h"
#include "Logic/conditions/CCondition.h"

#include <array>
#include <memory>

class CCondition;
struct SAnimation;

// A door that opens while its condition holds and shows an animation per
// state. It runs its opening effect each time it opens (not when it starts
// open).
class CDoor : public CPhysical
{
public:
    enum EState
    {
        Opening = 0,
        Open = 1,
        Closing = 2,
        Closed = 3
    };

    static constexpr int kLayer = 68;

    explicit CDoor(const std::wstring& name);

    void Update(float secondsElapsed) override;
    // Shows the animation of the current state, when it has one. Its
    // template calls it once the animations are in place, so that a door is
    // seen even where it is never updated (the editor's frozen world).
    void ShowStateAnimation();
    // Takes at once the state its condition gives, shown, without running
    // the opening effect: a door of a loaded game that was open starts open.
    void Settle();

    int32_t mState = Closed;
    // The state whose animation is shown.
    int32_t mShownState = Open;
    bool mConditionDriven = true;
    // Owned by the map object.
    // Owned by the map object's parameters, which the editor may drop first.
    CSafePtrNode<CCondition> mCondition;
    // Its own handle of the opening effect: the map object's parameters,
    // which loaded it, may be dropped by the editor first; the compiled
    // effect stays with the effect manager.
    std::unique_ptr<CEffectHandle> mOnOpen;
    // Indexed by state.
    std::array<const SAnimation*, 4> mAnimations{};
    bool mRefreshAnimation = true;
};

#endif
