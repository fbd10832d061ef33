#ifndef CANVASFRAME_H
#define CANVASFRAME_H

#include <SFML/Graphics/Image.hpp>

class CEditorHarness;

// What the engine draws on the harness frame's canvas now: its drawables
// drawn into the canvas's back buffer over the engine's clear colour, as a
// paint does, and read back before anything is shown. Other windows over the
// canvas on a shared display do not show in it.
sf::Image CaptureCanvas(CEditorHarness& harness);

#endif
