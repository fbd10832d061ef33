#include "input/BindSlot.h"

namespace System::Input
{
void BindSlot::Receive(int input)
{
    if (input == ReleaseInput && event == PressInput)
    {
        releaseAfterPress = true;
        return;
    }
    releaseAfterPress = false;
    event = input;
}

void BindSlot::Update(float step)
{
    timer += step;
    heldTime += step;

    if (state == Pressed)
        state = Held;
    else if (state == Released)
        state = Up;

    if (!grouped)
    {
        if (state == PressPending)
            state = Held;
        else if (state == ReleasePending)
            state = Up;
    }

    const bool pressCounts = event == PressInput && lock <= timer;
    // A tap whose press the lock drops leaves its release alone.
    if (releaseAfterPress && !pressCounts)
    {
        event = ReleaseInput;
        releaseAfterPress = false;
    }
    if (event == ReleaseInput)
    {
        heldTime = 0.0f;
        state = grouped ? ReleasePending : Released;
    }
    else if (pressCounts)
    {
        if (state != Held)
            state = grouped ? PressPending : Pressed;
        timer = 0.0f;
    }
    event = releaseAfterPress ? ReleaseInput : NoInput;
    releaseAfterPress = false;
}
} // namespace System::Input
