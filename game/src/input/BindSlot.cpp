/*
 * Steps one key's state: last step's edge ages first, then the event may make a new one, which
 * thus stays readable until the next step.
 */
#include "input/BindSlot.h"

namespace System::Input
{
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
        // A key taken out of its group while pending settles here.
        if (state == PressPending)
            state = Held;
        else if (state == ReleasePending)
            state = Up;
    }

    if (event == ReleaseInput)
    {
        heldTime = 0.0f;
        state = grouped ? ReleasePending : Released;
    }
    else if (event == PressInput && lock <= timer)
    {
        if (state != Held)
            state = grouped ? PressPending : Pressed;
        timer = 0.0f;
    }
    event = NoInput;
}
} // namespace System::Input
