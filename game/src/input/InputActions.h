#ifndef INPUTACTIONS_H
#define INPUTACTIONS_H

// The category bits of the input actions: the binding screen lists an
// action when its bit is in the mask the screen's switches make.
enum EInputCategory
{
    icRelative = 1,
    icAbsolute = 2,
    icAlways = 4,
    icMouseCast = 8,
    icTurn = 16,
    icSequences = 32,
    icSeparate = 64
};

// The named input actions a controls scheme binds, with their category, in
// the order the binding screen shows their rows.
struct InputAction
{
    const char* name;
    int category;
};

constexpr int INPUT_ACTION_COUNT = 26;
extern const InputAction INPUT_ACTIONS[INPUT_ACTION_COUNT];

#endif
