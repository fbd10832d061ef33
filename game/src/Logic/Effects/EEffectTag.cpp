/*
 * Gives the effect parameters their element names and tells value tags from payload tags. The
 * names follow the order of EEffectTag, so index 3, tagRecast, is "recast"; a new tag needs both.
 */
#include "Logic/Effects/EEffectTag.h"

namespace EffectTags
{
const char* const effectTagNames[effectTagCount] = {
    "badparam", "effect",      "time",     "recast", "area",    "filter",         "chance",
    "name",     "amount",      "aspect",   "text",   "emitter", "target-chooser", "offset-x",
    "offset-y", "damage-type", "summoner", "tree",   "code",    "show-amount"};

bool IsValueTag(int tag)
{
    switch (tag)
    {
    case tagTime:
    case tagRecast:
    case tagArea:
    case tagChance:
    case tagAmount:
    case tagOffsetX:
    case tagOffsetY:
        return true;
    // Numbers outside the enum also end up here.
    default:
        return false;
    }
}
} // namespace EffectTags
