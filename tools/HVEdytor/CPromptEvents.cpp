#include "CPromptEvents.h"

#include "IUserPrompts.h"

#include <wx/toplevel.h>
#include <wx/weakref.h>

#include <gtk/gtk.h>

namespace
{
wxWeakRef<wxTopLevelWindow> gFrame;
// The last press or key of the prompt up, and of the last prompt closed.
uint32_t gLastInput = 0;
uint32_t gAnswerTime = 0;

bool IsInput(GdkEventType type)
{
    switch (type)
    {
    case GDK_BUTTON_PRESS:
    case GDK_2BUTTON_PRESS:
    case GDK_3BUTTON_PRESS:
    case GDK_BUTTON_RELEASE:
    case GDK_KEY_PRESS:
    case GDK_KEY_RELEASE:
        return true;
    default:
        return false;
    }
}

// Whether the event asks the frame to close.
bool AsksFrameToClose(const GdkEvent* event)
{
    if (event->type != GDK_DELETE || !gFrame)
        return false;
    GtkWidget* widget = static_cast<GtkWidget*>(gFrame->GetHandle());
    return widget && gtk_widget_get_window(widget) == event->any.window;
}

void HandleEvent(GdkEvent* event, gpointer)
{
    if (IsInput(event->type) && gdk_event_get_time(event) != GDK_CURRENT_TIME)
        gLastInput = gdk_event_get_time(event);
    if (IUserPrompts::IsShowing() && AsksFrameToClose(event))
    {
        gFrame->Close();
        return;
    }
    gtk_main_do_event(event);
}
} // namespace

void CPromptEvents::SetFrame(wxTopLevelWindow* frame)
{
    gFrame = frame;
}

void CPromptEvents::PromptOpening()
{
    gLastInput = 0;
    gdk_event_handler_set(HandleEvent, nullptr, nullptr);
}

void CPromptEvents::PromptClosed()
{
    // A prompt that took no input (closed by its close box, or ended by the
    // program) was not answered by a press: the answer before it, which
    // may have brought it up, is still the last, and the rest of a double
    // click on that answer's button may follow it yet.
    if (gLastInput != 0)
        gAnswerTime = gLastInput;
}

uint32_t CPromptEvents::AnswerTime()
{
    return gAnswerTime;
}
