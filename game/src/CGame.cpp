/*
 * Drives the game loop: Update turns scaled frame time into fixed steps, and each step runs the
 * frame listeners and then empties one queue of events into the input listeners. Window events and
 * events fed by a host meet in that queue, so one dispatcher serves both. The flags for paused,
 * console open and frozen decide which frame listeners take part; key, mouse and joystick events
 * go out whatever they say. A close event ends the frame at once, before the frame-rate text and
 * the clock are reached.
 */
#include "CGame.h"

#include "CClock.h"
#include "CGameOptions.h"
#include "CRand.h"
#include "CTimeManipulator.h"
#include "GUI/CRoot.h"
#include "GUI/CTextArea.h"
#include "IFrameListener.h"
#include "IJoyListener.h"
#include "IKeyListener.h"
#include "IMouseListener.h"
#include "Logic/CDropManager.h"
#include "Logic/CLogic.h"
#include "Logic/Quests/CQuestManager.h"
#include "Rendering/CCamera.h"
#include "Utils/Diagnostics.h"
#include "audio/CAudioManager.h"
#include "commands/CCommands.h"
#include "console/CConsole.h"
#include "input/CBindManager.h"
#include "input/CInputHandler.h"
#include "input/SfmlEventTranslation.h"
#include "resourcemanager/CResourceManager.h"

#include <SFML/Graphics/RenderWindow.hpp>
#include <SFML/OpenGL.hpp>

#include <ctime>
#include <sstream>

// A destroyed listener must never stay in CGame's lists.
IFrameListener::~IFrameListener()
{
    // A listener can outlive the game during shutdown. Asking only for an existing CGame keeps
    // this destructor from creating a new one.
    if (CGame* game = CGame::GetSingletonIfExists())
        game->RemoveFrameListener(this);
}

IKeyListener::~IKeyListener()
{
    if (CGame* game = CGame::GetSingletonIfExists())
        game->RemoveKeyListener(this);
}

IMouseListener::~IMouseListener()
{
    if (CGame* game = CGame::GetSingletonIfExists())
        game->RemoveMouseListener(this);
}

IJoyListener::~IJoyListener()
{
    if (CGame* game = CGame::GetSingletonIfExists())
        game->RemoveJoyListener(this);
}

CGame::CGame()
{
    Diagnostics::Line("CGame::CGame()");
    mFrameClock.restart();
}

CGame::~CGame()
{
    Diagnostics::Line("CGame::~CGame()");
    // Only the pointer is dropped: the window came from the caller of Init, and nothing here
    // deletes it.
    mWindow = nullptr;
    mFrameListeners.Clear();
    mKeyListeners.Clear();
    mMouseListeners.Clear();
    mJoyListeners.Clear();
}

void CGame::Cleanup()
{
    Diagnostics::Line("CGame::Cleanup()");
    mWindow = nullptr;
}

void CGame::Init(sf::RenderWindow* window)
{
    CGame* game = CGame::GetSingleton();
    game->mWindow = window;

    CGameOptions* options = CGameOptions::GetSingleton();
    options->Load();
    options->UpdateResolution();

    // Both flags start true, so a GainedFocus that arrives before any LostFocus restores "frozen"
    // instead of setting the game running.
    game->mFrozen = true;
    game->mFrozenBeforeFocusLoss = true;

    // The returned pointers are ignored; the calls make sure these services exist before the
    // startup commands run below.
    CConsole::GetSingleton();
    CInputHandler::GetSingleton();
    CLogic::GetSingleton();
    CCamera::GetSingleton();
    Audio::CAudioManager::GetSingleton();
    CDropManager::GetSingleton();
    Quests::CQuestManager::GetSingleton();
    CClock::GetSingleton();

    const uint64_t now = static_cast<uint64_t>(std::time(nullptr));
    // The seed is the time in whole seconds, so two starts within the same second get the same
    // seed.
    CRand::GetSingleton()->Seed(static_cast<uint32_t>(now & 0xFFFFFFFFu));

    Audio::CAudioManager::GetSingleton()->MuteAll();

    CCommands::GetSingleton()->Execute(L"exec startup", ECommandTrust::Full);

    CTimeManipulator::GetSingleton()->SetClamp(0.1f);

    CLogic::GetSingleton()->EnterEditor();

    // glClearColor acts on the current OpenGL context, so the window must be made active first.
    // Without a window, or if activation fails, the colour is left alone.
    if (window && window->setActive(true))
        glClearColor(0.0f, 0.0f, 0.5f, 0.0f);
}

