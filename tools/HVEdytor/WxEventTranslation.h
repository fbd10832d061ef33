#ifndef WXEVENTTRANSLATION_H
#define WXEVENTTRANSLATION_H

#include "input/Event.h"

#include <vector>

class wxKeyEvent;
class wxMouseEvent;

// The one place where the toolkit's key codes and mouse events turn into the
// engine's.
int TranslateWxKey(const wxKeyEvent& event);
// Engine events for a toolkit mouse event (a wheel turn gives one per notch);
// empty when it has no engine counterpart.
std::vector<System::Event> TranslateWxMouse(const wxMouseEvent& event);

#endif
