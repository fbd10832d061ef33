#include "input/InputActions.h"

// clang-format off
const InputAction INPUT_ACTIONS[INPUT_ACTION_COUNT] = {
    {"MoveUp", 1}, {"MoveDown", 1}, {"MoveLeft", 1}, {"MoveRight", 1},
    {"TurnLeft", 16}, {"TurnRight", 16},
    {"MoveUpAbs", 2}, {"MoveDownAbs", 2}, {"MoveLeftAbs", 2}, {"MoveRightAbs", 2},
    {"Abi-0", 32}, {"Abi-1", 32}, {"Abi-2", 32}, {"Abi-3", 32},
    {"SpecialAttack", 8}, {"QuickAttack", 8},
    {"AbiX-0", 64}, {"AbiX-1", 64}, {"AbiX-2", 64}, {"AbiX-3", 64}, {"Slot-0", 64}, {"Slot-1", 64}, {"Slot-2", 64},
    {"Help", 4}, {"Abilities", 4}, {"Notepad", 4}};
// clang-format on
