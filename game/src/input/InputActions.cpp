#include "input/InputActions.h"

const InputAction INPUT_ACTIONS[INPUT_ACTION_COUNT] = {
    {"MoveUp", icRelative},       {"MoveDown", icRelative},    {"MoveLeft", icRelative},
    {"MoveRight", icRelative},    {"TurnLeft", icTurn},        {"TurnRight", icTurn},
    {"MoveUpAbs", icAbsolute},    {"MoveDownAbs", icAbsolute}, {"MoveLeftAbs", icAbsolute},
    {"MoveRightAbs", icAbsolute}, {"Abi-0", icSequences},      {"Abi-1", icSequences},
    {"Abi-2", icSequences},       {"Abi-3", icSequences},      {"SpecialAttack", icMouseCast},
    {"QuickAttack", icMouseCast}, {"AbiX-0", icSeparate},      {"AbiX-1", icSeparate},
    {"AbiX-2", icSeparate},       {"AbiX-3", icSeparate},      {"Slot-0", icSeparate},
    {"Slot-1", icSeparate},       {"Slot-2", icSeparate},      {"Help", icAlways},
    {"Abilities", icAlways},      {"Notepad", icAlways},
};
