#ifndef DISPLAYKEYS_H
#define DISPLAYKEYS_H

#include <gtk/gtk.h>

#include <vector>

// Gives the top-level window the display's keyboard focus, as a window
// manager does when the window comes up. The toolkit hears of it from the
// display a little later: gtk_window_has_toplevel_focus says when.
void FocusOnDisplay(GtkWindow* window);

// Presses the keys (X key symbols) together and lets them go, last first,
// through the keyboard of the window's display (XTest): the window that has the
// display's focus gets them as typed, each with the display's time.
void PressOnDisplay(GtkWindow* window, const std::vector<unsigned long>& keys);

#endif
