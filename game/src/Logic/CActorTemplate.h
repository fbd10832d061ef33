#ifndef CACTORTEMPLATE_H
#define CACTORTEMPLATE_H

#include "Logic/Abilities/SAbilityRecord.h"
#include "Logic/CPhysicalTemplate.h"
#include "Logic/Stats/CStats.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

class CActor;
struct AnimSet;

namespace System
{
namespace Resource
{
class CSound;
}
} // namespace System

// What monsters, NPCs, lairs and players share: stat ranges, experience,
// animation sets, abilities and sounds, applied to a new actor with one
// random factor, so that a large actor is also a strong one. A map object
// can give an actor a condition ("cond") under which it may act.
class CActorTemplate : public CPhysicalTemplate
{
public:
    CActorTemplate();
    ~CActorTemplate() override;

    const char* GetTypeName() const override { return "CActorTemplate"; }
    // The part every actor file shares (after the common part); each class
    // checks its root "type" itself.
    bool ReadXml(const XmlDocument& document) override;
    // The "default" animation of the default set.
    void SetupPreview(CDisplayable* cursor) override;
    void AddAnimations(CAnimationPictures& pictures) const override;

    std::unique_ptr<PhysicalParams> ReadParams(const XmlDocument& document, xml_node* element,
                                               std::unique_ptr<PhysicalParams> params) override;
    void ApplyParams(CPhysical* physical, const PhysicalParams* params) override;
    void WriteParams(std::ostream& out, const PhysicalParams* params, int depth) override;

    // Gives a new actor this template's values at the factor (0..1).
    virtual void InitActor(CActor* actor, float factor);
    // The stat ranges as the bestiary shows them.
    std::wstring FormatAspectResists() const;

    float mXpMin = 0.0f;
    float mXpMax = 0.0f;
    CStats mMinStats;
    CStats mMaxStats;
    std::vector<std::unique_ptr<AnimSet>> mAnimSets;
    // The first of mAnimSets, or null.
    AnimSet* mDefaultAnimSet = nullptr;
    std::vector<SAbilityRecord> mAbilities;
    std::vector<int> mAbilityAnimSlots;
    int mDefaultAbility = 0;
    std::map<std::string, std::vector<System::Resource::ResourceRef<System::Resource::CSound>>> mSounds;
};

#endif
