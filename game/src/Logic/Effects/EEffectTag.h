#ifndef EEFFECTTAG_H
#define EEFFECTTAG_H

// The parameters of an effect, each the name of a child element of the
// effect's element.
enum EEffectTag
{
    tagBadParam = 0,
    tagEffect,
    tagTime,
    tagRecast,
    tagArea,
    tagFilter,
    tagChance,
    tagName,
    tagAmount,
    tagAspect,
    tagText,
    tagEmitter,
    tagTargetChooser,
    tagOffsetX,
    tagOffsetY,
    tagDamageType,
    tagSummoner,
    tagTree,
    tagCode,
    tagShowAmount
};

namespace EffectTags
{
constexpr int effectTagCount = 20;
// The child element names ("badparam" ... "show-amount").
extern const char* const effectTagNames[effectTagCount];
// Whether the tag's cell holds a value (time, recast, area, chance, amount,
// offsets) rather than a payload.
bool IsValueTag(int tag);
} // namespace EffectTags

#endif