int CGame::GetRunState() const
{
    // Pause outranks the open console, which outranks frozen. RunFrozen is also the answer when
    // nothing holds the game, so callers check IsNormalPlay first.
    if (mPaused)
    {
        CLogic* logic = CLogic::GetSingletonIfExists();
        if (logic && logic->GetState() == L"pause-menu")
            return RunPauseMenu;
        return RunPaused;
    }
    if (mConsoleOpen)
        return RunConsoleOpen;
    return RunFrozen;
}

bool CGame::RunsNow(IFrameListener& listener) const
{
    return IsNormalPlay() || listener.RunsInState(GetRunState());
}

float CGame::TakeFrameTime()
{
    if (mFrameTimeSource)
        return mFrameTimeSource();
    // restart returns the elapsed time and begins again in one call, so no time slips away between
    // two frames.
    return mFrameClock.restart().asSeconds();
}

void CGame::QueueEvent(const System::Event& event)
{
    using E = System::Event;
    if (event.Type == E::MouseMoved)
        mMousePosition = sf::Vector2i(event.MouseMove.X, event.MouseMove.Y);
    else if (event.Type == E::MouseButtonPressed || event.Type == E::MouseButtonReleased)
        mMousePosition = sf::Vector2i(event.MouseButton.X, event.MouseButton.Y);
    // A button release is not taken as proof that the mouse is inside, because a button pressed in
    // the window can be let go outside it.
    if (event.Type == E::MouseLeft)
        mMouseInWindow = false;
    else if (event.Type == E::MouseEntered || event.Type == E::MouseMoved ||
             event.Type == E::MouseButtonPressed)
        mMouseInWindow = true;
    mPendingEvents.push_back(event);
}

void CGame::PollWindowEvents()
{
    // Without a window nothing is polled, but events a host has queued still reach DispatchEvents.
    if (!mWindow)
        return;
    sf::Event event;
    while (mWindow->pollEvent(event))
    {
        if (mHostFeedsInput)
            continue;
        System::Event translated;
        if (TranslateSfmlEvent(event, translated))
            QueueEvent(translated);
    }
}

void CGame::RunFrameListeners()
{
    // Read once for the whole step: a listener that pauses the game does not stop the listeners
    // after it until the next step.
    const bool normalPlay = IsNormalPlay();
    // The -1 is never passed on, since in normal play the test below stops at normalPlay.
    const int state = normalPlay ? -1 : GetRunState();
    // A step asks for the same templates, sounds and pictures by name again
    // and again: they are served as read.
    const System::Resource::CResourceManager::CSteadyScope steady;
    mFrameListeners.ForEach(
        [&](IFrameListener* listener)
        {
            if (normalPlay || listener->RunsInState(state))
                listener->FrameStarted(mStep);
        });
}

bool CGame::DispatchEvents()
{
    using E = System::Event;
    while (!mPendingEvents.empty())
    {
        // Copied, then removed before handling: pop_front destroys the queued element, and a
        // handler may queue more events, which this same loop then delivers.
        const E event = mPendingEvents.front();
        mPendingEvents.pop_front();
        switch (event.Type)
        {
        case E::Closed:
            // Events queued behind the close are dropped, and the false result makes Update
            // return.
            mPendingEvents.clear();
            if (mWindow)
                mWindow->close();
            return false;
        case E::LostFocus:
            mFrozenBeforeFocusLoss = mFrozen;
            mFrozen = true;
            // The release of a key held now may go to another window, so held binds are let go
            // here or they could stay down.
            System::Input::CBindManager::ReleaseAllBinds();
            break;
        case E::GainedFocus:
            mFrozen = mFrozenBeforeFocusLoss;
            break;
        case E::KeyPressed:
            mKeyListeners.ForEach([&](IKeyListener* l) { l->KeyPressed(event.Key); });
            break;
        case E::KeyReleased:
            mKeyListeners.ForEach([&](IKeyListener* l) { l->KeyReleased(event.Key); });
            break;
        case E::MouseButtonPressed:
            mMouseListeners.ForEach([&](IMouseListener* l) { l->MousePressed(event.MouseButton); });
            break;
        case E::MouseButtonReleased:
            mMouseListeners.ForEach([&](IMouseListener* l) { l->MouseReleased(event.MouseButton); });
            break;
        case E::MouseMoved:
            mMouseListeners.ForEach([&](IMouseListener* l) { l->MouseMoved(event.MouseMove); });
            break;
        case E::MouseWheelMoved:
            mMouseListeners.ForEach([&](IMouseListener* l) { l->MouseWheelMoved(event.MouseWheel); });
            break;
        case E::JoyButtonPressed:
            mJoyListeners.ForEach([&](IJoyListener* l) { l->JoyButtonPressed(event.JoyButton); });
            break;
        case E::JoyButtonReleased:
            mJoyListeners.ForEach([&](IJoyListener* l) { l->JoyButtonReleased(event.JoyButton); });
            break;
        case E::JoyMoved:
            mJoyListeners.ForEach([&](IJoyListener* l) { l->JoyMoved(event.JoyMove); });
            break;
        default:
            break;
        }
    }
    return true;
}

