#ifndef INPUTACTIONS_H
#define INPUTACTIONS_H

// The named input actions a controls scheme binds, with the category bit the
// binding screen filters them by.
struct InputAction
{
    const char* name;
    int category;
};

constexpr int INPUT_ACTION_COUNT = 26;
extern const InputAction INPUT_ACTIONS[INPUT_ACTION_COUNT];

#endif
