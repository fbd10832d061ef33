/*
 * Both functions talk to the X server directly, so the toolkit learns of focus and keys through
 * its ordinary events. On a display other than X11 they do nothing. Focus must have arrived before
 * keys are pressed, because the keys go to whichever window holds it.
 */
#include "tools/support/DisplayKeys.h"

#include <gdk/gdkx.h>

#include <X11/extensions/XTest.h>

namespace
{
Display* XDisplayOf(GtkWindow* window)
{
    GdkDisplay* display = gtk_widget_get_display(GTK_WIDGET(window));
    return GDK_IS_X11_DISPLAY(display) ? GDK_DISPLAY_XDISPLAY(display) : nullptr;
}
} // namespace

void FocusOnDisplay(GtkWindow* window)
{
    Display* display = XDisplayOf(window);
    GdkWindow* gdkWindow = gtk_widget_get_window(GTK_WIDGET(window));
    if (!display || !gdkWindow || !GDK_IS_X11_WINDOW(gdkWindow))
        return;
    XSetInputFocus(display, GDK_WINDOW_XID(gdkWindow), RevertToParent, CurrentTime);
    XFlush(display);
}

void PressOnDisplay(GtkWindow* window, const std::vector<unsigned long>& keys)
{
    Display* display = XDisplayOf(window);
    if (!display)
        return;
    for (const unsigned long key : keys)
        XTestFakeKeyEvent(display, XKeysymToKeycode(display, key), True, CurrentTime);
    // Released in reverse, as a hand does: Control and S go down in that order, then S comes up
    // before Control.
    for (auto key = keys.rbegin(); key != keys.rend(); ++key)
        XTestFakeKeyEvent(display, XKeysymToKeycode(display, *key), False, CurrentTime);
    XFlush(display);
}
