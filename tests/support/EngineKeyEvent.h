#ifndef ENGINEKEYEVENT_H
#define ENGINEKEYEVENT_H

#include "input/Event.h"

// A key event with no modifier held, as the engine's listeners receive it.
inline System::Event KeyEvent(System::Event::EventType type, int code)
{
    System::Event event;
    event.Type = type;
    event.Key = {code, false, false, false};
    return event;
}

#endif
