#ifndef BINDSLOT_H
#define BINDSLOT_H

namespace System::Input
{
// The state machine of one key code. Readers test bits: 1 is the press edge,
// 1 or 2 means down, 4 is the release edge. The pending states of grouped keys
// (40, 34) read as up and down without an edge until their group settles.
struct BindSlot
{
    enum State
    {
        Untouched = 0,
        Pressed = 1,
        Held = 2,
        Released = 4,
        Up = 8,
        PressPending = 40,
        ReleasePending = 34
    };
    enum Input
    {
        NoInput = 0,
        PressInput = 1,
        ReleaseInput = 4
    };

    // Advances the slot by one step and applies `event`, the input its bind
    // manager handed it for this step.
    void Update(float step);
    // Whether a press taken in the coming step of that length would register:
    // the lock has passed since the last registered press.
    bool PressCounts(float step) const { return lock <= timer + step; }
    // Whether the last input the slot took was a press: a press now would
    // make no new edge.
    bool IsDown() const { return state == Pressed || state == Held || state == PressPending; }

    int state = Untouched;
    int event = NoInput;
    // Minimal time between two registered presses.
    float lock = 0.0f;
    // Time since the last registered press; large at first, so the first
    // press always registers.
    float timer = 2147483648.0f;
    // Time since the last release began.
    float heldTime = 0.0f;
    bool grouped = false;
    // An action reads the key.
    bool bound = false;
};
} // namespace System::Input

#endif
