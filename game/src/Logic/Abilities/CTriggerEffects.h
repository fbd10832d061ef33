#ifndef CTRIGGEREFFECTS_H
#define CTRIGGEREFFECTS_H

#include <string>

struct AnimSet;

// A player's effects of typed key sequences, read from a file of type
// "trigger-effects" with the animation set of the player's template. So far
// the table remembers where it came from; its sequences are still to come.
class CTriggerEffects
{
public:
    // A file of another type is reported and leaves the table empty.
    void Load(const std::string& file, AnimSet* animationSet);

    std::string mFile;
    AnimSet* mAnimationSet = nullptr;
};

#endif
