#ifndef CONTROLSSCHEME_H
#define CONTROLSSCHEME_H

#include <string>
#include <vector>

// A key that replaces a binding's key on one platform.
struct KeyOverride
{
    std::string platform;
    int key = 0;
};

// One action's binding as the configuration file holds it.
struct KeyBindingRecord
{
    // Display name of the scheme; set only in the user's own key changes and in
    // records that a key change wrote.
    std::string controls;
    std::string name;
    // -1: unbound.
    int key = -1;
    // Minimal time between two presses; -1: none.
    float lock = -1.0f;
    std::vector<KeyOverride> overrides;
};

// A named set of key bindings for one player.
struct ControlsScheme
{
    enum EFlags
    {
        MouseLook = 1,
        MouseCast = 2,
        Listed = 4,
        SeparateSequenceKeys = 8,
        AbsoluteMovement = 16
    };

    int player = 0;
    // A locale key when it begins with "$".
    std::string name;
    std::string desc;
    std::string menuDesc;
    int flags = 0;
    std::vector<KeyBindingRecord> bindings;
};

#endif
