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
    CScrollPanel(CGUIObject* parent, const std::string& name, uint32_t z);
    ~CScrollPanel() override;

    // A left press takes the capture.
    bool OnEvent(float x, float y, int kind) override;
    void Update(float dt) override;

    // When a linked bar's snapped value changed since the last time, the
    // content size is measured again from the last layout: at least the
    // client area, and far enough to hold every descendant.
    void Measure();

    sf::Vector2f mContentSize;
    sf::Vector2f mOffset;
    float mLastHValue = 0.0f;
    float mLastVValue = 0.0f;
    WidgetRef<CScrollBar> mHScrollBar;
    WidgetRef<CScrollBar> mVScrollBar;
};
} // namespace GUI

#endif
