#include "GUI/CGUIObject.h"

#include "GUI/CAbilitySlot.h"
#include "GUI/CAbilityTreeDisplayer.h"
#include "GUI/CAnimatedImage.h"
#include "GUI/CButton.h"
#include "GUI/CCheckBox.h"
#include "GUI/CDropList.h"
#include "GUI/CImageBox.h"
#include "GUI/CKeyReader.h"
#include "GUI/CProgressBar.h"
#include "GUI/CRoot.h"
#include "GUI/CScrollBar.h"
#include "GUI/CScrollPanel.h"
#include "GUI/CTextArea.h"
#include "GUI/CWindow.h"

#include <algorithm>

namespace GUI
{
namespace
{
constexpr uint32_t kAbilitySlotZ = 21;

uint32_t ZOrDefault(const CGUIObject& parent, std::optional<int> z)
{
    return z ? static_cast<uint32_t>(*z) : parent.ChildZ();
}
} // namespace

CGUIObject::CGUIObject(const std::string& name, int kind, CGUIObject* parent, uint32_t z)
    : mZ(z), mName(name), mKind(kind), mParent(parent)
{
    if (kind != WIDGET_ROOT)
        CRoot::GetSingleton()->RegisterObject(this);
}

CGUIObject::~CGUIObject()
{
    if (mKind == WIDGET_ROOT)
        return;
    CRoot* root = CRoot::GetSingletonIfExists();
    if (!root)
        return;
    // Called here, the event runs the base behaviour: the kind's own parts
    // are already gone.
    if (root->mCaptured == this)
    {
        root->mCaptured = nullptr;
        OnEvent(0.0f, 0.0f, EVENT_CAPTURE_LOST);
    }
    if (root->mHovered == this)
    {
        root->mHovered = nullptr;
        OnEvent(0.0f, 0.0f, EVENT_MOUSE_LEFT);
    }
    if (root->mDragSource.Get() == this)
        root->CancelDrag();
    root->UnregisterObject(this);
}

void CGUIObject::SetVisible(bool visible, bool recursive)
{
    mVisible = visible;
    if (!visible && mTooltip)
        mTooltip->SetVisible(false, true);
    if (recursive)
        for (const std::unique_ptr<CGUIObject>& child : mChildren)
            child->SetVisible(visible, recursive);
}

bool CGUIObject::OnEvent(float x, float y, int kind)
{
    if (kind < 0 || kind >= kEventKinds)
        return false;
    const size_t k = static_cast<size_t>(kind);
    // A callback may destroy this widget; the root defers the deletion while
    // it dispatches, so the remaining steps still run on a live object.
    if (mCallbacks[k])
        mCallbacks[k]();
    if (mTextCallbacks[k])
        mTextCallbacks[k](mEventTexts[k]);
    if (mValueCallbacks[k])
        mValueCallbacks[k](mEventValues[k]);
    if (mTooltip)
    {
        if (kind == EVENT_MOUSE_ENTERED)
            ShowTooltip();
        else if (kind == EVENT_MOUSE_LEFT)
            mTooltip->SetVisible(false, true);
    }
    return false;
}

void CGUIObject::ShowTooltip()
{
    CRoot* root = CRoot::GetSingleton();
    CGUIObject* tooltip = mTooltip.Get();
    // Pulled back so that it fits inside the root, from its last layout.
    const float rootRight = root->mPos.x + root->mSize.x;
    const float rootBottom = root->mPos.y + root->mSize.y;
    const float x = std::min(mPos.x, rootRight - tooltip->mSize.x - tooltip->mScrollOffset.x);
    const float y = std::min(mPos.y, rootBottom - tooltip->mSize.y - tooltip->mScrollOffset.y);
    tooltip->mRelPos = root->AbsoluteToRelative(x, y);
    tooltip->mRelSize = sf::Vector2f(0.0f, 0.0f);
    tooltip->SetVisible(true, true);
}

template <typename T, typename... Args>
T* CGUIObject::Make(Args&&... args)
{
    return Adopt(std::make_unique<T>(this, std::forward<Args>(args)...));
}

CWindow* CGUIObject::CreateWindow(const std::string& name, std::optional<int> z)
{
    return Make<CWindow>(name, ZOrDefault(*this, z));
}

CButton* CGUIObject::CreateButton(const std::string& name, std::optional<int> z)
{
    return Make<CButton>(name, ZOrDefault(*this, z));
}

CTextArea* CGUIObject::CreateTextArea(const std::string& name, std::optional<int> z)
{
    return Make<CTextArea>(name, ZOrDefault(*this, z));
}

CImageBox* CGUIObject::CreateImageBox(const std::string& name, std::optional<int> z)
{
    return Make<CImageBox>(name, ZOrDefault(*this, z));
}

CProgressBar* CGUIObject::CreateProgressBar(const std::string& name)
{
    return Make<CProgressBar>(name, ChildZ());
}

CCheckBox* CGUIObject::CreateCheckBox(const std::string& name)
{
    return Make<CCheckBox>(name, ChildZ());
}

CScrollBar* CGUIObject::CreateScrollBar(const std::string& name)
{
    return Make<CScrollBar>(name, ChildZ());
}

CDropList* CGUIObject::CreateDropList(const std::string& name)
{
    return Make<CDropList>(name, ChildZ());
}

CScrollPanel* CGUIObject::CreateScrollPanel(const std::string& name)
{
    return Make<CScrollPanel>(name, ChildZ());
}

CKeyReader* CGUIObject::CreateKeyReader(const std::string& name)
{
    return Make<CKeyReader>(name, ChildZ());
}

CAnimatedImage* CGUIObject::CreateAnimatedImage(const std::string& name)
{
    return Make<CAnimatedImage>(name, ChildZ());
}

CAbilitySlot* CGUIObject::CreateAbilitySlot(const std::string& name)
{
    return Make<CAbilitySlot>(name, kAbilitySlotZ);
}

CAbilityTreeDisplayer* CGUIObject::CreateAbilityTreeDisplayer(const std::string& name, int player,
                                                              const std::string& treeName)
{
    return Make<CAbilityTreeDisplayer>(name, ChildZ(), player, treeName);
}

std::unique_ptr<CGUIObject> CGUIObject::ReleaseChild(CGUIObject* child)
{
    const auto it = std::find_if(mChildren.begin(), mChildren.end(),
                                 [child](const std::unique_ptr<CGUIObject>& c) { return c.get() == child; });
    if (it == mChildren.end())
        return nullptr;
    std::unique_ptr<CGUIObject> owned = std::move(*it);
    mChildren.erase(it);
    return owned;
}

void CGUIObject::MarkDoomed()
{
    mDoomed = true;
    for (const std::unique_ptr<CGUIObject>& child : mChildren)
        child->MarkDoomed();
}

void CGUIObject::Destroy()
{
    // Already on its way out, with an ancestor or on its own.
    if (mDoomed)
        return;
    std::unique_ptr<CGUIObject> self = mParent ? mParent->ReleaseChild(this) : nullptr;
    if (!self)
        self.reset(this);
    CRoot* root = CRoot::GetSingletonIfExists();
    if (root && mKind != WIDGET_ROOT && root->IsDispatching())
    {
        root->DeferDestruction(std::move(self));
        return;
    }
    mDoomed = true;
    {
        // What the destruction's own events destroy is deleted afterwards.
        CRoot::Scope scope(root);
        DestroyChildrenNow();
    }
    self.reset();
}

void CGUIObject::DestroyChildrenNow()
{
    // One at a time from the front: the children not reached yet stay in the
    // tree, so an event sent during one child's destruction finds them there.
    while (!mChildren.empty())
    {
        std::unique_ptr<CGUIObject> child = std::move(mChildren.front());
        mChildren.erase(mChildren.begin());
        DestroyNow(std::move(child));
    }
}

void CGUIObject::DestroyNow(std::unique_ptr<CGUIObject> widget)
{
    widget->mDoomed = true;
    widget->DestroyChildrenNow();
    widget.reset();
}

CGUIObject* CGUIObject::FindObject(const std::string& name) const
{
    for (const std::unique_ptr<CGUIObject>& child : mChildren)
    {
        if (child->mName == name)
            return child.get();
        if (CGUIObject* found = child->FindObject(name))
            return found;
    }
    return nullptr;
}

void CGUIObject::PlaceChild(CGUIObject& child) const
{
    CGUIObject& c = child;
    c.mPos.x = c.mAbsPos.x + c.mRelPos.x * mSize.x + mClientRect.left + c.mScrollOffset.x;
    c.mPos.y = c.mAbsPos.y + c.mRelPos.y * mSize.y + mClientRect.top + c.mScrollOffset.y;
    c.mSize.x = c.mRelSize.x * mSize.x + c.mAbsSize.x;
    c.mSize.y = c.mRelSize.y * mSize.y + c.mAbsSize.y;
    c.mPadding.left = c.mRelPadding.left * c.mSize.x + c.mAbsPadding.left;
    c.mPadding.right = c.mRelPadding.right * c.mSize.x + c.mAbsPadding.right;
    c.mPadding.top = c.mRelPadding.top * c.mSize.y + c.mAbsPadding.top;
    c.mPadding.bottom = c.mRelPadding.bottom * c.mSize.y + c.mAbsPadding.bottom;
    c.mClientRect = Box{c.mPos.x + c.mPadding.left, c.mPos.y + c.mPadding.top,
                        c.mPos.x + c.mSize.x - c.mPadding.right, c.mPos.y + c.mSize.y - c.mPadding.bottom};
    // A clipping parent narrows what it passes on to its client area; nested
    // clipping keeps the outer limit too, so a panel inside a panel shows
    // nothing outside either.
    c.mClipRect = mClipChildren ? mClientRect.Intersect(mClipRect) : mClipRect;
}

void CGUIObject::UpdateLayout(float dt)
{
    if (mChildren.empty())
        return;
    CRoot::Scope scope(CRoot::GetSingletonIfExists());
    // Updates may create or destroy widgets: walk the children as they were.
    std::vector<CGUIObject*> children;
    children.reserve(mChildren.size());
    for (const std::unique_ptr<CGUIObject>& child : mChildren)
        children.push_back(child.get());
    for (CGUIObject* child : children)
    {
        if (child->mDoomed)
            continue;
        PlaceChild(*child);
        child->Update(dt);
        if (!child->mDoomed)
            child->UpdateLayout(dt);
    }
}

bool CGUIObject::InClippingParent() const
{
    for (const CGUIObject* parent = mParent; parent; parent = parent->mParent)
        if (parent->mClipChildren)
            return true;
    return false;
}

sf::Vector2f CGUIObject::RelativeToAbsolute(float u, float v) const
{
    return sf::Vector2f(mPos.x + mSize.x * u, mPos.y + mSize.y * v);
}

sf::Vector2f CGUIObject::AbsoluteToRelative(float x, float y) const
{
    if (mSize.x > 0.0f && mSize.y > 0.0f)
        return sf::Vector2f((x - mPos.x) / mSize.x, (y - mPos.y) / mSize.y);
    return sf::Vector2f(x, y);
}
} // namespace GUI
