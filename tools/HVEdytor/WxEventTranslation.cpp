/*
 * Translates the toolkit's key and mouse events into the engine's key codes and events. A key
 * gives one code or -1, while a mouse event gives a list, since a wheel turn may stand for several
 * engine events and some events for none. Neither function keeps state between calls, so each
 * result depends on the event passed in alone.
 */
#include "WxEventTranslation.h"

#include "input/Keys.h"

#include <wx/defs.h>
#include <wx/event.h>

#include <X11/keysym.h>

int TranslateWxKey(const wxKeyEvent& event)
{
    const int code = event.GetKeyCode();
    // Both letter cases give the same key. The offset relies on the engine's letter keys being
    // consecutive: 'C' is Key::A + 2. The digit, keypad and function key ranges below rely on the
    // same.
    if (code >= 'A' && code <= 'Z')
        return Key::A + (code - 'A');
    if (code >= 'a' && code <= 'z')
        return Key::A + (code - 'a');
    if (code >= '0' && code <= '9')
        return Key::Num0 + (code - '0');
    if (code >= WXK_NUMPAD0 && code <= WXK_NUMPAD9)
        return Key::Numpad0 + (code - WXK_NUMPAD0);
    // Function keys above F15 match nothing here or in the switch, and end as -1.
    if (code >= WXK_F1 && code <= WXK_F15)
        return Key::F1 + (code - WXK_F1);

    // Left and right modifiers share one toolkit code; the X keysym tells them apart.
    const unsigned raw = event.GetRawKeyCode();
    switch (code)
    {
    case WXK_CONTROL:
        // Only the right-hand keysym is tested, so an event without a usable raw code counts as
        // the left key.
        return raw == XK_Control_R ? Key::RControl : Key::LControl;
    case WXK_SHIFT:
        return raw == XK_Shift_R ? Key::RShift : Key::LShift;
    case WXK_ALT:
        // On layouts with an AltGr key, X reports it as ISO_Level3_Shift, so both keysyms mean the
        // right Alt.
        return (raw == XK_Alt_R || raw == XK_ISO_Level3_Shift) ? Key::RAlt : Key::LAlt;
    case WXK_WINDOWS_LEFT:
        return Key::LSystem;
    case WXK_WINDOWS_RIGHT:
        return Key::RSystem;
    case WXK_WINDOWS_MENU:
    case WXK_MENU:
        return Key::Menu;
    case WXK_ESCAPE:
        return Key::Escape;
    case '[':
        return Key::LBracket;
    case ']':
        return Key::RBracket;
    case ';':
        return Key::SemiColon;
    case ',':
        return Key::Comma;
    case '.':
        return Key::Period;
    case '\'':
        return Key::Quote;
    case '/':
        return Key::Slash;
    case '\\':
        return Key::BackSlash;
    case '`':
        return Key::Tilde;
    case '=':
        return Key::Equal;
    case '-':
        return Key::Dash;
    case WXK_SPACE:
        return Key::Space;
    case WXK_RETURN:
    case WXK_NUMPAD_ENTER:
        return Key::Return;
    case WXK_BACK:
        return Key::Back;
    case WXK_TAB:
        return Key::Tab;
    case WXK_PAGEUP:
    // With Num Lock off the keypad sends navigation codes of its own; they share the engine key of
    // the dedicated navigation keys, here and in the cases below.
    case WXK_NUMPAD_PAGEUP:
        return Key::PageUp;
    case WXK_PAGEDOWN:
    case WXK_NUMPAD_PAGEDOWN:
        return Key::PageDown;
    case WXK_END:
    case WXK_NUMPAD_END:
        return Key::End;
    case WXK_HOME:
    case WXK_NUMPAD_HOME:
        return Key::Home;
    case WXK_INSERT:
    case WXK_NUMPAD_INSERT:
        return Key::Insert;
    case WXK_DELETE:
    case WXK_NUMPAD_DELETE:
        return Key::Delete;
    case WXK_ADD:
    case WXK_NUMPAD_ADD:
        return Key::Add;
    case WXK_SUBTRACT:
    case WXK_NUMPAD_SUBTRACT:
        return Key::Subtract;
    case WXK_MULTIPLY:
    case WXK_NUMPAD_MULTIPLY:
        return Key::Multiply;
    case WXK_DIVIDE:
    case WXK_NUMPAD_DIVIDE:
        return Key::Divide;
    case WXK_LEFT:
    case WXK_NUMPAD_LEFT:
        return Key::Left;
    case WXK_RIGHT:
    case WXK_NUMPAD_RIGHT:
        return Key::Right;
    case WXK_UP:
    case WXK_NUMPAD_UP:
        return Key::Up;
    case WXK_DOWN:
    case WXK_NUMPAD_DOWN:
        return Key::Down;
    case WXK_PAUSE:
        return Key::Pause;
    default:
        // Tells the caller that the engine has no key for this code; it must be checked before the
        // result is used as a key.
        return -1;
    }
}

