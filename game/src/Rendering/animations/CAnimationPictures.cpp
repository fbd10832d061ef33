/*
 * Gathers the distinct picture names of animations in first-seen order, then asks the resource
 * manager to load those it already holds.
 */
#include "Rendering/animations/CAnimationPictures.h"

#include "Rendering/animations/AnimSet.h"
#include "Rendering/animations/CAnimationManager.h"
#include "Utils/Hash.h"
#include "resourcemanager/CResourceManager.h"

using System::Resource::CResourceManager;

void CAnimationPictures::AddAnimation(const SAnimation* animation)
{
    // An animation reached through several slots is walked once; mKnown catches the pictures that
    // different animations share.
    if (!animation || !mAnimations.insert(animation).second)
        return;
    for (const SAnimation::Entry& entry : animation->frames)
        if (mKnown.insert(entry.frame.imageName).second)
            mPictures.push_back(entry.frame.imageName);
}

void CAnimationPictures::AddAnimationNamed(const std::string& name)
{
    if (name.empty())
        return;
    const auto& animations = CAnimationManager::GetSingleton()->GetAnimations();
    // Searches the map directly, because CreateAnimationState would log a warning for an unknown
    // name.
    if (const auto found = animations.find(name); found != animations.end())
        AddAnimation(found->second.get());
}

void CAnimationPictures::AddAnimSet(const AnimSet* set)
{
    if (!set)
        return;
    for (const AnimSet::Slot& slot : set->slots)
    {
        // A resolved slot with a null animation adds nothing, as AddAnimation ignores null.
        if (slot.resolved)
            AddAnimation(slot.animation);
        else
            AddAnimationNamed(slot.animationName);
    }
}

void CAnimationPictures::LookAt() const
{
    CResourceManager* resources = CResourceManager::GetSingleton();
    for (const std::string& picture : mPictures)
        if (resources->GetResource(SuperFastHash64(picture)))
            resources->LoadImage(picture, false);
}
