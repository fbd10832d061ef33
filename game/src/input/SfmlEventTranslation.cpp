/*
 * Turns SFML events into engine events. TranslateSfmlEvent branches on the type, sends key, mouse
 * button and axis numbers through the three helpers, and fills the union member that belongs to
 * the type it sets. A helper answers -1 for a code the engine does not know, and the event is then
 * refused before the output is touched. The output counts only after a true result, since a wheel
 * event without movement writes it and still returns false.
 */
#include "input/SfmlEventTranslation.h"

#include "input/Keys.h"

// Letters, digits and function keys are mapped by their distance from the first of their run,
// which needs both enumerations to keep these runs unbroken and in the same order. The other keys
// are paired one by one.
int TranslateSfmlKey(sf::Keyboard::Key key)
{
    using K = sf::Keyboard;
    // SFML counts its letters from 0 and the engine from 'a' (97), so C, two after A, becomes 99.
    if (key >= K::A && key <= K::Z)
        return Key::A + (key - K::A);
    if (key >= K::Num0 && key <= K::Num9)
        return Key::Num0 + (key - K::Num0);
    // The number pad has codes of its own, apart from the digit row: Numpad5 becomes 295 + 5 =
    // 300, while Num5 becomes '5', which is 53.
    if (key >= K::Numpad0 && key <= K::Numpad9)
        return Key::Numpad0 + (key - K::Numpad0);
    if (key >= K::F1 && key <= K::F15)
        return Key::F1 + (key - K::F1);
    // Pairing by name keeps these keys independent of the order in either enumeration, and bridges
    // different names such as Hyphen and Dash or Enter and Return.
    switch (key)
    {
    case K::Escape:
        return Key::Escape;
    case K::LControl:
        return Key::LControl;
    case K::LShift:
        return Key::LShift;
    case K::LAlt:
        return Key::LAlt;
    case K::LSystem:
        return Key::LSystem;
    case K::RControl:
        return Key::RControl;
    case K::RShift:
        return Key::RShift;
    case K::RAlt:
        return Key::RAlt;
    case K::RSystem:
        return Key::RSystem;
    case K::Menu:
        return Key::Menu;
    case K::LBracket:
        return Key::LBracket;
    case K::RBracket:
        return Key::RBracket;
    case K::Semicolon:
        return Key::SemiColon;
    case K::Comma:
        return Key::Comma;
    case K::Period:
        return Key::Period;
    case K::Quote:
        return Key::Quote;
    case K::Slash:
        return Key::Slash;
    case K::Backslash:
        return Key::BackSlash;
    case K::Tilde:
        return Key::Tilde;
    case K::Equal:
        return Key::Equal;
    case K::Hyphen:
        return Key::Dash;
    case K::Space:
        return Key::Space;
    case K::Enter:
        return Key::Return;
    case K::Backspace:
        return Key::Back;
    case K::Tab:
        return Key::Tab;
    case K::PageUp:
        return Key::PageUp;
    case K::PageDown:
        return Key::PageDown;
    case K::End:
        return Key::End;
    case K::Home:
        return Key::Home;
    case K::Insert:
        return Key::Insert;
    case K::Delete:
        return Key::Delete;
    case K::Add:
        return Key::Add;
    case K::Subtract:
        return Key::Subtract;
    case K::Multiply:
        return Key::Multiply;
    case K::Divide:
        return Key::Divide;
    case K::Left:
        return Key::Left;
    case K::Right:
        return Key::Right;
    case K::Up:
        return Key::Up;
    case K::Down:
        return Key::Down;
    case K::Pause:
        return Key::Pause;
    // SFML's Unknown key is -1, below the first letter, so it passes every range test and ends
    // here too.
    default:
        return -1;
    }
}

// The result is a button number from 0 to 4, not a key code. As a key it needs MOUSE_KEY_BASE
// added: Right is 1 and its key code 321 + 1 = 322.
int TranslateSfmlMouseButton(sf::Mouse::Button button)
{
    switch (button)
    {
    case sf::Mouse::Left:
        return Mouse::Left;
    case sf::Mouse::Right:
        return Mouse::Right;
    case sf::Mouse::Middle:
        return Mouse::Middle;
    case sf::Mouse::XButton1:
        return Mouse::XButton1;
    case sf::Mouse::XButton2:
        return Mouse::XButton2;
    default:
        return -1;
    }
}

