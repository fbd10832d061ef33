#ifndef DISPLAYCLOSEREQUEST_H
#define DISPLAYCLOSEREQUEST_H

#include <gtk/gtk.h>

class wxWindow;

// Sends the top-level window the request its close box makes: the window
// manager's WM_DELETE_WINDOW message, through the X server, which the
// toolkit reads in its event loop as it reads any window manager's.
void SendCloseRequest(wxWindow* window);
// The same for a window the toolkit made without a wx window of its own (a
// message box, a file dialog).
void SendCloseRequest(GtkWindow* window);

#endif
