#include "CSFMLWnd.h"

#include "CGame.h"
#include "CGameOptions.h"
#include "EngineRest.h"
#include "Rendering/CCamera.h"
#include "Rendering/CDrawableManager.h"
#include "Rendering/CFrameCapture.h"
#include "Rendering/CSceneDigest.h"
#include "Rendering/PostProcessing/CPostProcessing.h"
#include "Utils/Diagnostics.h"
#include "WxEventTranslation.h"

#include <SFML/OpenGL.hpp>

#include <wx/app.h>
#include <wx/dcclient.h>
#include <wx/utils.h>

#include <gdk/gdkx.h>
#include <gtk/gtk.h>

#include <GL/glx.h>

// clang-format off
wxBEGIN_EVENT_TABLE(CSFMLWnd, wxControl)
    EVT_IDLE(CSFMLWnd::OnIdle)
    EVT_PAINT(CSFMLWnd::OnPaint)
    EVT_ERASE_BACKGROUND(CSFMLWnd::OnEraseBackground)
    EVT_SIZE(CSFMLWnd::OnSizeChanged)
    EVT_CHAR(CSFMLWnd::OnChar)
wxEND_EVENT_TABLE()
    // clang-format on

    CSFMLWnd::CSFMLWnd(wxWindow* parent, const wxPoint& position, const wxSize& size)
{
    // The engine paints every pixel; the toolkit must never clear the window.
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    wxControl::Create(parent, wxID_ANY, position, size, wxWANTS_CHARS | wxBORDER_NONE, wxDefaultValidator,
                      "control");
    CreateRenderWindow();
    CGame::GetSingleton()->SetHostFeedsInput(true);
    CGame::Init(this);
}

CSFMLWnd::~CSFMLWnd()
{
    sf::RenderWindow::close();
}

namespace
{
// The X window's visual fixes which GL buffers a context on it can have; the
// toolkit's default visual has no depth or stencil buffer.
void ChooseGLVisual(GtkWidget* widget)
{
    GdkDisplay* display = gtk_widget_get_display(widget);
    if (!GDK_IS_X11_DISPLAY(display))
        return;
    Display* xdisplay = GDK_DISPLAY_XDISPLAY(display);
    int attributes[] = {GLX_RGBA,
                        GLX_DOUBLEBUFFER,
                        GLX_RED_SIZE,
                        8,
                        GLX_GREEN_SIZE,
                        8,
                        GLX_BLUE_SIZE,
                        8,
                        GLX_DEPTH_SIZE,
                        24,
                        GLX_STENCIL_SIZE,
                        8,
                        None};
    XVisualInfo* info = glXChooseVisual(xdisplay, DefaultScreen(xdisplay), attributes);
    if (!info)
        return;
    GdkVisual* visual = gdk_x11_screen_lookup_visual(gtk_widget_get_screen(widget), info->visualid);
    XFree(info);
    if (visual)
        gtk_widget_set_visual(widget, visual);
}
} // namespace

void CSFMLWnd::CreateRenderWindow()
{
    // On GTK a control has no X11 window of its own until it is realized and
    // made native; the X server must know the window before the multimedia
    // library's own display connection attaches its GL context to it.
    GtkWidget* widget = static_cast<GtkWidget*>(GetHandle());
    ChooseGLVisual(widget);
    gtk_widget_realize(widget);
    GdkWindow* gdkWindow = GTKGetDrawingWindow();
    if (!gdkWindow)
        gdkWindow = gtk_widget_get_window(widget);
    if (!gdkWindow || !GDK_IS_X11_WINDOW(gdkWindow))
    {
        Diagnostics::Printf("error: CSFMLWnd::CreateRenderWindow: the canvas has no X11 window "
                            "(run with GDK_BACKEND=x11)\n");
        return;
    }
    gdk_window_ensure_native(gdkWindow);
    // No background for the X server to paint over the engine's frame.
    G_GNUC_BEGIN_IGNORE_DEPRECATIONS
    gdk_window_set_background_pattern(gdkWindow, nullptr);
    G_GNUC_END_IGNORE_DEPRECATIONS
    gdk_display_sync(gdk_window_get_display(gdkWindow));

    const sf::WindowHandle handle = GDK_WINDOW_XID(gdkWindow);
    sf::RenderWindow::create(handle, sf::ContextSettings(24, 8, 0));
}

