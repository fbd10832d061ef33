#ifndef SFMLEVENTTRANSLATION_H
#define SFMLEVENTTRANSLATION_H

#include "input/Event.h"

#include <SFML/Window/Event.hpp>
#include <SFML/Window/Keyboard.hpp>

// The one place where the multimedia library's key, button and axis numbering
// turns into the engine's.
int TranslateSfmlKey(sf::Keyboard::Key key);
int TranslateSfmlMouseButton(sf::Mouse::Button button);
int TranslateSfmlJoyAxis(sf::Joystick::Axis axis);
// False when the event has no engine counterpart.
bool TranslateSfmlEvent(const sf::Event& in, System::Event& out);

#endif
