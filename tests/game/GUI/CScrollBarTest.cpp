#include "GUI/CScrollBar.h"

#include "GUI/CScrollPanel.h"
#include "GUI/CWindow.h"
#include "GUI/SetWidgetRect.h"
#include "Rendering/CHudSprite.h"
#include "support/GuiTestSupport.h"
#include "support/RecordingWidget.h"

#include <cmath>
#include <cstdint>
#include <utility>
#include <vector>

using namespace GUI;

namespace
{
const sf::Color kHandle(220, 220, 220);

// The difficulty bar: five steps, at (100, 100), 200 x 20, its handle a fifth
// of the track.
class CScrollBarTest : public GuiTest
{
protected:
    CScrollBarTest()
    {
        mBar = mRoot->CreateScrollBar("difficulty");
        SetWidgetRect(mBar, 1, 100, 100, 200, 20, false);
        mBar->mSteps = 5;
        mBar->mHandleSize = 0.2f;
        mBar->SetImage(Image("handle", kHandle));
        mBar->mOnChange = [this] { ++mChanges; };
        mBar->mOnStep = [this](std::intptr_t arg, int32_t step) { mSteps.emplace_back(arg, step); };
        Layout();
    }

    CScrollBar* mBar = nullptr;
    int mChanges = 0;
    std::vector<std::pair<std::intptr_t, int32_t>> mSteps;
};
} // namespace

TEST_F(CScrollBarTest, DraggedToSixTenthsItReportsTheHalfAndStepTwo)
{
    int target = 0;
    mBar->mStepArg = reinterpret_cast<std::intptr_t>(&target);
    // t = (x - 100 - 20) / 160 = 0.6
    Press(216, 110);
    EXPECT_FLOAT_EQ(mBar->mValue, 0.6f);
    EXPECT_EQ(mBar->GetValue(), 0.5f);
    EXPECT_EQ(mChanges, 1);
    ASSERT_EQ(mSteps.size(), 1u);
    // The address survives the trip whole, 64 bits of it.
    EXPECT_EQ(reinterpret_cast<int*>(mSteps[0].first), &target);
    EXPECT_EQ(mSteps[0].second, 2);
    EXPECT_EQ(mRoot->GetCaptured(), mBar);

    Layout();
    // The handle shows at the half: 100 / 2 + (300 - 40) / 2.
    EXPECT_EQ(mBar->mHandle->mZIndex, static_cast<int>(mBar->mZ) - 1);
    EXPECT_EQ(TestImages::PaintedBounds(Render()), sf::IntRect(180, 100, 40, 20));

    // Held, the drag follows the mouse beyond the bar.
    Move(500, 400);
    EXPECT_EQ(mBar->mValue, 1.0f);
    EXPECT_EQ(mSteps.back().second, 4);
    Move(0, 0);
    EXPECT_EQ(mBar->mValue, 0.0f);
    Release(0, 0);
    EXPECT_FALSE(mBar->mDragging);
    EXPECT_EQ(mRoot->GetCaptured(), nullptr);
    const size_t steps = mSteps.size();
    Move(250, 110);
    EXPECT_EQ(mSteps.size(), steps);
}

TEST_F(CScrollBarTest, SetValueClampsAndCallsNothing)
{
    struct Case
    {
        float value;
        float stored;
    };
    const Case cases[] = {{1.7f, 1.0f}, {-0.2f, 0.0f}, {0.3f, 0.3f}, {NAN, 0.0f}, {INFINITY, 1.0f}};
    for (const Case& c : cases)
    {
        mBar->SetValue(c.value);
        EXPECT_EQ(mBar->mValue, c.stored) << c.value;
    }
    EXPECT_EQ(mChanges, 0);
    EXPECT_TRUE(mSteps.empty());
}

// Fewer than two steps have no step to divide by, and a handle as long as
// the track leaves no room to move: neither may turn the value into
// infinity or not a number.
TEST_F(CScrollBarTest, DegenerateBarsKeepAUsableValue)
{
    struct Case
    {
        int32_t steps;
        float handle;
        float x;
        float value;
        float reported;
    };
    const Case cases[] = {
        {1, 0.2f, 216.0f, 0.6f, 0.6f}, {0, 0.2f, 216.0f, 0.6f, 0.6f}, {-3, 0.2f, 216.0f, 0.6f, 0.6f},
        {5, 1.0f, 216.0f, 0.0f, 0.0f}, {5, 1.5f, 216.0f, 0.0f, 0.0f}, {5, 0.2f, NAN, 0.0f, 0.0f},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.steps << " steps, handle " << c.handle << ", x " << c.x);
        mBar->mSteps = c.steps;
        mBar->mHandleSize = c.handle;
        mBar->OnEvent(c.x, 110, EVENT_LEFT_PRESSED);
        EXPECT_FLOAT_EQ(mBar->mValue, c.value);
        EXPECT_FLOAT_EQ(mBar->GetValue(), c.reported);
        EXPECT_FALSE(std::isnan(mBar->GetValue()));
        mBar->OnEvent(c.x, 110, EVENT_LEFT_RELEASED);
        Layout();
    }
}

