/*
 * Builds toolkit key and mouse events by hand, passes them to TranslateWxKey and TranslateWxMouse,
 * and compares what comes back with tables of expected results. A key gives a single engine code,
 * compared directly. A mouse event gives a sequence of engine events, which Fields first flattens
 * into lists of ints so that gtest can compare and print them. A new case is normally just a new
 * row in one of the two tables.
 */
#include "WxEventTranslation.h"

#include "input/Keys.h"

#include <gtest/gtest.h>
#include <wx/event.h>

#include <X11/keysym.h>

#include <vector>

using System::Event;

namespace
{
// The constructor takes only the event type, so the codes are written straight into the event's
// public members. A raw code of 0 stands for an event that carries no keysym.
wxKeyEvent KeyEvent(int code, unsigned raw = 0)
{
    wxKeyEvent event(wxEVT_KEY_DOWN);
    event.m_keyCode = code;
    event.m_rawCode = raw;
    return event;
}
} // namespace

// The toolkit gives left and right modifiers one code: the X keysym tells
// them apart. Letters of either case, digits, the keypad's twins of the
// navigation keys and the punctuation reach the engine as its own codes.
TEST(WxEventTranslation, KeysTranslateToTheEnginesCodes)
{
    // The keysym decides between two keys that share a toolkit code: WXK_CONTROL with XK_Control_R
    // must give Key::RControl, while the same code with raw 0 must fall back to Key::LControl. The
    // Alt Gr keysym, XK_ISO_Level3_Shift, counts as the right Alt. The function keys are tested at
    // both ends of their range: F15 still translates and F16 must not.
    const struct
    {
        const char* name;
        // A plain character or one of the toolkit's WXK_ constants.
        int code;
        // The X keysym, given only in the Control, Shift and Alt rows; the system keys need none,
        // having a toolkit code for each side.
        unsigned raw;
        // The expected code, or -1 where the translation must report that the engine has no such
        // key.
        int engine;
    } cases[] = {
        {"upper case letter", 'A', 0, Key::A},
        {"lower case letter", 'z', 0, Key::Z},
        {"digit", '7', 0, Key::Num7},
        {"keypad digit", WXK_NUMPAD3, 0, Key::Numpad3},
        {"first function key", WXK_F1, 0, Key::F1},
        {"last function key", WXK_F15, 0, Key::F15},
        {"function key the engine lacks", WXK_F16, 0, -1},
        {"left control", WXK_CONTROL, XK_Control_L, Key::LControl},
        {"right control", WXK_CONTROL, XK_Control_R, Key::RControl},
        {"left shift", WXK_SHIFT, XK_Shift_L, Key::LShift},
        {"right shift", WXK_SHIFT, XK_Shift_R, Key::RShift},
        {"left alt", WXK_ALT, XK_Alt_L, Key::LAlt},
        {"right alt", WXK_ALT, XK_Alt_R, Key::RAlt},
        {"alt gr", WXK_ALT, XK_ISO_Level3_Shift, Key::RAlt},
        {"modifier without keysym", WXK_CONTROL, 0, Key::LControl},
        {"left system", WXK_WINDOWS_LEFT, 0, Key::LSystem},
        {"right system", WXK_WINDOWS_RIGHT, 0, Key::RSystem},
        {"menu", WXK_MENU, 0, Key::Menu},
        {"windows menu", WXK_WINDOWS_MENU, 0, Key::Menu},
        {"escape", WXK_ESCAPE, 0, Key::Escape},
        {"left bracket", '[', 0, Key::LBracket},
        {"right bracket", ']', 0, Key::RBracket},
        {"semicolon", ';', 0, Key::SemiColon},
        {"comma", ',', 0, Key::Comma},
        {"period", '.', 0, Key::Period},
        {"quote", '\'', 0, Key::Quote},
        {"slash", '/', 0, Key::Slash},
        {"backslash", '\\', 0, Key::BackSlash},
        {"tilde", '`', 0, Key::Tilde},
        {"equal", '=', 0, Key::Equal},
        {"dash", '-', 0, Key::Dash},
        {"space", WXK_SPACE, 0, Key::Space},
        {"return", WXK_RETURN, 0, Key::Return},
        {"keypad enter", WXK_NUMPAD_ENTER, 0, Key::Return},
        {"backspace", WXK_BACK, 0, Key::Back},
        {"tab", WXK_TAB, 0, Key::Tab},
        {"page up", WXK_PAGEUP, 0, Key::PageUp},
        {"keypad page up", WXK_NUMPAD_PAGEUP, 0, Key::PageUp},
        {"page down", WXK_PAGEDOWN, 0, Key::PageDown},
        {"keypad page down", WXK_NUMPAD_PAGEDOWN, 0, Key::PageDown},
        {"end", WXK_END, 0, Key::End},
        {"keypad end", WXK_NUMPAD_END, 0, Key::End},
        {"home", WXK_HOME, 0, Key::Home},
        {"keypad home", WXK_NUMPAD_HOME, 0, Key::Home},
        {"insert", WXK_INSERT, 0, Key::Insert},
        {"keypad insert", WXK_NUMPAD_INSERT, 0, Key::Insert},
        {"delete", WXK_DELETE, 0, Key::Delete},
        {"keypad delete", WXK_NUMPAD_DELETE, 0, Key::Delete},
        {"add", WXK_ADD, 0, Key::Add},
        {"keypad add", WXK_NUMPAD_ADD, 0, Key::Add},
        {"subtract", WXK_SUBTRACT, 0, Key::Subtract},
        {"keypad subtract", WXK_NUMPAD_SUBTRACT, 0, Key::Subtract},
        {"multiply", WXK_MULTIPLY, 0, Key::Multiply},
        {"keypad multiply", WXK_NUMPAD_MULTIPLY, 0, Key::Multiply},
        {"divide", WXK_DIVIDE, 0, Key::Divide},
        {"keypad divide", WXK_NUMPAD_DIVIDE, 0, Key::Divide},
        {"left", WXK_LEFT, 0, Key::Left},
        {"keypad left", WXK_NUMPAD_LEFT, 0, Key::Left},
        {"right", WXK_RIGHT, 0, Key::Right},
        {"keypad right", WXK_NUMPAD_RIGHT, 0, Key::Right},
        {"up", WXK_UP, 0, Key::Up},
        {"keypad up", WXK_NUMPAD_UP, 0, Key::Up},
        {"down", WXK_DOWN, 0, Key::Down},
        {"keypad down", WXK_NUMPAD_DOWN, 0, Key::Down},
        {"pause", WXK_PAUSE, 0, Key::Pause},
        {"caps lock", WXK_CAPITAL, 0, -1},
        {"unknown", WXK_NONE, 0, -1},
    };
    // EXPECT_EQ lets the loop go on after a mismatch, so one run reports every wrong row, each by
    // its name.
    for (const auto& c : cases)
        EXPECT_EQ(TranslateWxKey(KeyEvent(c.code, c.raw)), c.engine) << c.name;
}

