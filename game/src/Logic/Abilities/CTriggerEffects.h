#ifndef CTRIGGEREFFECTS_H
#define CTRIGGEREFFECTS_H

#include "Logic/Effects/CEffectHandle.h"
#include "resourcemanager/CSound.h"
#include "resourcemanager/ResourceRef.h"

#include <array>
#include <memory>
#include <string>
#include <vector>

struct AnimSet;
struct SAnimation;

// What typing a key sequence (or the start of one) does at once: a sound, an
// effect on the player, and a pose held until the sequence ends. Each part
// may be missing.
struct STriggerEffect
{
    System::Resource::ResourceRef<System::Resource::CSound> sound;
    std::unique_ptr<CEffectHandle> effect;
    const SAnimation* holdingAnimation = nullptr;
};

// One typed key more; the four keys are written "a" to "d".
struct STriggerNode
{
    static constexpr int kKeyCount = 4;

    std::array<std::unique_ptr<STriggerNode>, kKeyCount> children;
    // Empty for a node that only leads on to longer sequences.
    STriggerEffect payload;
};

// A player's effects of typed key sequences, read from a file of type
// "trigger-effects" with the animation set of the player's template, kept as
// a tree of the sequences' keys.
class CTriggerEffects
{
public:
    // Reads the file's sequences; a file of another type is reported and
    // leaves the table empty.
    void Load(const std::string& file, AnimSet* animationSet);
    // Stores the payload at the node of the sequence (from `position` on),
    // replacing an earlier one there; false, storing nothing, for a sequence
    // with a letter other than "a" to "d".
    static bool Insert(size_t position, STriggerNode* node, const std::string& sequence,
                       STriggerEffect payload);
    // The payload of the keys typed (from `position` on), empty for a node
    // that only leads on; null when no sequence starts with them.
    static const STriggerEffect* FindSequence(size_t position, const STriggerNode* node,
                                              const std::vector<int>& keys);
    const STriggerEffect* FindSequence(const std::vector<int>& keys) const
    {
        return FindSequence(0, &mRoot, keys);
    }

    std::string mFile;
    AnimSet* mAnimationSet = nullptr;
    // The empty sequence.
    STriggerNode mRoot;
};

#endif