int TranslateSfmlJoyAxis(sf::Joystick::Axis axis)
{
    switch (axis)
    {
    case sf::Joystick::X:
        return Joy::AxisX;
    case sf::Joystick::Y:
        return Joy::AxisY;
    case sf::Joystick::Z:
        return Joy::AxisZ;
    case sf::Joystick::R:
        return Joy::AxisR;
    case sf::Joystick::U:
        return Joy::AxisU;
    case sf::Joystick::V:
        return Joy::AxisV;
    // The engine has a single axis number for the hat, so both SFML hat axes arrive under it.
    case sf::Joystick::PovX:
    case sf::Joystick::PovY:
        return Joy::AxisPOV;
    default:
        return -1;
    }
}

bool TranslateSfmlEvent(const sf::Event& in, System::Event& out)
{
    using E = System::Event;
    switch (in.type)
    {
    case sf::Event::Closed:
        out.Type = E::Closed;
        return true;
    case sf::Event::Resized:
        out.Type = E::Resized;
        out.Size = {in.size.width, in.size.height};
        return true;
    case sf::Event::LostFocus:
        out.Type = E::LostFocus;
        return true;
    case sf::Event::GainedFocus:
        out.Type = E::GainedFocus;
        return true;
    case sf::Event::TextEntered:
        out.Type = E::TextEntered;
        // A typed letter reaches the engine twice, as KeyPressed with a key code and as
        // TextEntered with the character, so a listener should act on one of them.
        out.Text = {in.text.unicode};
        return true;
    case sf::Event::KeyPressed:
    case sf::Event::KeyReleased:
    {
        const int code = TranslateSfmlKey(in.key.code);
        // Tested before anything is written, so a refused key leaves the output as it was and no
        // listener meets the code -1, which also ends KEY_NAMES.
        if (code < 0)
            return false;
        out.Type = in.type == sf::Event::KeyPressed ? E::KeyPressed : E::KeyReleased;
        out.Key = {code, in.key.alt, in.key.control, in.key.shift};
        return true;
    }
    case sf::Event::MouseWheelScrolled:
        // MouseWheelEvent has no field for the wheel, so sideways scrolling would be taken for
        // vertical if it went through.
        if (in.mouseWheelScroll.wheel != sf::Mouse::VerticalWheel)
            return false;
        out.Type = E::MouseWheelMoved;
        // Only the direction is kept. SFML's delta is a float and a fine wheel may send 0.25,
        // which a plain conversion to int would turn into 0; here 0.25 gives 1 and -3.0 gives -1.
        out.MouseWheel = {in.mouseWheelScroll.delta > 0 ? 1 : (in.mouseWheelScroll.delta < 0 ? -1 : 0)};
        return out.MouseWheel.Delta != 0;
    case sf::Event::MouseButtonPressed:
    case sf::Event::MouseButtonReleased:
    {
        const int button = TranslateSfmlMouseButton(in.mouseButton.button);
        if (button < 0)
            return false;
        out.Type = in.type == sf::Event::MouseButtonPressed ? E::MouseButtonPressed : E::MouseButtonReleased;
        out.MouseButton = {button, in.mouseButton.x, in.mouseButton.y};
        return true;
    }
    case sf::Event::MouseMoved:
        out.Type = E::MouseMoved;
        out.MouseMove = {in.mouseMove.x, in.mouseMove.y};
        return true;
    case sf::Event::MouseEntered:
        out.Type = E::MouseEntered;
        return true;
    case sf::Event::MouseLeft:
        out.Type = E::MouseLeft;
        return true;
    case sf::Event::JoystickButtonPressed:
    case sf::Event::JoystickButtonReleased:
        out.Type = in.type == sf::Event::JoystickButtonPressed ? E::JoyButtonPressed : E::JoyButtonReleased;
        // Both numbers pass unchanged, as SFML also counts 8 joysticks and 32 buttons from 0, like
        // Joy::Count and Joy::ButtonCount.
        out.JoyButton = {in.joystickButton.joystickId, in.joystickButton.button};
        return true;
    case sf::Event::JoystickMoved:
    {
        const int axis = TranslateSfmlJoyAxis(in.joystickMove.axis);
        if (axis < 0)
            return false;
        out.Type = E::JoyMoved;
        // The position keeps SFML's scale of -100 to 100.
        out.JoyMove = {in.joystickMove.joystickId, axis, in.joystickMove.position};
        return true;
    }
    // SFML's older MouseWheelMoved ends here as well. It comes along with MouseWheelScrolled for
    // the same vertical turn, so translating both would count the turn twice.
    default:
        return false;
    }
}