namespace
{
// The default position of 0, 0 serves the rows in which Fields leaves the position out of the
// comparison: enter, leave and the wheel.
wxMouseEvent MouseEvent(wxEventType type, int x = 0, int y = 0)
{
    wxMouseEvent event(type);
    event.m_x = x;
    event.m_y = y;
    return event;
}

// The sign of the rotation is the direction, positive being up, and delta is the amount of
// rotation that makes one notch. A rotation of -360 with a delta of 120 is therefore three notches
// down.
wxMouseEvent WheelEvent(int rotation, int delta, wxMouseWheelAxis axis = wxMOUSE_WHEEL_VERTICAL)
{
    wxMouseEvent event = MouseEvent(wxEVT_MOUSEWHEEL);
    event.m_wheelRotation = rotation;
    event.m_wheelDelta = delta;
    event.m_wheelAxis = axis;
    return event;
}

// An engine event in a comparable form: its kind and the fields that matter.
std::vector<int> Fields(const Event& e)
{
    // The type picks which fields are read, and it always comes first in the list, so a press and
    // a release of the same button at the same place still differ. A left press at 10, 20 becomes
    // {MouseButtonPressed, Mouse::Left, 10, 20}.
    switch (e.Type)
    {
    case Event::MouseButtonPressed:
    case Event::MouseButtonReleased:
        return {e.Type, e.MouseButton.Button, e.MouseButton.X, e.MouseButton.Y};
    case Event::MouseMoved:
        return {e.Type, e.MouseMove.X, e.MouseMove.Y};
    // The position is left out, so the wheel rows check only the direction and the number of
    // events.
    case Event::MouseWheelMoved:
        return {e.Type, e.MouseWheel.Delta};
    // Entering and leaving are compared by type alone. An event of an unexpected kind also ends up
    // here, and its type number then shows up in the failed comparison.
    default:
        return {e.Type};
    }
}
} // namespace

