#ifndef CGAME_H
#define CGAME_H

#include "Utils/CListenerList.h"
#include "Utils/CSingleton.h"
#include "input/Event.h"

#include <SFML/System/Clock.hpp>
#include <SFML/System/Vector2.hpp>

#include <deque>
#include <functional>
#include <string>

namespace sf
{
class RenderWindow;
}

class IFrameListener;
class IKeyListener;
class IMouseListener;
class IJoyListener;

// The engine's heart: started once by the host window, which then calls Update
// once per repaint. The world advances in fixed steps of 0.025 s; each step
// runs the frame listeners allowed in the current run state, then hands the
// pending window events to the key, mouse and joystick listeners.
class CGame : public CSingleton<CGame>
{
    friend class CSingleton<CGame>;

public:
    enum RunState
    {
        RunPaused = 0,
        RunConsoleOpen = 1,
        RunFrozen = 2,
        RunPauseMenu = 3
    };

    void Cleanup() override;

    // Starts the engine on the host's render window.
    static void Init(sf::RenderWindow* window);
    // One frame: scaled frame time, fixed steps, listeners, events, clock.
    void Update();

    void ShowFPS(bool show);
    bool IsShowingFPS() const { return mShowFPS; }
    const std::wstring& GetFPSText() const { return mFPSText; }

    sf::RenderWindow* GetWindow() const { return mWindow; }
    int GetRunState() const;
    // Nothing holds the game: every frame listener runs.
    bool IsNormalPlay() const { return !mPaused && !mConsoleOpen && !mFrozen; }
    // Whether the listener runs in the steps of now: all of them in normal
    // play, otherwise those that accept the run state.
    bool RunsNow(IFrameListener& listener) const;

    // Registration; a listener stays until it is destroyed (its destructor
    // forgets it) or removed explicitly. Listeners are told in the order they
    // were added.
    void AddFrameListener(IFrameListener* listener) { mFrameListeners.Add(listener); }
    void AddKeyListener(IKeyListener* listener) { mKeyListeners.Add(listener); }
    void AddMouseListener(IMouseListener* listener) { mMouseListeners.Add(listener); }
    void AddJoyListener(IJoyListener* listener) { mJoyListeners.Add(listener); }
    void RemoveFrameListener(IFrameListener* listener) { mFrameListeners.Remove(listener); }
    void RemoveKeyListener(IKeyListener* listener) { mKeyListeners.Remove(listener); }
    void RemoveMouseListener(IMouseListener* listener) { mMouseListeners.Remove(listener); }
    void RemoveJoyListener(IJoyListener* listener) { mJoyListeners.Remove(listener); }

    // Events from a host that delivers the window's input itself (the editor's
    // canvas): queued and dispatched in the next step, like the window's own.
    void QueueEvent(const System::Event& event);
    // The window's input state: the mouse position (window pixels) as of the
    // last queued event, so code running before the engine's next step (the
    // editor frame's handlers) sees where the click happened.
    sf::Vector2i GetMousePosition() const { return mMousePosition; }
    // False once the mouse has left the window, until it comes back: the
    // position above is then only where it was last seen.
    bool IsMouseInWindow() const { return mMouseInWindow; }
    // When the host feeds input, the render window's own queue is drained and
    // discarded so input is never seen twice.
    void SetHostFeedsInput(bool feeds) { mHostFeedsInput = feeds; }

    // Where the raw frame time comes from; tests drive exact frame times.
    void SetFrameTimeSource(std::function<float()> source) { mFrameTimeSource = std::move(source); }
    // The time since the last frame is not played: the host held the frames
    // back while nothing could change.
    void DropFrameTime() { mFrameClock.restart(); }

    // Ends the program as its host ends it: the editor closes its main frame
    // as the frame's close button does (asking to save the map). Without a
    // host handler the render window is closed. "quit" and the main menu's
    // exit come here.
    void Quit();
    void SetQuitHandler(std::function<void()> handler) { mQuitHandler = std::move(handler); }

    sf::RenderWindow* mWindow = nullptr;
    CListenerList<IFrameListener> mFrameListeners;
    CListenerList<IKeyListener> mKeyListeners;
    CListenerList<IMouseListener> mMouseListeners;
    CListenerList<IJoyListener> mJoyListeners;
    bool mPaused = false;
    bool mConsoleOpen = false;
    bool mFrozen = false;
    bool mFrozenBeforeFocusLoss = false;
    bool mShowFPS = false;
    float mAccumulator = 0.0f;
    float mStep = 0.025f;

private:
    CGame();
    ~CGame() override;

    float TakeFrameTime();
    void PollWindowEvents();
    void RunFrameListeners();
    // False when a closed event ended the frame.
    bool DispatchEvents();
    void UpdateFPSText();

    std::deque<System::Event> mPendingEvents;
    sf::Vector2i mMousePosition;
    bool mMouseInWindow = true;
    bool mHostFeedsInput = false;
    std::function<float()> mFrameTimeSource;
    std::function<void()> mQuitHandler;
    sf::Clock mFrameClock;
    std::wstring mFPSText;
    float mLastFPSUpdate = -1.0f;
};

#endif
