#ifndef CGUIOBJECT_H
#define CGUIOBJECT_H

#include "GUI/Box.h"
#include "GUI/Callbacks.h"
#include "GUI/WidgetKinds.h"
#include "GUI/WidgetRef.h"
#include "Utils/Memory/CSafePtrable.h"
#include "input/Event.h"

#include <SFML/System/Vector2.hpp>

#include <array>
#include <cstdint>
#include <list>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace GUI
{
class CWindow;
class CButton;
class CTextArea;
class CImageBox;
class CProgressBar;
class CCheckBox;
class CScrollBar;
class CDropList;
class CScrollPanel;
class CKeyReader;
class CAnimatedImage;
class CAbilitySlot;
class CAbilityTreeDisplayer;

// The base of every widget of the game's screens. Widgets form one tree under
// the root; builders create children through the factories below, fill the
// public layout fields, images and texts, and bind callbacks per event kind.
// A widget never draws itself: each kind owns screen-space sprites and texts
// at its z and moves them into place in Update, which the layout pass calls
// once per frame step.
//
// Layout: a child's position is its parent's client rectangle's corner plus
// its relative position times the parent's full size plus its absolute
// position (and a scroll panel's offset); its size is its relative size times
// the parent's size plus its absolute size.
class CGUIObject : public Memory::CSafePtrable<CGUIObject>
{
public:
    static constexpr int kEventKinds = EVENT_KIND_COUNT;

    // Only the factories and the widget kinds construct widgets; the new
    // widget is registered for hit testing by the root (not the root itself).
    CGUIObject(const std::string& name, int kind, CGUIObject* parent, uint32_t z);
    CGUIObject(const CGUIObject&) = delete;
    CGUIObject& operator=(const CGUIObject&) = delete;

    // Stores the flag (which gates this widget's own drawing and hit testing);
    // hiding also hides the tooltip; recursive passes it on to every child.
    virtual void SetVisible(bool visible, bool recursive);
    // Gives up the root's capture and hover with a capture-lost and a leave
    // event, and leaves the root's hit-test list.
    virtual ~CGUIObject();
    // One mouse event at (x, y) in video-mode pixels; true lets it pass on to
    // the widgets behind this one. The base runs the callbacks of the kind
    // and shows or hides the tooltip on enter and leave.
    virtual bool OnEvent(float x, float y, int kind);
    // A key event while this widget holds the root's capture.
    virtual void OnKey(const System::Event::KeyEvent& key, bool pressed) {}
    // Moves the widget's own sprites and texts into place once its rectangles
    // are laid out.
    virtual void Update(float dt) {}

    // Child factories: the child belongs to this widget. Without a z, a child
    // lies mZLayers in front of this widget.
    CWindow* CreateWindow(const std::string& name, std::optional<int> z = std::nullopt);
    CButton* CreateButton(const std::string& name, std::optional<int> z = std::nullopt);
    CTextArea* CreateTextArea(const std::string& name, std::optional<int> z = std::nullopt);
    CImageBox* CreateImageBox(const std::string& name, std::optional<int> z = std::nullopt);
    CProgressBar* CreateProgressBar(const std::string& name);
    CCheckBox* CreateCheckBox(const std::string& name);
    CScrollBar* CreateScrollBar(const std::string& name);
    CDropList* CreateDropList(const std::string& name);
    CScrollPanel* CreateScrollPanel(const std::string& name);
    CKeyReader* CreateKeyReader(const std::string& name);
    CAnimatedImage* CreateAnimatedImage(const std::string& name);
    // Always at z 21, whatever this widget's z.
    CAbilitySlot* CreateAbilitySlot(const std::string& name);
    CAbilityTreeDisplayer* CreateAbilityTreeDisplayer(const std::string& name, int player,
                                                      const std::string& treeName);
    // Appends a widget built with this widget as its parent and returns it.
    template <typename T>
    T* Adopt(std::unique_ptr<T> child)
    {
        T* raw = child.get();
        mChildren.push_back(std::move(child));
        return raw;
    }
    // The z of a child created without one.
    uint32_t ChildZ() const { return mZ - static_cast<uint32_t>(mZLayers); }

    // Removes this widget from its parent and deletes it with its subtree
    // (children first). While the root is dispatching an event or laying the
    // tree out, the widget leaves the tree at once and is deleted when the
    // dispatch ends, so no code still running on it is left with freed memory.
    void Destroy();
    // The first descendant of that name, depth first in creation order (each
    // child before its own descendants, before the next child); never this
    // widget itself.
    CGUIObject* FindObject(const std::string& name) const;

    // Lays every child out from this widget's rectangles, runs its Update,
    // then lays out its own children.
    void UpdateLayout(float dt);
    // Lays one child out (its rectangles) without updating it.
    void PlaceChild(CGUIObject& child) const;

    // Whether an ancestor clips its children (a scroll panel), which shows
    // what it scrolls only where it is whole.
    bool InClippingParent() const;

    sf::Vector2f RelativeToAbsolute(float u, float v) const;
    // The point unchanged while the widget has no area.
    sf::Vector2f AbsoluteToRelative(float x, float y) const;

    // Set while the widget waits for its deferred deletion; such a widget is
    // no longer in the tree, takes no events and is never laid out.
    bool IsDoomed() const { return mDoomed; }

    const std::vector<std::unique_ptr<CGUIObject>>& GetChildren() const { return mChildren; }

    sf::Vector2f mRelPos;
    sf::Vector2f mAbsPos;
    sf::Vector2f mRelSize;
    sf::Vector2f mAbsSize;
    Box mRelPadding;
    Box mAbsPadding;
    sf::Vector2f mPos;
    sf::Vector2f mSize;
    Box mPadding;
    Box mClientRect;
    Box mClipRect;
    sf::Vector2f mScrollOffset;
    uint32_t mZ = 0;
    int32_t mZLayers = 0;
    std::string mName;
    int32_t mKind = 0;
    CGUIObject* mParent = nullptr;
    bool mVisible = true;
    bool mClipChildren = false;
    WidgetRef<CGUIObject> mTooltip;
    bool mDraggable = false;
    std::array<Callback, kEventKinds> mCallbacks;
    std::array<TextCallback, kEventKinds> mTextCallbacks;
    std::array<ValueCallback, kEventKinds> mValueCallbacks;
    std::array<std::wstring, kEventKinds> mEventTexts;
    std::array<int32_t, kEventKinds> mEventValues{};

protected:
    std::vector<std::unique_ptr<CGUIObject>> mChildren;

private:
    friend class CRoot;

    template <typename T, typename... Args>
    T* Make(Args&&... args);
    // Takes the child out of mChildren; null when it is not there.
    std::unique_ptr<CGUIObject> ReleaseChild(CGUIObject* child);
    void MarkDoomed();
    // Deletes the widget now, its children first.
    static void DestroyNow(std::unique_ptr<CGUIObject> widget);
    void DestroyChildrenNow();
    void ShowTooltip();

    bool mDoomed = false;
    // Where the root keeps it among the widgets it draws and hits, while it
    // does: a widget that goes (a damage number's text, a tooltip) is taken
    // out at once, not looked for.
    std::list<CGUIObject*>::iterator mRootPlace;
    bool mInRoot = false;
};

} // namespace GUI

#endif