// A double click stands in for the second press; a wheel turn gives one
// engine event per notch, and at least one for a turn smaller than a notch.
TEST(WxEventTranslation, MouseEventsTranslateToTheEnginesEvents)
{
    // Short names as plain ints, the element type of the lists that Fields returns.
    const int press = Event::MouseButtonPressed;
    const int release = Event::MouseButtonReleased;
    const int wheel = Event::MouseWheelMoved;
    // The wheel rows fix the rounding. 250 at 120 a notch gives two events and the remaining 10
    // gives none, but 30 at 120 still gives one, because a turn that is not zero must not vanish.
    // A delta of 0 must not be divided by: 240 then counts as two notches, as it would at 120 a
    // notch. No rotation, or a horizontal wheel, gives no event.
    const struct
    {
        const char* name;
        wxMouseEvent in;
        // The expected engine events in order, each in the form Fields gives it; an empty list
        // means that the toolkit event must produce nothing.
        std::vector<std::vector<int>> out;
    } cases[] = {
        {"left press", MouseEvent(wxEVT_LEFT_DOWN, 10, 20), {{press, Mouse::Left, 10, 20}}},
        {"left release", MouseEvent(wxEVT_LEFT_UP, 11, 21), {{release, Mouse::Left, 11, 21}}},
        {"left double click", MouseEvent(wxEVT_LEFT_DCLICK, 12, 22), {{press, Mouse::Left, 12, 22}}},
        {"right press", MouseEvent(wxEVT_RIGHT_DOWN, 1, 2), {{press, Mouse::Right, 1, 2}}},
        {"right double click", MouseEvent(wxEVT_RIGHT_DCLICK, 1, 2), {{press, Mouse::Right, 1, 2}}},
        {"right release", MouseEvent(wxEVT_RIGHT_UP, 1, 2), {{release, Mouse::Right, 1, 2}}},
        {"middle press", MouseEvent(wxEVT_MIDDLE_DOWN, 3, 4), {{press, Mouse::Middle, 3, 4}}},
        {"middle double click", MouseEvent(wxEVT_MIDDLE_DCLICK, 3, 4), {{press, Mouse::Middle, 3, 4}}},
        {"middle release", MouseEvent(wxEVT_MIDDLE_UP, 3, 4), {{release, Mouse::Middle, 3, 4}}},
        {"first extra button press", MouseEvent(wxEVT_AUX1_DOWN, 5, 6), {{press, Mouse::XButton1, 5, 6}}},
        {"first extra button double click",
         MouseEvent(wxEVT_AUX1_DCLICK, 5, 6),
         {{press, Mouse::XButton1, 5, 6}}},
        {"first extra button release", MouseEvent(wxEVT_AUX1_UP, 5, 6), {{release, Mouse::XButton1, 5, 6}}},
        {"second extra button press", MouseEvent(wxEVT_AUX2_DOWN, 7, 8), {{press, Mouse::XButton2, 7, 8}}},
        {"second extra button double click",
         MouseEvent(wxEVT_AUX2_DCLICK, 7, 8),
         {{press, Mouse::XButton2, 7, 8}}},
        {"second extra button release", MouseEvent(wxEVT_AUX2_UP, 7, 8), {{release, Mouse::XButton2, 7, 8}}},
        {"move", MouseEvent(wxEVT_MOTION, -4, 300), {{Event::MouseMoved, -4, 300}}},
        {"enter", MouseEvent(wxEVT_ENTER_WINDOW), {{Event::MouseEntered}}},
        {"leave", MouseEvent(wxEVT_LEAVE_WINDOW), {{Event::MouseLeft}}},
        {"one notch up", WheelEvent(120, 120), {{wheel, 1}}},
        {"three notches down", WheelEvent(-360, 120), {{wheel, -1}, {wheel, -1}, {wheel, -1}}},
        {"less than a notch up", WheelEvent(30, 120), {{wheel, 1}}},
        {"less than a notch down", WheelEvent(-1, 120), {{wheel, -1}}},
        {"two notches and a bit", WheelEvent(250, 120), {{wheel, 1}, {wheel, 1}}},
        {"no notch size given", WheelEvent(240, 0), {{wheel, 1}, {wheel, 1}}},
        {"not turned", WheelEvent(0, 120), {}},
        {"horizontal wheel", WheelEvent(120, 120, wxMOUSE_WHEEL_HORIZONTAL), {}},
        {"no engine counterpart", MouseEvent(wxEVT_MOUSE_CAPTURE_LOST), {}},
    };
    for (const auto& c : cases)
    {
        std::vector<std::vector<int>> out;
        for (const Event& e : TranslateWxMouse(c.in))
            out.push_back(Fields(e));
        // Comparing the whole lists checks the number of events, their order and their fields at
        // once, so an extra or missing wheel step fails the row as well.
        EXPECT_EQ(out, c.out) << c.name;
    }
}
