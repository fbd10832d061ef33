#include "CCanvasFocusGuard.h"

#include <wx/gdicmn.h>
#include <wx/toplevel.h>
#include <wx/utils.h>
#include <wx/weakref.h>
#include <wx/window.h>

#include <gtk/gtk.h>

namespace
{
wxWeakRef<wxWindow> gCanvas;

// Whether the canvas is the keyboard's window within its own frame: the one
// that gets the keys whenever the frame is active, whichever window of the
// display is active now (a dialog, say).
bool HasFocusInFrame(wxWindow* canvas)
{
    wxWindow* frame = wxGetTopLevelParent(canvas);
    if (!frame)
        return false;
    GtkWidget* focus = gtk_window_get_focus(GTK_WINDOW(frame->GetHandle()));
    GtkWidget* widget = static_cast<GtkWidget*>(canvas->GetHandle());
    return focus && (focus == widget || gtk_widget_is_ancestor(focus, widget));
}

bool IsMouseOver(wxWindow* canvas)
{
    return canvas->IsShownOnScreen() && canvas->GetScreenRect().Contains(wxGetMousePosition());
}
} // namespace

void CCanvasFocusGuard::SetCanvas(wxWindow* canvas)
{
    gCanvas = canvas;
}

CCanvasFocusGuard::CCanvasFocusGuard()
{
    mCanvasHadFocus = gCanvas && HasFocusInFrame(gCanvas);
}

CCanvasFocusGuard::~CCanvasFocusGuard()
{
    End();
}

void CCanvasFocusGuard::End()
{
    if (mEnded)
        return;
    mEnded = true;
    wxWindow* canvas = gCanvas;
    if (!canvas)
        return;
    const wxWindow* frame = wxGetTopLevelParent(canvas);
    if (!frame || frame->IsBeingDeleted())
        return;
    if (mCanvasHadFocus || IsMouseOver(canvas))
        canvas->SetFocus();
}
