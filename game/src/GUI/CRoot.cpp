/*
 * Turns the game's mouse, key and frame callbacks into widget events and layout. Mouse buttons and
 * moves are scaled to video coordinates and dispatched to the captured widget, then to the widgets
 * under the point in ascending z until one takes the event. Keys go to the captured widget alone,
 * the wheel to a scroll panel around the hovered one. Since handlers may destroy widgets, Scope
 * objects count the nested dispatches, and widgets handed to DeferDestruction are deleted only
 * when the outermost scope ends.
 */
#include "GUI/CRoot.h"

#include "CGame.h"
#include "CGameOptions.h"
#include "CLocalizator.h"
#include "GUI/AbilityBar.h"
#include "GUI/CAbilitySlot.h"
#include "GUI/CButton.h"
#include "GUI/CImageBox.h"
#include "GUI/CScrollPanel.h"
#include "GUI/CTextArea.h"
#include "GUI/SetWidgetRect.h"
#include "Logic/Abilities/CAbility.h"
#include "Logic/CLogic.h"
#include "Rendering/CDrawableManager.h"
#include "Rendering/CHudSprite.h"
#include "Utils/Diagnostics.h"
#include "input/Keys.h"

#include <SFML/Graphics/RenderWindow.hpp>

#include <algorithm>

