#ifndef ANIMSET_H
#define ANIMSET_H

#include "Utils/XmlDocument.h"

#include <memory>
#include <string>
#include <vector>

struct SAnimation;

// The animations of one physical template: the slots "default" 0, "move" 1,
// "attack" 2, "death" 3, "strafe" 4 and numbered slots n at n + 5. A slot's
// animation is looked up by name the first time it is asked for.
struct AnimSet
{
    struct Slot
    {
        std::string animationName;
        SAnimation* animation = nullptr;
        bool resolved = false;
    };

    std::vector<Slot> slots;
};

// Slots beyond this index are refused: a number in a template must not make a
// set of millions of empty slots.
constexpr int kMaxAnimSlot = 1023;

// A new set with the five named slots, all empty.
std::unique_ptr<AnimSet> MakeAnimSet();
// The slot of a name ("default" ... "strafe", or a decimal n giving n + 5);
// -1 for anything else.
int AnimSlotIndex(const std::string& name);
// Names the slot's animation, growing the set up to the index; nothing for a
// negative index or one above kMaxAnimSlot.
void SetAnimSlot(AnimSet* set, int index, const std::string& animationName);
// The slot's animation, null for an empty slot or an index outside the set.
SAnimation* GetAnimSetAnimation(AnimSet* set, int index);
// Fills the set from the "anim" children (attributes "type" and "name") of
// `node`, or of the document's root when node is null.
void ReadAnimSet(const XmlDocument& document, xml_node* node, AnimSet* set);

#endif
