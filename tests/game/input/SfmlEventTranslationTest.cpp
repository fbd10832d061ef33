/*
 * Checks how SFML keys and window events become the engine's own codes and events. The first test
 * runs a table of key pairs through TranslateSfmlKey. The second builds sf::Event values with the
 * small helpers below, passes them to TranslateSfmlEvent and compares acceptance, kind and fields
 * with the expected row. Because different kinds carry different fields, that test flattens the
 * ones that matter into a vector of doubles, so a single comparison serves them all. Rows do not
 * depend on one another, so a new case is just a new row.
 */
#include "input/SfmlEventTranslation.h"

#include "input/Keys.h"

#include <gtest/gtest.h>

#include <vector>

using System::Event;

TEST(SfmlEventTranslation, KeysTranslateToTheEnginesCodes)
{
    using K = sf::Keyboard;
    // Letters, digits, numpad digits and function keys are sampled at both ends of their run (A
    // and Z, F1 and F15), so a mapping that is shifted or stops short shows up at one end. The
    // last row fixes -1 as the answer for a key that SFML itself cannot name.
    const struct
    {
        K::Key sfml;
        int engine;
    } cases[] = {
        {K::A, Key::A},
        {K::Z, Key::Z},
        {K::Num0, Key::Num0},
        {K::Num9, Key::Num9},
        {K::Numpad0, Key::Numpad0},
        {K::Numpad9, Key::Numpad9},
        {K::F1, Key::F1},
        {K::F15, Key::F15},
        {K::Escape, Key::Escape},
        {K::LControl, Key::LControl},
        {K::RControl, Key::RControl},
        {K::LShift, Key::LShift},
        {K::RShift, Key::RShift},
        {K::LAlt, Key::LAlt},
        {K::RAlt, Key::RAlt},
        {K::LSystem, Key::LSystem},
        {K::RSystem, Key::RSystem},
        {K::Menu, Key::Menu},
        {K::LBracket, Key::LBracket},
        {K::RBracket, Key::RBracket},
        {K::Semicolon, Key::SemiColon},
        {K::Comma, Key::Comma},
        {K::Period, Key::Period},
        {K::Quote, Key::Quote},
        {K::Slash, Key::Slash},
        {K::Backslash, Key::BackSlash},
        {K::Tilde, Key::Tilde},
        {K::Equal, Key::Equal},
        {K::Hyphen, Key::Dash},
        {K::Space, Key::Space},
        {K::Enter, Key::Return},
        {K::Backspace, Key::Back},
        {K::Tab, Key::Tab},
        {K::PageUp, Key::PageUp},
        {K::PageDown, Key::PageDown},
        {K::End, Key::End},
        {K::Home, Key::Home},
        {K::Insert, Key::Insert},
        {K::Delete, Key::Delete},
        {K::Add, Key::Add},
        {K::Subtract, Key::Subtract},
        {K::Multiply, Key::Multiply},
        {K::Divide, Key::Divide},
        {K::Left, Key::Left},
        {K::Right, Key::Right},
        {K::Up, Key::Up},
        {K::Down, Key::Down},
        {K::Pause, Key::Pause},
        {K::Unknown, -1},
    };
    // EXPECT rather than ASSERT lets the loop report every wrong pair in one run; the printed
    // number is the SFML enum value.
    for (const auto& c : cases)
        EXPECT_EQ(TranslateSfmlKey(c.sfml), c.engine) << "sf::Keyboard " << c.sfml;
}

namespace
{
sf::Event Make(sf::Event::EventType type)
{
    // SFML keeps the fields of the different kinds in one union, so a caller must afterwards fill
    // the member that belongs to the type it passed, and only that one.
    sf::Event e{};
    e.type = type;
    return e;
}

sf::Event KeyEvent(sf::Event::EventType type, sf::Keyboard::Key code, bool alt, bool control, bool shift)
{
    sf::Event e = Make(type);
    // The order is that of SFML's struct: code, alt, control, shift, system. The flags are all
    // bool, so swapping two would still compile; the rows below use uneven patterns (alt and shift
    // without control, then control alone) to expose that.
    e.key = {code, alt, control, shift, false};
    return e;
}

sf::Event Wheel(sf::Mouse::Wheel wheel, float delta)
{
    sf::Event e = Make(sf::Event::MouseWheelScrolled);
    // 5 and 6 are the pointer position, which the wheel rows do not compare.
    e.mouseWheelScroll = {wheel, delta, 5, 6};
    return e;
}

sf::Event Button(sf::Event::EventType type, sf::Mouse::Button button)
{
    sf::Event e = Make(type);
    // X and Y differ, so a translation that swaps them fails.
    e.mouseButton = {button, 11, 12};
    return e;
}

sf::Event JoyMove(sf::Joystick::Axis axis)
{
    sf::Event e = Make(sf::Event::JoystickMoved);
    // -40.5 has an exact binary form, so it passes from float to double unchanged and can be
    // compared for equality.
    e.joystickMove = {2, axis, -40.5f};
    return e;
}
} // namespace