std::vector<System::Event> TranslateWxMouse(const wxMouseEvent& event)
{
    using E = System::Event;
    std::vector<E> out;
    const wxEventType type = event.GetEventType();
    E e;

    // Stays -1 unless the event belongs to a button, which is how motion, wheel and crossing
    // events get past the button branch.
    int button = -1;
    bool pressed = false;
    // The toolkit's event types are not compile-time constants, so they are compared one by one
    // instead of in a switch.
    if (type == wxEVT_LEFT_DOWN || type == wxEVT_LEFT_DCLICK || type == wxEVT_LEFT_UP)
        button = Mouse::Left;
    else if (type == wxEVT_RIGHT_DOWN || type == wxEVT_RIGHT_DCLICK || type == wxEVT_RIGHT_UP)
        button = Mouse::Right;
    else if (type == wxEVT_MIDDLE_DOWN || type == wxEVT_MIDDLE_DCLICK || type == wxEVT_MIDDLE_UP)
        button = Mouse::Middle;
    else if (type == wxEVT_AUX1_DOWN || type == wxEVT_AUX1_DCLICK || type == wxEVT_AUX1_UP)
        button = Mouse::XButton1;
    else if (type == wxEVT_AUX2_DOWN || type == wxEVT_AUX2_DCLICK || type == wxEVT_AUX2_UP)
        button = Mouse::XButton2;
    if (button >= 0)
    {
        // A double click arrives in place of the second press.
        pressed = event.ButtonDown() || event.ButtonDClick();
        e.Type = pressed ? E::MouseButtonPressed : E::MouseButtonReleased;
        e.MouseButton = {button, event.GetX(), event.GetY()};
        out.push_back(e);
        return out;
    }
    if (type == wxEVT_MOTION)
    {
        e.Type = E::MouseMoved;
        e.MouseMove = {event.GetX(), event.GetY()};
        out.push_back(e);
    }
    else if (type == wxEVT_MOUSEWHEEL)
    {
        // Sideways scrolling yields an empty list, so it cannot be taken for a vertical turn.
        if (event.GetWheelAxis() != wxMOUSE_WHEEL_VERTICAL)
            return out;
        // The fallback keeps the division below from dividing by zero when the event carries no
        // delta.
        const int delta = event.GetWheelDelta() > 0 ? event.GetWheelDelta() : 120;
        int notches = event.GetWheelRotation() / delta;
        // A turn smaller than one notch still counts as one: a rotation of 40 with a delta of 120
        // divides to 0 and is raised to 1, and -40 becomes -1.
        if (notches == 0 && event.GetWheelRotation() != 0)
            notches = event.GetWheelRotation() > 0 ? 1 : -1;
        e.Type = E::MouseWheelMoved;
        // Each event carries a single step and the count carries the distance: a rotation of -360
        // with a delta of 120 gives three events of -1. With no rotation the loop adds nothing, so
        // the -1 chosen here for zero is not sent.
        e.MouseWheel = {notches > 0 ? 1 : -1};
        for (int i = 0; i < (notches > 0 ? notches : -notches); ++i)
            out.push_back(e);
    }
    else if (type == wxEVT_ENTER_WINDOW)
    {
        e.Type = E::MouseEntered;
        out.push_back(e);
    }
    else if (type == wxEVT_LEAVE_WINDOW)
    {
        e.Type = E::MouseLeft;
        out.push_back(e);
    }
    return out;
}
