#include "input/KeyNames.h"

#include "input/Keys.h"

// clang-format off
const KeyName KEY_NAMES[] = {
    {Key::A, "A"}, {Key::B, "B"}, {Key::C, "C"}, {Key::D, "D"}, {Key::E, "E"}, {Key::F, "F"}, {Key::G, "G"},
    {Key::H, "H"}, {Key::I, "I"}, {Key::J, "J"}, {Key::K, "K"}, {Key::L, "L"}, {Key::M, "M"}, {Key::N, "N"},
    {Key::O, "O"}, {Key::P, "P"}, {Key::Q, "Q"}, {Key::R, "R"}, {Key::S, "S"}, {Key::T, "T"}, {Key::U, "U"},
    {Key::V, "V"}, {Key::W, "W"}, {Key::X, "X"}, {Key::Y, "Y"}, {Key::Z, "Z"},
    {Key::Num0, "0"}, {Key::Num1, "1"}, {Key::Num2, "2"}, {Key::Num3, "3"}, {Key::Num4, "4"},
    {Key::Num5, "5"}, {Key::Num6, "6"}, {Key::Num7, "7"}, {Key::Num8, "8"}, {Key::Num9, "9"},
    {Key::LControl, "LCtrl"}, {Key::LShift, "LShift"}, {Key::LAlt, "LAlt"},
    {Key::RControl, "RCtrl"}, {Key::RShift, "RShift"}, {Key::RAlt, "RAlt"},
    {Key::LBracket, "["}, {Key::RBracket, "]"}, {Key::SemiColon, ";"}, {Key::Comma, ","}, {Key::Period, "."},
    {Key::Quote, "'"}, {Key::Slash, "/"}, {Key::BackSlash, "\\"}, {Key::Tilde, "~"}, {Key::Equal, "="},
    {Key::Dash, "_"},
    {Key::Space, "Space"}, {Key::Return, "Enter"}, {Key::Back, "Bkspc"}, {Key::Tab, "Tab"},
    {Key::PageUp, "PgUp"}, {Key::PageDown, "PgDn"}, {Key::End, "End"}, {Key::Home, "Home"},
    {Key::Insert, "Ins"}, {Key::Delete, "Del"},
    {Key::Add, "Num+"}, {Key::Subtract, "Num-"}, {Key::Multiply, "Num*"}, {Key::Divide, "Num/"},
    {Key::Left, "Left"}, {Key::Right, "Right"}, {Key::Up, "Up"}, {Key::Down, "Down"},
    {Key::Numpad0, "Num0"}, {Key::Numpad1, "Num1"}, {Key::Numpad2, "Num2"}, {Key::Numpad3, "Num3"},
    {Key::Numpad4, "Num4"}, {Key::Numpad5, "Num5"}, {Key::Numpad6, "Num6"}, {Key::Numpad7, "Num7"},
    {Key::Numpad8, "Num8"}, {Key::Numpad9, "Num9"},
    {Key::F1, "F1"}, {Key::F2, "F2"}, {Key::F3, "F3"}, {Key::F4, "F4"}, {Key::F5, "F5"}, {Key::F6, "F6"},
    {Key::F7, "F7"}, {Key::F8, "F8"}, {Key::F9, "F9"}, {Key::F10, "F10"}, {Key::F11, "F11"}, {Key::F12, "F12"},
    {MOUSE_KEY_BASE + Mouse::Left, "LMB"}, {MOUSE_KEY_BASE + Mouse::Right, "RMB"},
    {MOUSE_KEY_BASE + Mouse::Middle, "MMB"}, {MOUSE_KEY_BASE + Mouse::XButton1, "XMB1"},
    {MOUSE_KEY_BASE + Mouse::XButton2, "XMB2"},
    {-1, ""}};
// clang-format on
