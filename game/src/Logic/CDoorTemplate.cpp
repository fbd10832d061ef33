/*
 * Turns a door description into doors. ReadXml resolves the animations, CreatePhysical copies
 * their pointers into each new door's table, and ApplyParams gives a door the condition and
 * opening effect of its map object. ReadParams and WriteParams carry those parameters from and to
 * XML, with the effect kept under one key that reading, applying and writing share.
 */
#include "Logic/CDoorTemplate.h"

#include "Logic/CDoor.h"
#include "Logic/CPhysicalManager.h"
#include "Logic/PhysicalCategory.h"
#include "Rendering/CDisplayable.h"
#include "Rendering/animations/CAnimationManager.h"
#include "Rendering/animations/CAnimationPictures.h"

namespace
{
const char* const kOnOpen = "on-open";
} // namespace

bool CDoorTemplate::ReadXml(const XmlDocument& document)
{
    CPhysicalTemplate::ReadXml(document);
    if (!HasType(document, "door"))
        return false;
    CAnimationManager* animations = CAnimationManager::GetSingleton();
    for (xml_node* anim = document.GetChild("anim"); anim; anim = anim->next_sibling("anim"))
    {
        const std::string type = document.GetString("type", anim);
        // A type that matches none of the four leaves the slot null and its element is skipped;
        // when a type occurs twice, the later element wins.
        const SAnimation** slot = type == "open"      ? &mOpenAnim
                                  : type == "closed"  ? &mClosedAnim
                                  : type == "opening" ? &mOpeningAnim
                                  : type == "closing" ? &mClosingAnim
                                                      : nullptr;
        if (slot)
            *slot = animations->CreateAnimationState(document.GetString("name", anim));
    }
    return true;
}

CPhysical* CDoorTemplate::CreatePhysical(const std::wstring& name)
{
    CDoor* door = CPhysicalManager::GetSingleton()->Create<CDoor>(name);
    if (!door)
        return nullptr;
    door->mTemplate.Reset(this);
    // The moving states fall back to the state they lead to: with only "open" and "closed" given,
    // Opening shows the open animation and Closing the closed one. A missing open or closed
    // animation stays null, and ShowStateAnimation then leaves the picture as it was.
    door->mAnimations[CDoor::Opening] = mOpeningAnim ? mOpeningAnim : mOpenAnim;
    door->mAnimations[CDoor::Open] = mOpenAnim;
    door->mAnimations[CDoor::Closing] = mClosingAnim ? mClosingAnim : mClosedAnim;
    door->mAnimations[CDoor::Closed] = mClosedAnim;
    door->mCategory = PHYSICAL_DOOR;
    // The editor's world is frozen: without this the door would wait for
    // its first update to be seen at all.
    door->ShowStateAnimation();
    return door;
}

void CDoorTemplate::SetupPreview(CDisplayable* cursor)
{
    cursor->SetAnimation(mOpenAnim);
}

void CDoorTemplate::AddAnimations(CAnimationPictures& pictures) const
{
    for (const SAnimation* animation : {mClosedAnim, mOpenAnim, mClosingAnim, mOpeningAnim})
        pictures.AddAnimation(animation);
}

std::unique_ptr<PhysicalParams> CDoorTemplate::ReadParams(const XmlDocument& document, xml_node* element,
                                                          std::unique_ptr<PhysicalParams> params)
{
    if (!params)
        params = std::make_unique<PhysicalParams>();
    ReadConditionParam(document, element, *params);
    ReadEffectParam(document, element, "effect-on-open", kOnOpen, *params);
    // Ownership of the parameters moves to the base class here, so the door's own have to be read
    // before this call.
    return CPhysicalTemplate::ReadParams(document, element, std::move(params));
}

void CDoorTemplate::ApplyParams(CPhysical* physical, const PhysicalParams* params)
{
    if (!params)
        return;
    if (CDoor* door = dynamic_cast<CDoor*>(physical))
    {
        // A parameter that is absent leaves the door's present condition or effect untouched.
        if (params->Has(kCondParam))
            door->mCondition = params->GetCondition(kCondParam);
        if (const CEffectHandle* onOpen = params->GetEffect(kOnOpen))
            door->mOnOpen = std::make_unique<CEffectHandle>(onOpen->mFirstCell);
    }
    CPhysicalTemplate::ApplyParams(physical, params);
}

void CDoorTemplate::WriteParams(std::ostream& out, const PhysicalParams* params, int depth)
{
    if (!params)
        return;
    WriteConditionParam(out, *params, depth);
    WriteEffectParam(out, *params, kOnOpen, depth);
    CPhysicalTemplate::WriteParams(out, params, depth);
}
