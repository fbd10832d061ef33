#ifndef DISPLAYCLOSEREQUEST_H
#define DISPLAYCLOSEREQUEST_H

class wxWindow;

// Sends the top-level window the request its close box makes: the window
// manager's WM_DELETE_WINDOW message, through the X server, which the
// toolkit reads in its event loop as it reads any window manager's.
void SendCloseRequest(wxWindow* window);

#endif
