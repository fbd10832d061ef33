#ifndef SEQUENCENODE_H
#define SEQUENCENODE_H

#include <array>
#include <memory>

// One typed key more in the tree of a player's key sequences.
struct SequenceNode
{
    static constexpr int kKeyCount = 4;
    // Of a node that only leads on to longer sequences.
    static constexpr int kPrefix = -2;

    std::array<std::unique_ptr<SequenceNode>, kKeyCount> children;
    // The ability number, or kPrefix.
    int value = kPrefix;
};

#endif
