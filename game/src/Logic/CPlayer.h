#ifndef CPLAYER_H
#define CPLAYER_H

#include "Logic/Abilities/CAbiCodes.h"
#include "Logic/Abilities/SAbilityRecord.h"
#include "Logic/CActor.h"

#include <array>
#include <string>
#include <vector>

class CAbilityTree;
class CPlayerController;

// A player's actor, steered by its player controller. It knows its own
// abilities (its template's, copied) and the images of its HUD.
class CPlayer : public CActor
{
public:
    static constexpr int kLayer = 45;
    static constexpr size_t kHudImageCount = 19;

    explicit CPlayer(const std::wstring& name);
    ~CPlayer() override;

    CPlayerController* GetController() const;
    // The trees with their codes, one code per tree; the template owns them.
    // The ability-code table is built from them.
    void SetAbilityTrees(const std::vector<std::string>& codes, const std::vector<CAbilityTree*>& trees);
    // The table of the abilities the player's trees export.
    CAbiCodes* GetAbilityCodes() override { return &mAbilityCodes; }
    // Experience for the player. So far it is only counted; levels and
    // skill points come with the players' rules.
    void AddXp(float amount, bool ignorePoints, bool silent);

    // 1 alive.
    int32_t mState = 1;
    float mXp = 0.0f;
    std::vector<SAbilityRecord> mAbilities;
    std::vector<int> mAbilityAnimationSlots;
    std::vector<std::string> mAbilityTreeCodes;
    std::vector<CAbilityTree*> mAbilityTrees;
    CAbiCodes mAbilityCodes{this};
    // circle1, bg, avatar0 .. avatar4, circle2, circle3, hp, mana,
    // mana-flared, xp, fg, fg-flared, seq-q, seq-w, seq-e, seq-r.
    std::array<std::string, kHudImageCount> mHudImages;
};

#endif
