#ifndef SHOWNWINDOW_H
#define SHOWNWINDOW_H

#include <gtk/gtk.h>

#include <string>

// The toolkit's top-level window of that title on the display; null for none.
inline GtkWindow* ShownWindow(const std::string& title)
{
    GList* windows = gtk_window_list_toplevels();
    GtkWindow* shown = nullptr;
    for (GList* item = windows; item && !shown; item = item->next)
    {
        GtkWindow* window = GTK_WINDOW(item->data);
        const char* text = gtk_window_get_title(window);
        if (text && title == text && gtk_widget_get_mapped(GTK_WIDGET(window)))
            shown = window;
    }
    g_list_free(windows);
    return shown;
}

#endif
