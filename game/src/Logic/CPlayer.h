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

// The result of trying to buy an ability of a tree.
enum EAbilityPurchase
{
    apAvailable = 0,
    apNoSkillPoints = 1,
    apLevelTooLow = 2,
    apMaxLevel = 3,
    apRequirementsMissing = 4,
    apNotBuyable = 5
};

// A player's actor, steered by its player controller. It gathers experience
// and levels up by the role-playing table, learns and buys the abilities of
// its trees, may be immortal, and its death ends the game.
class CPlayer : public CActor
{
public:
    static constexpr int kLayer = 45;
    static constexpr size_t kHudImageCount = 19;
    // The most experience a player holds: what the level table asks past
    // its end. Saves and lines give no more at once either.
    static constexpr float kMaxXp = 1073741824.0f;
    // The most skill or attribute points a player holds, far more than any
    // level table gives.
    static constexpr int kMaxPoints = 1000000;

    explicit CPlayer(const std::wstring& name);
    // After a death the game moves on to "death".
    ~CPlayer() override;

    void Update(float secondsElapsed) override;
    // An immortal player does not die. The first death takes a picture,
    // saves the game and makes every other player immortal.
    void Kill() override;

    CPlayerController* GetController() const;
    // The trees with their codes, one code per tree; the template owns them.
    // Learns every node's start levels, then builds the ability-code table.
    void SetAbilityTrees(const std::vector<std::string>& codes, const std::vector<CAbilityTree*>& trees);
    // The table of the abilities the player's trees export.
    CAbiCodes* GetAbilityCodes() override { return &mAbilityCodes; }

    // Levels up for as long as the experience passes the next level's. The
    // experience stays from 0 to kMaxXp; an amount that is no finite number
    // gives nothing.
    void AddXp(float amount, bool ignorePoints, bool silent);
    // The points stay from 0 to kMaxPoints.
    void AddSkillPoints(int amount);
    // One level more and 5 more maximum HP; the level's points and messages
    // unless the points are ignored; the "level-up" sound unless silent.
    void LevelUp(bool ignorePoints, bool silent);
    // The experience of the next level and of the current one.
    int GetNextLevelXp() const;
    int GetCurrentLevelXp() const;
    // The whole part of the base level, within the int range.
    int GetLevel() const;

    // One level more of the node's ability, or the ability itself; an index
    // outside the trees does nothing.
    void LearnAbility(int tree, int node);
    EAbilityPurchase CheckAbilityPurchase(int node, int tree) const;
    // Spends a skill point and learns the ability when it can be bought.
    EAbilityPurchase BuyAbility(int tree, int node);
    // Of the abilities sharing the node's trigger, only the node's stays
    // active; a node without a shared trigger changes nothing.
    void SetActiveAbility(int tree, int node);
    // -1 when no tree has the code.
    int FindAbilityTree(const std::string& code) const;
    // -1 when the tree has no node of the code, or there is no such tree.
    int FindAbility(int tree, const std::string& code) const;
    // The node's requirements the player does not meet: " (Name [2], ...)",
    // or " ()".
    std::wstring DescribeAbility(int tree, int node) const;

    // 1 alive.
    int32_t mState = 1;
    // -1 while not registered with the player manager.
    int mNumber = -1;
    bool mImmortal = false;
    bool mDied = false;
    float mXp = 0.0f;
    int mAttributePoints = 0;
    int mSkillPoints = 0;
    std::vector<SAbilityRecord> mAbilities;
    std::vector<int> mAbilityAnimationSlots;
    std::vector<std::string> mAbilityTreeCodes;
    std::vector<CAbilityTree*> mAbilityTrees;
    CAbiCodes mAbilityCodes{this};
    // circle1, bg, avatar0 .. avatar4, circle2, circle3, hp, mana,
    // mana-flared, xp, fg, fg-flared, seq-q, seq-w, seq-e, seq-r.
    std::array<std::string, kHudImageCount> mHudImages;

private:
    const SAbilityTreeNode* GetNode(int tree, int node) const;
    // Whether a record learnt from that node of the tree has the level.
    bool HasLearnt(int tree, int node, int level) const;
    // The index of the record learnt from the node; -1 when none.
    int FindRecord(const SAbilityTreeNode* node) const;
};

#endif
