#ifndef CSFMLWND_H
#define CSFMLWND_H

#include "CStrayPressFilter.h"

#include <SFML/Graphics/RenderWindow.hpp>
#include <SFML/System/Clock.hpp>

#include <cstdint>

#include <wx/control.h>

// The canvas: a toolkit control that is at the same time the engine's render
// window, created on the control's own native window. Constructing it starts
// the engine; every paint runs one engine frame and shows it, drawn again
// only when the scene differs from the picture on screen. Frames follow one
// another while anything may change; once the picture has stood still for a
// while and nothing in the engine runs by itself, the canvas rests (no frames
// at all) until input or a command of the editor wakes it.
class CSFMLWnd : public wxControl, public sf::RenderWindow
{
public:
    CSFMLWnd(wxWindow* parent, const wxPoint& position, const wxSize& size);
    ~CSFMLWnd() override;

    // One engine frame, drawn whatever changed, without presenting it.
    virtual void OnUpdate();
    // Frames drawn so far; a frame that would draw the picture on screen
    // again is not drawn.
    int GetDrawCount() const { return mDrawCount; }
    // Copies the control's client size into the engine.
    void UpdateGameView();
    // Frames run again from the next idle time on: something may have changed
    // what the canvas shows.
    void Wake();
    // Wakes the canvas for an event that may come from the user or change the
    // engine: anything but the toolkit's own idle, update and paint round.
    void WakeFor(const wxEvent& event);
    bool IsResting() const { return mResting; }

    // Milliseconds every frame waits after it is drawn: the program's pace of
    // about 30 frames a second. 0 draws the next frame as soon as it is asked
    // for (the tests).
    int mFrameDelay = 33;

protected:
    // The engine sees every input event of the control first (queued for its
    // next frame step); the toolkit's handlers then get it unchanged.
    bool TryBefore(wxEvent& event) override;

private:
    void OnIdle(wxIdleEvent& event);
    void OnPaint(wxPaintEvent& event);
    void OnEraseBackground(wxEraseEvent& event);
    void OnSizeChanged(wxSizeEvent& event);
    void OnChar(wxKeyEvent& event);

    void CreateRenderWindow();
    void QueueInput(wxEvent& event);
    // Whether the scene differs from the picture on screen (or the picture
    // may be gone); remembers the scene's digest for DrawScene.
    bool SceneChanged();
    void DrawScene();

    // The digest of the scene on screen, when it could be taken.
    uint64_t mDrawnDigest = 0;
    bool mDrawnKnown = false;
    uint64_t mSceneDigest = 0;
    bool mSceneKnown = false;
    // Set when the window's picture may be gone or stale: resized, focused,
    // partly uncovered.
    bool mMustDraw = true;
    int mDrawCount = 0;
    sf::Clock mSinceDrawn;
    // Frames in a row that found the picture on screen still right.
    int mStillFrames = 0;
    bool mResting = false;
    CStrayPressFilter mStrayPresses;

    wxDECLARE_EVENT_TABLE();
};

#endif
