#ifndef CSCROLLPANEL_H
#define CSCROLLPANEL_H

#include "GUI/CGUIObject.h"

namespace GUI
{
// A container that clips its children to its client rectangle and shifts
// them by the values of the scroll bars linked to it (which may lie anywhere
// in the tree). Its content size is measured only when a bar moves.
class CScrollPanel : public CGUIObject
{
public:
    // In views: the step of a notch of the wheel or of an arrow key, and of
    // a page key, four steps, short of a whole view so that a line cut at
    // the view's edge shows whole after it.
    static constexpr float kStep = 0.2f;
    static constexpr float kPage = 4.0f * kStep;

    CScrollPanel(CGUIObject* parent, const std::string& name, uint32_t z);
    ~CScrollPanel() override;

    // A left press takes the capture.
    bool OnEvent(float x, float y, int kind) override;
    void Update(float dt) override;

    // When a linked bar's snapped value changed since the last time, the
    // content size is measured again from the last layout: at least the
    // client area, and far enough to hold every descendant.
    void Measure();
    // Moves the content by that many of its visible heights (of its widths
    // for a panel with only a horizontal bar), through the linked bar;
    // negative moves back. A panel whose content has no size stays put.
    void ScrollBy(float views);

    sf::Vector2f mContentSize;
    sf::Vector2f mOffset;
    float mLastHValue = 0.0f;
    float mLastVValue = 0.0f;
    WidgetRef<CScrollBar> mHScrollBar;
    WidgetRef<CScrollBar> mVScrollBar;
};
} // namespace GUI

#endif
