/*
 * Receives joystick button and movement events through handlers with empty bodies, so a listener
 * overrides just what it needs.
 */
#ifndef IJOYLISTENER_H
#define IJOYLISTENER_H

#include "input/Event.h"

class IJoyListener
{
public:
    virtual ~IJoyListener();
    virtual void JoyButtonPressed(const System::Event::JoyButtonEvent& button) {}
    virtual void JoyButtonReleased(const System::Event::JoyButtonEvent& button) {}
    virtual void JoyMoved(const System::Event::JoyMoveEvent& move) {}
};

#endif
