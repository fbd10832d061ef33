/*
 * Lists the bindable actions in one constant table and tells by name which of them type key
 * sequences.
 */
#include "input/InputActions.h"

// A row too many does not compile, but a row too few leaves a last entry with a null name, so
// INPUT_ACTION_COUNT has to change together with the rows.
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

bool IsSequenceAction(const std::string& action)
{
    // The category cannot decide this, because icSeparate covers "AbiX-0" and "Slot-0" alike;
    // hence a list of names.
    static const char* const sequenceActions[] = {"Abi-0",  "Abi-1",  "Abi-2",  "Abi-3",
                                                  "AbiX-0", "AbiX-1", "AbiX-2", "AbiX-3"};
    for (const char* name : sequenceActions)
        if (action == name)
            return true;
    return false;
}