bool CSFMLWnd::TryBefore(wxEvent& event)
{
    WakeFor(event);
    // The rest of a double click on a prompt's button, which the canvas got
    // as the prompt closed: handled, as nothing.
    if (mStrayPresses.Drops(event))
        return true;
    QueueInput(event);
    return wxControl::TryBefore(event);
}

void CSFMLWnd::QueueInput(wxEvent& event)
{
    CGame* game = CGame::GetSingletonIfExists();
    if (!game)
        return;
    using E = System::Event;
    const wxEventType type = event.GetEventType();
    if (type == wxEVT_KEY_DOWN || type == wxEVT_KEY_UP)
    {
        const wxKeyEvent& key = static_cast<const wxKeyEvent&>(event);
        const int code = TranslateWxKey(key);
        if (code < 0)
            return;
        E e;
        e.Type = type == wxEVT_KEY_DOWN ? E::KeyPressed : E::KeyReleased;
        e.Key = {code, key.AltDown(), key.ControlDown(), key.ShiftDown()};
        game->QueueEvent(e);
    }
    else if (event.IsKindOf(wxCLASSINFO(wxMouseEvent)))
    {
        for (const E& e : TranslateWxMouse(static_cast<const wxMouseEvent&>(event)))
            game->QueueEvent(e);
    }
    else if (type == wxEVT_SET_FOCUS || type == wxEVT_KILL_FOCUS)
    {
        mMustDraw = true;
        E e;
        e.Type = type == wxEVT_SET_FOCUS ? E::GainedFocus : E::LostFocus;
        game->QueueEvent(e);
    }
}

void CSFMLWnd::OnIdle(wxIdleEvent& event)
{
    if (!mResting)
        Refresh(true);
}

void CSFMLWnd::WakeFor(const wxEvent& event)
{
    const wxEventType type = event.GetEventType();
    if (type != wxEVT_IDLE && type != wxEVT_UPDATE_UI && type != wxEVT_PAINT &&
        type != wxEVT_ERASE_BACKGROUND && type != wxEVT_NC_PAINT)
        Wake();
}

void CSFMLWnd::Wake()
{
    mStillFrames = 0;
    if (mResting)
    {
        mResting = false;
        // Nothing ran meanwhile, so no time passed for the engine.
        if (CGame* game = CGame::GetSingletonIfExists())
            game->DropFrameTime();
    }
    wxWakeUpIdle();
}

void CSFMLWnd::OnPaint(wxPaintEvent& event)
{
    wxPaintDC dc(this);
    // A paint for part of the window comes from the system (another window
    // uncovered it): that part has to be drawn whatever the scene does.
    const wxSize client = GetClientSize();
    if (GetUpdateRegion().GetBox() != wxRect(0, 0, client.x, client.y))
        mMustDraw = true;
    // The system asked for this paint while the canvas rested.
    if (mResting)
        CGame::GetSingleton()->DropFrameTime();
    CGame::GetSingleton()->Update();
    if (SceneChanged())
    {
        DrawScene();
        sf::RenderWindow::display();
        mStillFrames = 0;
    }
    else if (mSceneKnown)
        ++mStillFrames;
    // About a third of a second of the same picture at the program's pace.
    constexpr int kStillFramesBeforeRest = 10;
    mResting = mStillFrames >= kStillFramesBeforeRest && EngineAtRest();
    if (mFrameDelay > 0)
        wxMilliSleep(static_cast<unsigned long>(mFrameDelay));
    if (!mResting)
        wxWakeUpIdle();
}

