#ifndef CCANVASFOCUSGUARD_H
#define CCANVASFOCUSGUARD_H

class wxWindow;

// Gives the keyboard back to the editor's canvas when a dialog over it
// closes. While the dialog is up the mouse leaves the canvas under it, which
// hands the keyboard to the palette tree; left there, the editor's keys (I, Z,
// M, the arrows, F11 and the console's typing) would pick tree items instead.
// A guard begins as its dialog opens and ends as it closes: the canvas then
// has the keyboard again when it had it as the dialog opened, or when the
// mouse is over it.
class CCanvasFocusGuard
{
public:
    // The canvas every guard looks after: the main frame's. Null for none.
    static void SetCanvas(wxWindow* canvas);

    CCanvasFocusGuard();
    // Ends the guard unless it has ended already.
    ~CCanvasFocusGuard();
    CCanvasFocusGuard(const CCanvasFocusGuard&) = delete;
    CCanvasFocusGuard& operator=(const CCanvasFocusGuard&) = delete;

    // The dialog has closed: the keyboard goes back to the canvas now, as
    // said above. Once only; the frame being destroyed gets nothing.
    void End();

private:
    bool mEnded = false;
    bool mCanvasHadFocus = false;
};

#endif
