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

    // Records an input that came since the last update. A press followed by
    // a release is a tap: the press counts at the next update and the release
    // at the one after, so a key pressed and let go within one frame still
    // acts. Otherwise the last input wins.
    void Receive(int input);
    // Advances the slot by one step and applies the input recorded since the
    // previous update.
    void Update(float step);

    int state = Untouched;
    int event = NoInput;
    // A release came after the recorded press: it is the next update's input.
    bool releaseAfterPress = false;
    // Minimal time between two registered presses.
    float lock = 0.0f;
    // Time since the last registered press; large at first, so the first
    // press always registers.
    float timer = 2147483648.0f;
    // Time since the last release began.
    float heldTime = 0.0f;
    bool grouped = false;
};
} // namespace System::Input

#endif
