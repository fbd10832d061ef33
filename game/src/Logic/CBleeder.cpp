/*
 * Reacts to one hit on its owner with blood effects, a floating number and, for actors only, a
 * random sound.
 */
#include "Logic/CBleeder.h"

#include "GUI/CMessageSystem.h"
#include "Logic/CActor.h"
#include "Rendering/Effects/CGraphicalEffect.h"
#include "Rendering/Effects/CGraphicalEffects.h"
#include "Utils/Random.h"
#include "audio/CAudioManager.h"

void CBleeder::OnDamage(float amount, const RefCntPtr<CEffectSource>& /*source*/)
{
    CGraphicalEffects* effects = CGraphicalEffects::GetSingleton();
    effects->ShowEffectOn(CGraphicalEffect::Setup("bloodsplatter"), mOwner, nullptr);
    // The splat keeps its default size whatever the damage, and stays where
    // the physical stood.
    effects->ShowEffect(CGraphicalEffect::Setup("blood-splat"), mOwner->mPosition, nullptr, nullptr);

    // Rounded to a whole number: 12.6 shows as 13, and 0.3 as 0.
    CMessageSystem::GetSingleton()->AddFloatingTextF(mOwner, sf::Color(255, 0, 0, 255), L"%.0f",
                                                     static_cast<double>(amount));

    // An owner that is no actor has no sound list, so it ends here with only the blood and the
    // number.
    CActor* actor = dynamic_cast<CActor*>(mOwner);
    if (!actor)
        return;
    const std::vector<System::Resource::ResourceRef<System::Resource::CSound>>& sounds =
        actor->GetSounds("damaged");
    if (sounds.empty())
        return;
    // The remainder gives a valid index, 7 with three sounds being 1. The empty check above
    // prevents a division by zero.
    System::Resource::CSound* sound = sounds[static_cast<size_t>(EngineRand()) % sounds.size()].Get();
    if (sound)
        Audio::CAudioManager::GetSingleton()->GetSoundPlayer()->PlaySound(sound, mOwner->mPosition.x,
                                                                          mOwner->mPosition.y);
}
