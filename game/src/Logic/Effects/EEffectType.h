#ifndef EEFFECTTYPE_H
#define EEFFECTTYPE_H

// The types of the effect language, in the order of their numbers; a type
// cell's payload holds one of them.
enum EEffectType
{
    etNoEffect = 0,
    etTimed,
    etRecastable,
    etArea,
    etChance,
    etGraphicalEffect,
    etList,
    etDelayed,
    etRetarget,
    etNonCumulative,
    etCheckLevel,
    etRay,
    etDamage,
    etHeal,
    etModify,
    etAIState,
    etRestoreMana,
    etDrainMana,
    etConsole,
    etBullet,
    etStun,
    etKnockback,
    etLinkedGraphicalEffect,
    etJump,
    etSummon,
    etInject,
    etSound,
    etTransferLife,
    etTransferMana,
    etAnnihilate,
    etHealthcast,
    etIncreaseNextAbilityLevel,
    etHealTarget
};

namespace EffectTypes
{
constexpr int effectTypeCount = 33;
// The type names as effect XML spells them ("noEffect" ... "heal-target").
extern const wchar_t* const effectTypeNames[effectTypeCount];
} // namespace EffectTypes

#endif