void CGame::Update()
{
    const float scaled = CTimeManipulator::GetSingleton()->ScaleFrameTime(TakeFrameTime());
    mAccumulator += scaled;
    // Reverse time would otherwise sink the accumulator for good.
    if (mAccumulator < 0.0f)
        mAccumulator = 0.0f;

    PollWindowEvents();

    // With a step of 0.025, an accumulator of 0.06 runs two steps and carries 0.01 into the next
    // frame. A short forward frame may run no step, and its events then wait in the queue.
    while (mAccumulator > mStep)
    {
        RunFrameListeners();
        if (!DispatchEvents())
            return;
        mAccumulator -= mStep;
    }
    // A frame in which time does not move forward (reverse mode) still hands
    // out the window's events, so the keys that could change the mode work.
    if (scaled <= 0.0f && !DispatchEvents())
        return;

    // Comes before the tick, so the text shows figures up to the previous frame. CClock measures
    // real time itself, untouched by the scaling above.
    UpdateFPSText();

    CClock* clock = CClock::GetSingleton();
    clock->Tick();
}

void CGame::Quit()
{
    if (mQuitHandler)
        mQuitHandler();
    else if (mWindow)
        mWindow->close();
}

namespace
{
// The root's frame-rate text; none before the root exists (and never brings
// it back during shutdown).
GUI::CTextArea* FindFPSText()
{
    GUI::CRoot* root = GUI::CRoot::GetSingletonIfExists();
    if (!root)
        return nullptr;
    GUI::CGUIObject* widget = root->FindObject("fpstext");
    // static_cast checks nothing at run time, so the kind is tested first; a widget of another
    // kind with this name counts as none.
    return widget && widget->mKind == GUI::WIDGET_TEXT_AREA ? static_cast<GUI::CTextArea*>(widget) : nullptr;
}
} // namespace

void CGame::ShowFPS(bool show)
{
    mShowFPS = show;
    if (GUI::CTextArea* text = FindFPSText())
        text->SetVisible(show, true);
}

void CGame::UpdateFPSText()
{
    CClock* clock = CClock::GetSingleton();
    // Refreshes once more than a second has passed since the last one. The start value of -1 lets
    // the first refresh through as soon as the total time is above 0.
    if (!mShowFPS || !(clock->mTotalTime > mLastFPSUpdate + 1.0f))
        return;
    std::wostringstream text;
    // The first figure is the rate of the latest frame alone; the average covers the whole run, so
    // 300 frames in 5 seconds give 60.
    text << L"FPS: " << clock->mCurrentFPS << L"\nAverageFPS: ";
    if (clock->mTotalTime > 0.0f)
        text << static_cast<float>(clock->mFrameCount) / clock->mTotalTime;
    else
        text << 0.0f;
    // Stored even when no widget is found, because GetFPSText hands it out too.
    mFPSText = text.str();
    if (GUI::CTextArea* widget = FindFPSText())
    {
        widget->mText = mFPSText;
        widget->mDirty = true;
    }
    mLastFPSUpdate = clock->mTotalTime;
}
