/*
 * Builds the client message by which X11 window managers ask a window to close, and sends it to
 * the window itself. The wx overload only unwraps the GTK window. A window not yet realized, or on
 * a display other than X11, gets nothing.
 */
#include "tools/support/DisplayCloseRequest.h"

#include <wx/window.h>

#include <gdk/gdkx.h>
#include <gtk/gtk.h>

void SendCloseRequest(wxWindow* window)
{
    SendCloseRequest(GTK_WINDOW(window->GetHandle()));
}

void SendCloseRequest(GtkWindow* window)
{
    GdkWindow* gdkWindow = gtk_widget_get_window(GTK_WIDGET(window));
    if (!gdkWindow || !GDK_IS_X11_WINDOW(gdkWindow))
        return;
    GdkDisplay* display = gdk_window_get_display(gdkWindow);
    XEvent message = {};
    message.xclient.type = ClientMessage;
    message.xclient.window = GDK_WINDOW_XID(gdkWindow);
    message.xclient.message_type = gdk_x11_get_xatom_by_name_for_display(display, "WM_PROTOCOLS");
    message.xclient.format = 32;
    message.xclient.data.l[0] =
        static_cast<long>(gdk_x11_get_xatom_by_name_for_display(display, "WM_DELETE_WINDOW"));
    message.xclient.data.l[1] = CurrentTime;
    XSendEvent(GDK_DISPLAY_XDISPLAY(display), GDK_WINDOW_XID(gdkWindow), False, NoEventMask, &message);
    // Xlib buffers requests; the flush sends this one without waiting for the event loop.
    XFlush(GDK_DISPLAY_XDISPLAY(display));
}