namespace GUI
{
namespace
{
constexpr int kFPSTextZ = 10;
constexpr float kFPSTextSize = 14.0f;
constexpr int kCursorZ = 1;
constexpr int kDraggedImageZ = 2;
constexpr float kCursorSize = 32.0f;

// The locale's dialog font; none before a locale is loaded.
std::string DialogFont()
{
    const CLocalizator* localizator = CLocalizator::GetSingletonIfExists();
    if (!localizator || !localizator->HasLocale())
        return std::string();
    return localizator->GetFont(CLocale::FontDialog);
}
} // namespace

CRoot::Scope::Scope(CRoot* root) : mRoot(root)
{
    if (mRoot)
        ++mRoot->mDispatchDepth;
}

CRoot::Scope::~Scope()
{
    if (mRoot)
        mRoot->EndScope();
}

CRoot::CRoot() : CGUIObject("Root", WIDGET_ROOT, nullptr, kZ)
{
    CGame* game = CGame::GetSingleton();
    game->AddFrameListener(this);
    game->AddKeyListener(this);
    game->AddMouseListener(this);
    Diagnostics::Line("GUI::CRoot::CRoot()");

    CTextArea* fps = CreateTextArea("fpstext", kFPSTextZ);
    fps->mRelPos = sf::Vector2f(0.02f, 0.02f);
    fps->mRelSize = sf::Vector2f(0.2f, 0.1f);
    fps->SetTextSize(1, DialogFont(), kFPSTextSize);
    fps->SetVisible(false, true);

    mCursor = CreateImageBox("cursor", kCursorZ);
    mCursor->SetVisible(true, true);
    mCursor->mImages.push_back(kCursorImage);
    mCursor->SetImageIndex(0);
    mCursor->mChanged = true;
    mCursor->mAbsPos = sf::Vector2f(0.0f, 0.0f);
    mCursor->mAbsSize = sf::Vector2f(kCursorSize, kCursorSize);

    mDraggedImage = CreateImageBox("dragged-image", kDraggedImageZ);
    mDraggedImage->SetVisible(false, true);

    // Both follow the mouse; neither may ever take it.
    UnregisterObject(mCursor.Get());
    UnregisterObject(mDraggedImage.Get());
}

CRoot::~CRoot()
{
    Diagnostics::Line("GUI::CRoot::~CRoot()");
    // The widgets still here go after the list that holds them.
    for (CGUIObject* widget : mObjects)
        widget->mInRoot = false;
    // Clearing ends the iterators kept in mRootPlace; with mInRoot false, a later UnregisterObject
    // returns before using one.
    mObjects.clear();
}

void CRoot::Cleanup()
{
    Diagnostics::Line("GUI::CRoot::Cleanup()");
    Destroy();
}

void CRoot::RegisterObject(CGUIObject* widget)
{
    if (!widget || widget->mKind == WIDGET_ROOT || widget->mInRoot)
        return;
    // Keeps the list in ascending z, a new widget before those of equal z: into 1, 3, 3 another 3
    // goes second. Dispatch walks this order, so the newest of equals is asked first.
    const auto at = std::find_if(mObjects.begin(), mObjects.end(),
                                 [widget](const CGUIObject* other) { return other->mZ >= widget->mZ; });
    // The place is kept for UnregisterObject to erase without a search, so iterators must survive
    // other insertions and removals.
    widget->mRootPlace = mObjects.insert(at, widget);
    widget->mInRoot = true;
}

void CRoot::UnregisterObject(CGUIObject* widget)
{
    if (!widget || !widget->mInRoot)
        return;
    mObjects.erase(widget->mRootPlace);
    widget->mInRoot = false;
}

void CRoot::SetCaptured(CGUIObject* widget)
{
    if (widget == mCaptured)
        return;
    Scope scope(this);
    CGUIObject* former = mCaptured;
    // Changed before the former widget hears of it, so that its handler already sees the new
    // capture and may change it again.
    mCaptured = widget;
    if (former)
        former->OnEvent(0.0f, 0.0f, EVENT_CAPTURE_LOST);
}

void CRoot::SetHovered(CGUIObject* widget)
{
    if (widget == mHovered)
        return;
    Scope scope(this);
    CGUIObject* former = mHovered;
    mHovered = widget;
    if (former)
        former->OnEvent(0.0f, 0.0f, EVENT_MOUSE_LEFT);
    // Read again rather than taken from the argument: the handler of the leave event may have
    // changed what is hovered.
    if (mHovered)
        mHovered->OnEvent(0.0f, 0.0f, EVENT_MOUSE_ENTERED);
}

void CRoot::DeferDestruction(std::unique_ptr<CGUIObject> widget)
{
    // Marked first, so that hit tests and key events pass it over while it waits for EndScope. It
    // also lets go of its parent, which may be deleted before it.
    widget->MarkDoomed();
    widget->mParent = nullptr;
    mDoomed.push_back(std::move(widget));
}

void CRoot::EndScope()
{
    if (--mDispatchDepth > 0)
        return;
    // Deleting may send events whose callbacks destroy more widgets: those
    // wait for the next round.
    while (!mDoomed.empty())
    {
        // The batch is moved out because DestroyNow may lead to more entries in mDoomed, which
        // would upset a loop over it.
        std::vector<std::unique_ptr<CGUIObject>> doomed = std::move(mDoomed);
        mDoomed.clear();
        // Keeps the depth above zero, so that a scope opened by a callback in here goes from 2
        // back to 1 and returns instead of starting this loop again.
        ++mDispatchDepth;
        for (std::unique_ptr<CGUIObject>& widget : doomed)
            DestroyNow(std::move(widget));
        --mDispatchDepth;
    }
}

bool CRoot::IsHit(const CGUIObject& widget, float x, float y) const
{
    // Borders count on both sides, so a point on the line between two touching widgets hits both,
    // and the list's order decides. The clip test leaves out parts that are cut off from view.
    return widget.mVisible && !widget.mDoomed && widget.mPos.x <= x && x <= widget.mPos.x + widget.mSize.x &&
           widget.mPos.y <= y && y <= widget.mPos.y + widget.mSize.y && widget.mClipRect.Contains(x, y);
}

float CRoot::Now() const
{
    // A function in mNow takes the place of the clock, which lets the double-click timing be
    // driven from outside.
    return mNow ? mNow() : mClock.getElapsedTime().asSeconds();
}

void CRoot::RefreshAbilityBars(const char* image) const
{
    // The bars belong to the game screens, which exist only with the logic.
    CLogic* logic = CLogic::GetSingletonIfExists();
    if (!logic)
        return;
    for (AbilityBar* bar : logic->mGameScreens.mAbilityBars)
        if (bar)
            bar->RefreshSlotSprites(image);
}

void CRoot::StartDrag(CGUIObject& source, float x, float y)
{
    if (!mDraggedImage)
        return;
    // Only buttons and ability slots have a picture to drag, the same two kinds that
    // DispatchMouseEvent lets through.
    IDrawable* picture = nullptr;
    if (source.mKind == WIDGET_BUTTON)
        picture = static_cast<CButton&>(source).mUpSprite.get();
    else if (source.mKind == WIDGET_ABILITY_SLOT)
        picture = static_cast<CAbilitySlot&>(source).mImage.get();
    mDraggedImage->mFrontSprite.reset(
        CDrawableManager::GetSingleton()->CreateHudSpriteFrom(picture, kDraggedImageZ));
    SetWidgetRect(mDraggedImage.Get(), 1, x, y, source.mSize.x, source.mSize.y, false);
    // Placed and updated now instead of in the next frame, so that it isn't shown first where an
    // earlier drag left it.
    PlaceChild(*mDraggedImage.Get());
    mDraggedImage->Update(0.0f);
    mDraggedImage->SetVisible(true, true);
    mDragSource = &source;
}

void CRoot::HideDraggedImage()
{
    // Undoes the highlight set when the drag began, even if the image widget has gone.
    RefreshAbilityBars(kSlotImage);
    if (!mDraggedImage)
        return;
    mDraggedImage->SetVisible(false, true);
    mDraggedImage->mFrontSprite.reset();
}

void CRoot::Drop(CGUIObject& target, float x, float y)
{
    HideDraggedImage();
    // mDragSource is still set during this event, so the target can find out what was dropped on
    // it; it is cleared only afterwards.
    target.OnEvent(x, y, EVENT_DROPPED);
    mDragSource = nullptr;
}

// Ends a drag without sending EVENT_DROPPED to any widget.
void CRoot::CancelDrag()
{
    HideDraggedImage();
    mDragSource = nullptr;
}

void CRoot::DispatchMouseEvent(float x, float y, int kind)
{
    Scope scope(this);
    // A captured widget hears the event wherever the mouse is, but one already waiting for
    // deletion counts as none.
    CGUIObject* captured = mCaptured && !mCaptured->mDoomed ? mCaptured : nullptr;
    bool capturedPasses = false;
    if (captured)
        capturedPasses = captured->OnEvent(x, y, kind);

    // Callbacks may create, hide or destroy widgets on the way: walk the list
    // as it was, skipping what has been destroyed meanwhile.
    const std::vector<CGUIObject*> objects(mObjects.begin(), mObjects.end());
    for (CGUIObject* widget : objects)
    {
        // The copied pointers stay good because the scope above holds back deferred deletions.
        // Testing at each step, not in advance, also skips widgets that an earlier handler has
        // hidden.
        if (!IsHit(*widget, x, y))
            continue;
        if (kind == EVENT_LEFT_RELEASED && mDragSource)
        {
            // A release over the source itself goes on to normal delivery, so a draggable button
            // can still be clicked. Drop clears the source, so one release makes one drop.
            const bool ontoSource = mDragSource.Get() == widget;
            Drop(*widget, x, y);
            // Dropped elsewhere, the release itself goes to the widgets behind.
            if (!ontoSource || widget->mDoomed)
                continue;
        }
        else if (kind == EVENT_LEFT_PRESSED)
        {
            if (widget->mDraggable &&
                (widget->mKind == WIDGET_BUTTON || widget->mKind == WIDGET_ABILITY_SLOT))
                StartDrag(*widget, x, y);
            if (mDragSource)
                RefreshAbilityBars(kSlotHighlightImage);
            // The release must be the very last event delivered: a mouse move delivered in between
            // makes this a plain press. The changed kind holds for the rest of the walk, so
            // widgets behind get the double click too and start no drag.
            if (mLastDeliveredKind == EVENT_LEFT_RELEASED && Now() - mLastDeliveryTime < kDoubleClickTime)
                kind = EVENT_DOUBLE_CLICK;
        }

        mLastDeliveredKind = kind;
        mLastDeliveryTime = Now();
        bool passes = false;
        // The captured widget had its turn before the walk; its answer is used again so that it
        // doesn't get the event twice.
        if (widget == captured)
            passes = capturedPasses;
        else
            passes = widget->OnEvent(x, y, kind);
        // True from OnEvent lets the event through to the widget behind; false ends the walk here.
        if (passes)
            continue;
        if (!widget->mDoomed)
            SetHovered(widget);
        return;
    }

    // Nothing took the event: the mouse is over no widget.
    if (mHovered)
    {
        CGUIObject* former = mHovered;
        // Cleared before the leave event, whose handler may hover another widget; the test below
        // then finds that one.
        mHovered = nullptr;
        former->OnEvent(0.0f, 0.0f, EVENT_MOUSE_LEFT);
    }
    if (mHovered)
        mHovered->OnEvent(0.0f, 0.0f, EVENT_MOUSE_ENTERED);
}

sf::Vector2f CRoot::WindowToVideo(int x, int y) const
{
    sf::Vector2f point(static_cast<float>(x), static_cast<float>(y));
    const CGame* game = CGame::GetSingletonIfExists();
    const CGameOptions* options = CGameOptions::GetSingletonIfExists();
    if (!game || !game->mWindow || !options)
        return point;
    const sf::Vector2u window = game->mWindow->getSize();
    // A minimised canvas has no size to scale by.
    if (window.x == 0 || window.y == 0)
        return point;
    // With a window 1920 pixels wide and a video width of 1280, x = 960 becomes 640. Without a
    // window or options the point stays unscaled.
    point.x = point.x * static_cast<float>(options->GetWidth()) / static_cast<float>(window.x);
    point.y = point.y * static_cast<float>(options->GetHeight()) / static_cast<float>(window.y);
    return point;
}

void CRoot::FrameStarted(float secondsElapsed)
{
    Scope scope(this);
    const CGameOptions* options = CGameOptions::GetSingleton();
    // The root's box is set from the options in every frame, ahead of UpdateLayout, so a changed
    // resolution reaches the widgets with the next frame.
    mPos = sf::Vector2f(0.0f, 0.0f);
    mSize = sf::Vector2f(static_cast<float>(options->GetWidth()), static_cast<float>(options->GetHeight()));
    mClientRect = Box{0.0f, 0.0f, mSize.x, mSize.y};
    mClipRect = mClientRect;
    UpdateLayout(secondsElapsed);
}

void CRoot::KeyPressed(const System::Event::KeyEvent& key)
{
    Scope scope(this);
    if (mCaptured && !mCaptured->mDoomed)
        mCaptured->OnKey(key, true);
}

void CRoot::KeyReleased(const System::Event::KeyEvent& key)
{
    Scope scope(this);
    if (mCaptured && !mCaptured->mDoomed)
        mCaptured->OnKey(key, false);
}

void CRoot::MousePressed(const System::Event::MouseButtonEvent& button)
{
    // Stays -1 for buttons other than left and right, which send nothing.
    int kind = -1;
    if (button.Button == Mouse::Left)
        kind = EVENT_LEFT_PRESSED;
    else if (button.Button == Mouse::Right)
        kind = EVENT_RIGHT_PRESSED;
    if (kind < 0)
        return;
    const sf::Vector2f point = WindowToVideo(button.X, button.Y);
    DispatchMouseEvent(point.x, point.y, kind);
}

void CRoot::MouseReleased(const System::Event::MouseButtonEvent& button)
{
    int kind = -1;
    if (button.Button == Mouse::Left)
        kind = EVENT_LEFT_RELEASED;
    else if (button.Button == Mouse::Right)
        kind = EVENT_RIGHT_RELEASED;
    if (kind < 0)
        return;
    const sf::Vector2f point = WindowToVideo(button.X, button.Y);
    DispatchMouseEvent(point.x, point.y, kind);
}

void CRoot::MouseMoved(const System::Event::MouseMoveEvent& move)
{
    const sf::Vector2f point = WindowToVideo(move.X, move.Y);
    DispatchMouseEvent(point.x, point.y, EVENT_MOUSE_MOVED);
    const sf::Vector2f window(static_cast<float>(move.X), static_cast<float>(move.Y));
    if (mCursor)
        mCursor->mAbsPos = window;
    if (mDraggedImage)
        mDraggedImage->mAbsPos = window;
}

void CRoot::MouseWheelMoved(const System::Event::MouseWheelEvent& wheel)
{
    Scope scope(this);
    CScrollPanel* panel = nullptr;
    // Climbs from the hovered widget through its parents, so the innermost scroll panel wins and
    // an outer one around it stays still.
    for (CGUIObject* widget = mHovered; widget && widget != this; widget = widget->mParent)
    {
        if (widget->mKind == WIDGET_SCROLL_PANEL)
        {
            panel = static_cast<CScrollPanel*>(widget);
            break;
        }
    }
    // The sign is turned: a Delta of 1 scrolls by minus one step, a Delta of -2 by plus two.
    if (panel)
        panel->ScrollBy(-static_cast<float>(wheel.Delta) * CScrollPanel::kStep);
}
} // namespace GUI
