/*
 * Carries one window event as a tag, Type, and a union of payloads. Type tells which union member
 * was written, so a reader looks at it first and then touches only the member that belongs to it.
 * Closed, focus, enter and leave events have no payload, and the union then holds nothing of use.
 */
#ifndef EVENT_H
#define EVENT_H

#include <cstdint>

namespace System
{
// A window event as the engine's listeners see it. Key codes are the engine's
// own (input/Keys.h), whatever produced the event.
struct Event
{
    struct KeyEvent
    {
        int Code;
        bool Alt;
        bool Control;
        bool Shift;
    };
    struct TextEvent
    {
        // One whole character as a UTF-32 code point, not a byte of UTF-8.
        uint32_t Unicode;
    };
    struct MouseMoveEvent
    {
        int X;
        int Y;
    };
    struct MouseButtonEvent
    {
        int Button;
        int X;
        int Y;
    };
    struct MouseWheelEvent
    {
        int Delta;
    };
    struct JoyMoveEvent
    {
        unsigned int JoystickId;
        int Axis;
        float Position;
    };
    struct JoyButtonEvent
    {
        unsigned int JoystickId;
        unsigned int Button;
    };
    struct SizeEvent
    {
        unsigned int Width;
        unsigned int Height;
    };

    enum EventType
    {
        Closed,
        Resized,
        LostFocus,
        GainedFocus,
        TextEntered,
        KeyPressed,
        KeyReleased,
        MouseWheelMoved,
        MouseButtonPressed,
        MouseButtonReleased,
        MouseMoved,
        MouseEntered,
        MouseLeft,
        JoyButtonPressed,
        JoyButtonReleased,
        JoyMoved
    };

    EventType Type = Closed;

    // The members share their storage: writing one replaces the last. Press and release share one
    // member, for keys and for each kind of button.
    union
    {
        KeyEvent Key;
        TextEvent Text;
        MouseMoveEvent MouseMove;
        MouseButtonEvent MouseButton;
        MouseWheelEvent MouseWheel;
        JoyMoveEvent JoyMove;
        JoyButtonEvent JoyButton;
        SizeEvent Size;
    };

    // A union can start with only one member, here Key, so a new event reads as Closed with key
    // code 0.
    Event() : Key{0, false, false, false} {}
};
} // namespace System

#endif
