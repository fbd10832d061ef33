#ifndef KEYS_H
#define KEYS_H

// The engine's key codes. Configuration files, bindings and every table keep
// this numbering; the toolkit's and the multimedia library's own codes are
// translated into it where their events enter the engine.
namespace Key
{
enum Code
{
    A = 'a',
    B,
    C,
    D,
    E,
    F,
    G,
    H,
    I,
    J,
    K,
    L,
    M,
    N,
    O,
    P,
    Q,
    R,
    S,
    T,
    U,
    V,
    W,
    X,
    Y,
    Z,
    Num0 = '0',
    Num1,
    Num2,
    Num3,
    Num4,
    Num5,
    Num6,
    Num7,
    Num8,
    Num9,
    Escape = 256,
    LControl,
    LShift,
    LAlt,
    LSystem,
    RControl,
    RShift,
    RAlt,
    RSystem,
    Menu,
    LBracket,
    RBracket,
    SemiColon,
    Comma,
    Period,
    Quote,
    Slash,
    BackSlash,
    Tilde,
    Equal,
    Dash,
    Space,
    Return,
    Back,
    Tab,
    PageUp,
    PageDown,
    End,
    Home,
    Insert,
    Delete,
    Add,
    Subtract,
    Multiply,
    Divide,
    Left,
    Right,
    Up,
    Down,
    Numpad0,
    Numpad1,
    Numpad2,
    Numpad3,
    Numpad4,
    Numpad5,
    Numpad6,
    Numpad7,
    Numpad8,
    Numpad9,
    F1,
    F2,
    F3,
    F4,
    F5,
    F6,
    F7,
    F8,
    F9,
    F10,
    F11,
    F12,
    F13,
    F14,
    F15,
    Pause,
    Count // 321: the first code after the keyboard keys
};
} // namespace Key

namespace Mouse
{
enum Button
{
    Left,
    Right,
    Middle,
    XButton1,
    XButton2,
    ButtonCount
};
} // namespace Mouse

namespace Joy
{
enum Axis
{
    AxisX,
    AxisY,
    AxisZ,
    AxisR,
    AxisU,
    AxisV,
    AxisPOV,
    AxisCount
};
constexpr unsigned Count = 8;
constexpr unsigned ButtonCount = 32;
} // namespace Joy

// Key codes of mouse buttons and joystick buttons in the same numbering as keys.
constexpr int MOUSE_KEY_BASE = Key::Count;   // 321 + button
constexpr int JOY_KEY_BASE = Key::Count + 5; // 326 + 100 x joystick + button
constexpr int KEY_SLOT_COUNT = 600;

#endif