// Every kind of window event with its fields; events the engine has no
// counterpart for are refused.
TEST(SfmlEventTranslation, EventsKeepTheirKindAndFields)
{
    struct Case
    {
        const char* name;
        sf::Event in;
        bool translated;
        // Compared only when translated is true; the refused rows hold Event::Closed and an empty
        // list as mere filler.
        Event::EventType type;
        // The fields that matter for the kind, in order.
        std::vector<double> fields;
    };
    sf::Event resized = Make(sf::Event::Resized);
    resized.size = {640, 480};
    sf::Event text = Make(sf::Event::TextEntered);
    // This code point needs more than 16 bits: cut to 16 it would arrive as 0xF600.
    text.text.unicode = 0x1F600;
    sf::Event moved = Make(sf::Event::MouseMoved);
    // The negative X checks that the sign survives.
    moved.mouseMove = {-3, 700};
    sf::Event joyButton = Make(sf::Event::JoystickButtonReleased);
    // Button 31 is the last one SFML can report, as its joysticks have 32 buttons counted from 0.
    joyButton.joystickButton = {1, 31};
    // Of a vertical wheel's delta only the direction is kept: 2.5 becomes 1, -0.25 becomes -1, and
    // 0 has no direction, so the event is refused. Both hat axes arrive as the one AxisPOV, so the
    // engine's event does not tell them apart.
    const Case cases[] = {
        {"closed", Make(sf::Event::Closed), true, Event::Closed, {}},
        {"resized", resized, true, Event::Resized, {640, 480}},
        {"focus lost", Make(sf::Event::LostFocus), true, Event::LostFocus, {}},
        {"focus gained", Make(sf::Event::GainedFocus), true, Event::GainedFocus, {}},
        {"text", text, true, Event::TextEntered, {0x1F600}},
        {"key with modifiers",
         KeyEvent(sf::Event::KeyPressed, sf::Keyboard::Q, true, false, true),
         true,
         Event::KeyPressed,
         {Key::Q, 1, 0, 1}},
        {"key released",
         KeyEvent(sf::Event::KeyReleased, sf::Keyboard::F5, false, true, false),
         true,
         Event::KeyReleased,
         {Key::F5, 0, 1, 0}},
        {"unknown key",
         KeyEvent(sf::Event::KeyPressed, sf::Keyboard::Unknown, false, false, false),
         false,
         Event::Closed,
         {}},
        {"wheel up", Wheel(sf::Mouse::VerticalWheel, 2.5f), true, Event::MouseWheelMoved, {1}},
        {"wheel down", Wheel(sf::Mouse::VerticalWheel, -0.25f), true, Event::MouseWheelMoved, {-1}},
        {"wheel not turned", Wheel(sf::Mouse::VerticalWheel, 0.0f), false, Event::Closed, {}},
        {"horizontal wheel", Wheel(sf::Mouse::HorizontalWheel, 1.0f), false, Event::Closed, {}},
        {"left press",
         Button(sf::Event::MouseButtonPressed, sf::Mouse::Left),
         true,
         Event::MouseButtonPressed,
         {Mouse::Left, 11, 12}},
        {"second extra button release",
         Button(sf::Event::MouseButtonReleased, sf::Mouse::XButton2),
         true,
         Event::MouseButtonReleased,
         {Mouse::XButton2, 11, 12}},
        {"no such button",
         Button(sf::Event::MouseButtonPressed, sf::Mouse::ButtonCount),
         false,
         Event::Closed,
         {}},
        {"mouse moved", moved, true, Event::MouseMoved, {-3, 700}},
        {"mouse entered", Make(sf::Event::MouseEntered), true, Event::MouseEntered, {}},
        {"mouse left", Make(sf::Event::MouseLeft), true, Event::MouseLeft, {}},
        {"joystick button", joyButton, true, Event::JoyButtonReleased, {1, 31}},
        {"joystick axis", JoyMove(sf::Joystick::V), true, Event::JoyMoved, {2, Joy::AxisV, -40.5}},
        {"hat, across", JoyMove(sf::Joystick::PovX), true, Event::JoyMoved, {2, Joy::AxisPOV, -40.5}},
        {"hat, along", JoyMove(sf::Joystick::PovY), true, Event::JoyMoved, {2, Joy::AxisPOV, -40.5}},
        {"touch", Make(sf::Event::TouchBegan), false, Event::Closed, {}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Event out;
        // A wrong answer ends the test here, because the checks below read out, which has meaning
        // only after a successful translation.
        ASSERT_EQ(TranslateSfmlEvent(c.in, out), c.translated);
        if (!c.translated)
            continue;
        EXPECT_EQ(out.Type, c.type);
        std::vector<double> fields;
        // The switch follows the kind that actually came out, not the expected one, since the
        // check above does not stop the test on a mismatch.
        switch (out.Type)
        {
        case Event::Resized:
            fields = {double(out.Size.Width), double(out.Size.Height)};
            break;
        case Event::TextEntered:
            fields = {double(out.Text.Unicode)};
            break;
        case Event::KeyPressed:
        case Event::KeyReleased:
            fields = {double(out.Key.Code), double(out.Key.Alt), double(out.Key.Control),
                      double(out.Key.Shift)};
            break;
        case Event::MouseWheelMoved:
            fields = {double(out.MouseWheel.Delta)};
            break;
        case Event::MouseButtonPressed:
        case Event::MouseButtonReleased:
            fields = {double(out.MouseButton.Button), double(out.MouseButton.X), double(out.MouseButton.Y)};
            break;
        case Event::MouseMoved:
            fields = {double(out.MouseMove.X), double(out.MouseMove.Y)};
            break;
        case Event::JoyButtonPressed:
        case Event::JoyButtonReleased:
            fields = {double(out.JoyButton.JoystickId), double(out.JoyButton.Button)};
            break;
        case Event::JoyMoved:
            fields = {double(out.JoyMove.JoystickId), double(out.JoyMove.Axis), double(out.JoyMove.Position)};
            break;
        // Kinds without fields, such as Closed or MouseEntered, leave the vector empty, which
        // matches the empty list in their rows.
        default:
            break;
        }
        // Exact equality is sound here because each value is a small integer or -40.5, and a
        // double holds these exactly.
        EXPECT_EQ(fields, c.fields);
    }
}
