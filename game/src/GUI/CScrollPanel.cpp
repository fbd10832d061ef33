/*
 * Scrolls by shifting the children: Update measures the content if a linked bar moved, turns the
 * bars' values into offsets and hands them to the direct children as mScrollOffset. ScrollBy
 * changes only the bar's value, so the children get their new offset at the next Update. Measure
 * takes the last layout's offset back out, so it has to run before mOffset is replaced.
 */
#include "GUI/CScrollPanel.h"

#include "GUI/CScrollBar.h"
#include "GUI/WidgetSprites.h"

#include <algorithm>
#include <deque>

namespace GUI
{
namespace
{
// Larger than one step of a 100-step bar, so a scroll always moves the bar
// and the panel measures its content before the real step is taken.
constexpr float kNudge = 0.011f;
} // namespace

CScrollPanel::CScrollPanel(CGUIObject* parent, const std::string& name, uint32_t z)
    : CGUIObject(name, WIDGET_SCROLL_PANEL, parent, z)
{
    mClipChildren = true;
}

CScrollPanel::~CScrollPanel() = default;

bool CScrollPanel::OnEvent(float x, float y, int kind)
{
    CGUIObject::OnEvent(x, y, kind);
    if (kind == EVENT_LEFT_PRESSED)
        TakeCapture(this);
    return false;
}

void CScrollPanel::Measure()
{
    const CScrollBar* horizontal = mHScrollBar.Get();
    const CScrollBar* vertical = mVScrollBar.Get();
    const bool hChanged = horizontal && horizontal->GetValue() != mLastHValue;
    const bool vChanged = vertical && vertical->GetValue() != mLastVValue;
    if (!hChanged && !vChanged)
        return;
    if (hChanged)
        mLastHValue = horizontal->GetValue();
    if (vChanged)
        mLastVValue = vertical->GetValue();

    // Starting from the client area keeps the freshly measured content no smaller than the view,
    // so the offset does not turn positive.
    mContentSize = sf::Vector2f(mClientRect.Width(), mClientRect.Height());
    std::deque<const CGUIObject*> pending;
    for (const std::unique_ptr<CGUIObject>& child : mChildren)
        pending.push_back(child.get());
    while (!pending.empty())
    {
        const CGUIObject* widget = pending.front();
        pending.pop_front();
        // The positions include the current scroll: a child at 250, 200 wide, in a panel at 100
        // scrolled by -150 reaches 250 + 200 + 150 - 100 = 500.
        mContentSize.x = std::max(mContentSize.x, widget->mPos.x + widget->mSize.x - mOffset.x - mPos.x);
        mContentSize.y = std::max(mContentSize.y, widget->mPos.y + widget->mSize.y - mOffset.y - mPos.y);
        for (const std::unique_ptr<CGUIObject>& child : widget->GetChildren())
            pending.push_back(child.get());
    }
}

void CScrollPanel::ScrollBy(float views)
{
    const bool vertical = mVScrollBar.Get() != nullptr;
    CScrollBar* bar = vertical ? mVScrollBar.Get() : mHScrollBar.Get();
    if (!bar)
        return;
    const float before = bar->mValue;
    bar->SetValue(bar->GetValue() + kNudge);
    Measure();
    const sf::Vector2f extent = RelativeToAbsolute(mRelSize.x, mRelSize.y);
    const float content = vertical ? mContentSize.y : mContentSize.x;
    // Nothing to measure the step against.
    if (!(content > 0.0f))
    {
        bar->SetValue(before);
        return;
    }
    // A view of 200 over a content of 500 gives 0.4, so 0.2 views add 0.08 to the bar's value.
    const float view = (vertical ? extent.y : extent.x) / content;
    bar->SetValue(bar->GetValue() + view * views - kNudge);
}

void CScrollPanel::Update(float dt)
{
    Measure();
    // A content of 500 in a width of 200 with the bar at 0.5 gives -150.
    mOffset.x = mHScrollBar ? -(mContentSize.x - mClientRect.Width()) * mHScrollBar->GetValue() : 0.0f;
    mOffset.y = mVScrollBar ? -(mContentSize.y - mClientRect.Height()) * mVScrollBar->GetValue() : 0.0f;
    for (const std::unique_ptr<CGUIObject>& child : mChildren)
        child->mScrollOffset = mOffset;
}
} // namespace GUI
