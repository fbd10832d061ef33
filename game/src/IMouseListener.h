/*
 * Receives mouse button, movement and wheel events; the handlers default to doing nothing, so a
 * listener may override a few of them.
 */
#ifndef IMOUSELISTENER_H
#define IMOUSELISTENER_H

#include "input/Event.h"

class IMouseListener
{
public:
    virtual ~IMouseListener();
    virtual void MousePressed(const System::Event::MouseButtonEvent& button) {}
    virtual void MouseReleased(const System::Event::MouseButtonEvent& button) {}
    virtual void MouseMoved(const System::Event::MouseMoveEvent& move) {}
    virtual void MouseWheelMoved(const System::Event::MouseWheelEvent& wheel) {}
};

#endif
