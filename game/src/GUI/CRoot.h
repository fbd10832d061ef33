#ifndef CROOT_H
#define CROOT_H

#include "GUI/CGUIObject.h"
#include "IFrameListener.h"
#include "IKeyListener.h"
#include "IMouseListener.h"
#include "Utils/CSingleton.h"
#include "resourcemanager/ResourceRef.h"

#include <SFML/System/Clock.hpp>

#include <functional>
#include <list>
#include <memory>
#include <vector>

class CAbility;
class CHudSprite;

namespace GUI
{
class CImageBox;

// The top of the widget tree, sized to the configured video mode and laid out
// every frame step. It turns the window's mouse events into widget events
// (hit testing in z order, hover, capture, double click, drag and drop),
// hands key events to the widget holding the capture, and owns the frame-rate
// text "fpstext", the cursor image "cursor" and the drag image
// "dragged-image".
class CRoot : public CSingleton<CRoot>,
              public CGUIObject,
              public IFrameListener,
              public IKeyListener,
              public IMouseListener
{
    friend class CSingleton<CRoot>;

public:
    static constexpr uint32_t kZ = 28;
    // The depth of screens that cover the whole game: in front of the HUDs,
    // the compass and the boss bar, whose pieces reach from the default depth
    // down to 21.
    static constexpr uint32_t kCoverZ = 16;
    // A left press this soon after a left release is a double click.
    static constexpr float kDoubleClickTime = 0.2f;
    static constexpr const char* kCursorImage = "data/GUI/cur-0.png";
    // The ability bars' slot backgrounds, plain and lit as drop targets.
    static constexpr const char* kSlotImage = "data/GUI/abi-bar/abi-bar-scroll.png";
    static constexpr const char* kSlotHighlightImage = "data/GUI/abi-bar/abi-bar-scroll-hl.png";

    // While a scope is open the root is dispatching: widgets destroyed then
    // leave the tree at once and are deleted when the outermost scope closes.
    class Scope
    {
    public:
        explicit Scope(CRoot* root);
        ~Scope();
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

    private:
        CRoot* mRoot;
    };

    // Deletes the whole tree, then the root itself.
    void Cleanup() override;

    // Inserts the widget before the first one of the same or a greater z, so
    // among equal z the one registered last is hit first. Ignores the root.
    void RegisterObject(CGUIObject* widget);
    // The widget never takes the mouse again.
    void UnregisterObject(CGUIObject* widget);
    const std::list<CGUIObject*>& GetObjects() const { return mObjects; }

    // A change of holder sends a capture-lost event to the former one.
    void SetCaptured(CGUIObject* widget);
    void ReleaseCapture() { SetCaptured(nullptr); }
    CGUIObject* GetCaptured() const { return mCaptured; }
    // A change sends a leave event to the former widget, then an enter event
    // to whatever is hovered by then.
    void SetHovered(CGUIObject* widget);
    CGUIObject* GetHovered() const { return mHovered; }
    CGUIObject* GetDragSource() const { return mDragSource.Get(); }

    // Routes one mouse event, in video-mode pixels, to the widgets.
    void DispatchMouseEvent(float x, float y, int kind);
    // The window pixel in video-mode pixels; unchanged while the window has no
    // area (a minimised canvas).
    sf::Vector2f WindowToVideo(int x, int y) const;

    void FrameStarted(float secondsElapsed) override;
    bool RunsInState(int runState) override { return true; }
    void KeyPressed(const System::Event::KeyEvent& key) override;
    void KeyReleased(const System::Event::KeyEvent& key) override;
    void MousePressed(const System::Event::MouseButtonEvent& button) override;
    void MouseReleased(const System::Event::MouseButtonEvent& button) override;
    void MouseMoved(const System::Event::MouseMoveEvent& move) override;
    void MouseWheelMoved(const System::Event::MouseWheelEvent& wheel) override;

    // Where the double click's time comes from (seconds, any origin).
    void SetClock(std::function<float()> now) { mNow = std::move(now); }
    bool IsDispatching() const { return mDispatchDepth > 0; }

    WidgetRef<CImageBox> mCursor;
    WidgetRef<CImageBox> mDraggedImage;
    // The ability picked up from an ability slot, with its icon, until it is
    // dropped or the next pick-up discards it.
    System::Resource::ResourceRef<CAbility> mPayloadAbility;
    std::unique_ptr<CHudSprite> mPayloadIcon;

private:
    friend class CGUIObject;

    CRoot();
    ~CRoot() override;

    void DeferDestruction(std::unique_ptr<CGUIObject> widget);
    void EndScope();
    bool IsHit(const CGUIObject& widget, float x, float y) const;
    void StartDrag(CGUIObject& source, float x, float y);
    void Drop(CGUIObject& target, float x, float y);
    // The drag's source is going: the drag ends without a drop.
    void CancelDrag();
    void HideDraggedImage();
    void RefreshAbilityBars(const char* image) const;
    float Now() const;

    CGUIObject* mCaptured = nullptr;
    CGUIObject* mHovered = nullptr;
    std::list<CGUIObject*> mObjects;
    WidgetRef<CGUIObject> mDragSource;

    int mLastDeliveredKind = EVENT_MOUSE_MOVED;
    float mLastDeliveryTime = 0.0f;
    std::function<float()> mNow;
    sf::Clock mClock;

    int mDispatchDepth = 0;
    std::vector<std::unique_ptr<CGUIObject>> mDoomed;
};
} // namespace GUI

#endif
