#ifndef CPROMPTEVENTS_H
#define CPROMPTEVENTS_H

#include <cstdint>

class wxTopLevelWindow;

// The display's events while a modal prompt is up, seen before the toolkit
// gets them. GTK hands a request to close a window that lies under another
// window's modal grab to no one, and the toolkit's frame ignores one while a
// modal dialog is up, so the main frame's close box (and Alt+F4) did nothing
// under a prompt: the frame is asked to close instead, which ends the prompt
// as cancelled and then asks (CEditorWnd::OnClose). And the time of the
// user's last press or key in a prompt is kept for the canvas, which drops
// what follows it too closely (CStrayPressFilter).
class CPromptEvents
{
public:
    // The frame whose close requests go to its Close() while a prompt is up;
    // null for none.
    static void SetFrame(wxTopLevelWindow* frame);
    // A prompt is coming up: the display's events pass through here from now
    // on (again, as the toolkit's yield puts GTK's own handler back), and the
    // prompt has taken no input yet.
    static void PromptOpening();
    // A prompt has closed: the last input it took is its answer. One that
    // took none leaves the answer before it the last.
    static void PromptClosed();
    // The display's time (milliseconds) of the last press or key a prompt
    // took before it closed; 0 when none did.
    static uint32_t AnswerTime();
};

#endif
