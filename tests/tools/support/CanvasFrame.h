#ifndef CANVASFRAME_H
#define CANVASFRAME_H

#include <SFML/Graphics/Image.hpp>

class CEditorHarness;

// What the engine draws on the harness frame's canvas now: its drawables
// drawn into the canvas's back buffer over the engine's clear colour, as a
// paint does, and read back before anything is shown. Other windows over the
// canvas on a shared display do not show in it.
sf::Image CaptureCanvas(CEditorHarness& harness);

// Runs frames until the engine's window is as large as the canvas; fails
// the test when it keeps another size.
void AwaitEngineSize(CEditorHarness& harness);
// The canvas resized as the frame's layout resizes it, and frames run until
// the engine's window has its size; fails the test when it keeps another.
void SizeCanvas(CEditorHarness& harness, int width, int height);
// The frame resized as a user's drag does, laid out once the display reports
// its new size, and frames run until the engine's window has the canvas's
// new size; fails the test when either keeps another. A frame of 1000 x 750
// is the editor's default.
void SizeFrame(CEditorHarness& harness, int width, int height);

#endif
