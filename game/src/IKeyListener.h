/*
 * Receives key presses and releases; both handlers do nothing until a listener overrides them.
 */
#ifndef IKEYLISTENER_H
#define IKEYLISTENER_H

#include "input/Event.h"

class IKeyListener
{
public:
    virtual ~IKeyListener();
    virtual void KeyPressed(const System::Event::KeyEvent& key) {}
    virtual void KeyReleased(const System::Event::KeyEvent& key) {}
};

#endif