TEST_F(CScrollBarTest, ANudgeOfAHundredStepBarAlwaysMovesAStep)
{
    mBar->mSteps = 100;
    for (int k = 0; k < 99; ++k)
    {
        mBar->SetValue(static_cast<float>(k) / 99.0f);
        const float before = mBar->GetValue();
        mBar->SetValue(before + 0.011f);
        EXPECT_GT(mBar->GetValue(), before) << k;
    }
    mBar->SetValue(1.0f);
    mBar->SetValue(mBar->GetValue() + 0.011f);
    EXPECT_EQ(mBar->GetValue(), 1.0f);
}

// Losing the capture ends the drag; the capture has moved on by then, so the
// bar must not take it from its new holder.
TEST_F(CScrollBarTest, LosingTheCaptureEndsTheDragAndLeavesTheNewHolderAlone)
{
    CRecordingWidget* other = CRecordingWidget::Add(mRoot, "other", 5, 500, 500, 5, 5);
    Press(216, 110);
    mRoot->SetCaptured(other);
    EXPECT_FALSE(mBar->mDragging);
    EXPECT_EQ(mRoot->GetCaptured(), other);
    EXPECT_TRUE(other->mEvents.empty());
}

TEST_F(CScrollBarTest, AVerticalBarSlidesItsHandleDownTheTrack)
{
    mBar->mVertical = 1;
    SetWidgetRect(mBar, 1, 100, 100, 20, 200, false);
    mBar->mSteps = 3;
    Layout();
    Press(110, 100 + 20 + 0.5f * 160);
    EXPECT_FLOAT_EQ(mBar->mValue, 0.5f);
    Release(110, 200);
    Layout();
    EXPECT_EQ(TestImages::PaintedBounds(Render()), sf::IntRect(100, 180, 20, 40));
}

namespace
{
// A panel at (100, 100), 200 x 100 with 10 pixels of padding, holding a
// window three times its height; a vertical bar beside it.
class CScrollPanelTest : public GuiTest
{
protected:
    CScrollPanelTest()
    {
        mPanel = mRoot->CreateScrollPanel("panel");
        SetWidgetRect(mPanel, 1, 100, 100, 200, 100, false);
        mPanel->mAbsPadding = Box{10.0f, 10.0f, 10.0f, 10.0f};
        mContent = mPanel->CreateWindow("content");
        SetWidgetRect(mContent, 1, 0, 0, 180, 240, false);
        mContent->SetImage(Image("content", sf::Color(120, 0, 60)));
        mInner = mContent->CreateWindow("inner");
        SetWidgetRect(mInner, 1, 20, 200, 10, 10, false);
        mBar = mRoot->CreateScrollBar("bar");
        mPanel->mVScrollBar = mBar;
        Layout();
    }

    CScrollPanel* mPanel = nullptr;
    CWindow* mContent = nullptr;
    CWindow* mInner = nullptr;
    CScrollBar* mBar = nullptr;
};
} // namespace

TEST_F(CScrollPanelTest, UntilABarMovesNothingIsMeasuredOrShifted)
{
    EXPECT_EQ(mPanel->mContentSize, sf::Vector2f(0.0f, 0.0f));
    EXPECT_EQ(mPanel->mOffset, sf::Vector2f(0.0f, 0.0f));
    EXPECT_EQ(mContent->mPos, sf::Vector2f(110.0f, 110.0f));
    // Its children are drawn only inside its client rectangle.
    EXPECT_EQ(TestImages::PaintedBounds(Render()), sf::IntRect(110, 110, 180, 80));
    EXPECT_EQ(mContent->mClipRect, (Box{110.0f, 110.0f, 290.0f, 190.0f}));
}

TEST_F(CScrollPanelTest, TheBarShiftsTheChildrenAcrossTheMeasuredContent)
{
    mBar->SetValue(0.5f);
    Layout();
    // Measured from the last layout: the content reaches 10 + 240 below the
    // panel's top, and 250 across its left (the client's own width is less).
    EXPECT_EQ(mPanel->mContentSize, sf::Vector2f(190.0f, 250.0f));
    EXPECT_FLOAT_EQ(mPanel->mOffset.y, -(250.0f - 80.0f) * mBar->GetValue());
    Layout();
    EXPECT_FLOAT_EQ(mContent->mPos.y, 110.0f + mPanel->mOffset.y);
    // The grandchild follows its parent.
    EXPECT_FLOAT_EQ(mInner->mPos.y, mContent->mPos.y + 200.0f);
    EXPECT_EQ(TestImages::PaintedBounds(Render()), sf::IntRect(110, 110, 180, 80));

    // No horizontal bar: no horizontal shift.
    EXPECT_EQ(mPanel->mOffset.x, 0.0f);
    mBar->SetValue(1.0f);
    Layout();
    EXPECT_FLOAT_EQ(mPanel->mOffset.y, -(250.0f - 80.0f));
}

TEST_F(CScrollPanelTest, APressTakesTheCapture)
{
    CRecordingWidget* holder = CRecordingWidget::Add(mRoot, "holder", 5, 500, 500, 5, 5);
    mRoot->SetCaptured(holder);
    // On the panel's padding, outside the content's clip rectangle.
    Press(105, 150);
    EXPECT_EQ(mRoot->GetCaptured(), mPanel);
    EXPECT_EQ(holder->mEvents.back(), EVENT_CAPTURE_LOST);
}
