/*
 * Turns slot names into indexes and keeps an animation name for each slot. ReadAnimSet passes each
 * "anim" node through AnimSlotIndex and SetAnimSlot; GetAnimSetAnimation asks the animation
 * manager on first use and keeps the answer.
 */
#include "Rendering/animations/AnimSet.h"

#include "Rendering/animations/CAnimationManager.h"
#include "Utils/Diagnostics.h"

#include <cerrno>
#include <climits>
#include <cstdlib>

namespace
{
const char* const kSlotNames[] = {"default", "move", "attack", "death", "strafe"};
constexpr int kNamedSlots = 5;
} // namespace

std::unique_ptr<AnimSet> MakeAnimSet()
{
    auto set = std::make_unique<AnimSet>();
    set->slots.resize(kNamedSlots);
    return set;
}

int AnimSlotIndex(const std::string& name)
{
    for (int i = 0; i < kNamedSlots; ++i)
        if (name == kSlotNames[i])
            return i;
    // The first decimal number of the name, leading blanks allowed.
    const char* text = name.c_str();
    char* end = nullptr;
    // strtol reports overflow through errno and does not clear it on success, so an old value must
    // go first.
    errno = 0;
    const long n = std::strtol(text, &end, 10);
    // The bounds keep n + 5 within int. Text after the digits is ignored: "7b" gives 12.
    if (end == text || errno == ERANGE || n > INT_MAX - kNamedSlots || n < INT_MIN)
        return -1;
    return static_cast<int>(n) + kNamedSlots;
}

void SetAnimSlot(AnimSet* set, int index, const std::string& animationName)
{
    if (!set || index < 0)
        return;
    if (index > kMaxAnimSlot)
    {
        Diagnostics::Printf("warning: SetAnimSlot - animation slot %d is beyond the last slot %d, ignored\n",
                            index, kMaxAnimSlot);
        return;
    }
    // Growing fills the gap with empty slots: index 9 on a new set makes ten slots.
    if (static_cast<size_t>(index) >= set->slots.size())
        set->slots.resize(static_cast<size_t>(index) + 1);
    // A fresh slot is unresolved, so a renamed one is looked up again at the next request.
    set->slots[static_cast<size_t>(index)] = AnimSet::Slot{animationName, nullptr, false};
}

SAnimation* GetAnimSetAnimation(AnimSet* set, int index)
{
    if (!set || index < 0 || static_cast<size_t>(index) >= set->slots.size())
        return nullptr;
    AnimSet::Slot& slot = set->slots[static_cast<size_t>(index)];
    if (!slot.resolved)
    {
        slot.animation = CAnimationManager::GetSingleton()->CreateAnimationState(slot.animationName);
        // Set even when the manager returned null, so a failed lookup is not repeated.
        slot.resolved = true;
    }
    return slot.animation;
}

void ReadAnimSet(const XmlDocument& document, xml_node* node, AnimSet* set)
{
    if (!node)
        node = document.GetRoot();
    if (!node || !set)
        return;
    // When two nodes name the same slot, the later one wins.
    for (xml_node* anim = node->first_node("anim"); anim; anim = anim->next_sibling("anim"))
    {
        const int index = AnimSlotIndex(document.GetString("type", anim));
        if (index >= 0)
            SetAnimSlot(set, index, document.GetString("name", anim));
    }
}