bool CSFMLWnd::SceneChanged()
{
    // Still, the picture is drawn again now and then all the same, so that
    // nothing the digest cannot see stays wrong for long.
    constexpr float kLongestWithoutDrawing = 1.0f;
    CSceneDigest digest;
    mSceneKnown = CDrawableManager::GetSingleton()->AddToDigest(digest);
    // Full-screen effects change by the frame while they are on.
    if (const pfx::CPostProcessing* post = pfx::CPostProcessing::GetSingletonIfExists();
        post && post->mMode != pfx::CPostProcessing::ModeOff)
        mSceneKnown = false;
    const sf::View& view = sf::RenderWindow::getView();
    const sf::FloatRect viewport = view.getViewport();
    for (const float value :
         {view.getCenter().x, view.getCenter().y, view.getSize().x, view.getSize().y, view.getRotation(),
          viewport.left, viewport.top, viewport.width, viewport.height})
        digest.Add(value);
    digest.Add(static_cast<int64_t>(sf::RenderWindow::getSize().x) << 32 |
               static_cast<int64_t>(sf::RenderWindow::getSize().y));
    mSceneDigest = digest.Value();
    return mMustDraw || !mSceneKnown || !mDrawnKnown || mSceneDigest != mDrawnDigest ||
           mSinceDrawn.getElapsedTime().asSeconds() >= kLongestWithoutDrawing;
}

void CSFMLWnd::DrawScene()
{
    if (sf::RenderWindow::setActive(true))
        glClear(GL_COLOR_BUFFER_BIT);
    CDrawableManager::GetSingleton()->DrawAll(this);
    // Full-screen effects go over the finished scene, before it is shown.
    if (pfx::CPostProcessing* post = pfx::CPostProcessing::GetSingletonIfExists())
        post->Draw(this);
    // Screenshots and thumbnails taken during the next frame step show this
    // finished frame.
    CFrameCapture::GetSingleton()->FrameDrawn(*this);
    mDrawnDigest = mSceneDigest;
    mDrawnKnown = mSceneKnown;
    mMustDraw = false;
    mSinceDrawn.restart();
    ++mDrawCount;
}

void CSFMLWnd::OnEraseBackground(wxEraseEvent& event) {}

void CSFMLWnd::OnChar(wxKeyEvent& event)
{
    // Arrow keys and Tab stay with the canvas. Left unhandled they go on to
    // the toolkit's keyboard navigation, which moves the focus away, and the
    // engine would never see their release. Every other key goes on, so the
    // menu accelerators still work while the canvas has the focus.
    switch (event.GetKeyCode())
    {
    case WXK_LEFT:
    case WXK_RIGHT:
    case WXK_UP:
    case WXK_DOWN:
    case WXK_NUMPAD_LEFT:
    case WXK_NUMPAD_RIGHT:
    case WXK_NUMPAD_UP:
    case WXK_NUMPAD_DOWN:
    case WXK_TAB:
        break;
    default:
        event.Skip();
        break;
    }
}

void CSFMLWnd::OnSizeChanged(wxSizeEvent& event)
{
    const wxSize size = GetClientSize();
    if (size.x > 0 && size.y > 0)
        sf::RenderWindow::setSize(sf::Vector2u(static_cast<unsigned>(size.x), static_cast<unsigned>(size.y)));
    mMustDraw = true;
    event.Skip();
}

void CSFMLWnd::OnUpdate()
{
    CGame::GetSingleton()->Update();
    // Drawn whatever the digest says: the caller reads the picture back.
    mSceneKnown = false;
    DrawScene();
    if (mFrameDelay > 0)
        wxMilliSleep(static_cast<unsigned long>(mFrameDelay));
}

void CSFMLWnd::UpdateGameView()
{
    const wxSize size = GetClientSize();
    const int width = size.x;
    const int height = size.y;
    CGameOptions::GetSingleton()->SetVideoSize(static_cast<uint32_t>(width > 0 ? width : 0),
                                               static_cast<uint32_t>(height > 0 ? height : 0));
    // The canvas shows the world at its own size, whatever zoom the game's
    // configuration gives a window of that size: a larger canvas shows more
    // of the map. The camera is told, so that its zoom (which aiming by the
    // mouse divides by) and its hold on the map agree with what is shown.
    CCamera::GetSingleton()->ResizeView(
        sf::Vector2f(static_cast<float>(width / 2) * 2.0f, static_cast<float>(height / 2) * 2.0f), 1.0f);
}
