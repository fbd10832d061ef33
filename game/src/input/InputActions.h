#ifndef INPUTACTIONS_H
#define INPUTACTIONS_H

#include <string>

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

// Whether the action is a key that key sequences are typed with: "Abi-0" to
// "Abi-3" and "AbiX-0" to "AbiX-3".
bool IsSequenceAction(const std::string& action);

#endif
