#ifndef CDYNAMICREGION_H
#define CDYNAMICREGION_H

#include "Logic/CPhysical.h"
#include "Logic/Effects/CEffectHandle.h"
#include "Logic/conditions/IConditionRegion.h"

#include <memory>
#include <string>

class CCondition;

// The physical of a map region while its map is current: a square that the
// collision sweep touches with players. A contact may switch maps (after the
// sweep, through the map manager), or run the entry effect at the region's
// centre; "region-triggered" conditions ask whether it was entered recently.
// It keeps its own copies of its descriptor's texts and effect, so the
// descriptor may go first; its condition belongs to the descriptor and is
// held through a safe pointer.
class CDynamicRegion : public CPhysical, public IConditionRegion
{
public:
    static constexpr float kTriggerTime = 0.5f;
    static constexpr float kOutlineLifetime = 0.05f;

    // When the outline is drawn. The map's regions show theirs to the
    // designer while the editor edits, and not to a player; "show-region"
    // shows or hides one whatever the state.
    enum class EOutline
    {
        Hidden,
        WhileEditing,
        Shown
    };

    explicit CDynamicRegion(const std::wstring& name);
    ~CDynamicRegion() override;

    // Draws the outline when it is shown and runs the trigger timer down; the
    // region does not move.
    void Update(float secondsElapsed) override;
    bool IsOutlineShown() const;
    // Drops the condition it had (unregistered and reset) and takes this one,
    // registered with the condition manager and reset; null for none.
    void SetCondition(CCondition* condition);
    CCondition* GetCondition() const { return mCondition.Get(); }
    // A player touches the region. Ignored while the condition does not
    // hold; otherwise the region counts as triggered for half a second and
    // either schedules the switch to its next map or runs its entry effect.
    bool OnPlayerContact();
    // While the trigger timer runs and the condition (if any) holds.
    bool IsEnabled() const override;

    std::string mNextMap;
    std::string mNextMapRegion;
    EOutline mOutline = EOutline::Hidden;
    float mTriggerTimer = 0.0f;
    std::unique_ptr<CEffectHandle> mEffectOnEnter;
    // Degrees: the facing of players placed here.
    float mFacingAngle = 0.0f;
    int mDescriptorSerial = -1;
    // Set by the in-world editor while the region is selected.
    bool mHighlighted = false;

private:
    void DropCondition();

    CSafePtrNode<CCondition> mCondition;
};

#endif
