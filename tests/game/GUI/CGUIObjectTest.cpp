/*
 * Tests of the widget base class in an 800 x 600 root: layout, default depth, lookup by name,
 * visibility, callbacks, tooltips, destruction and clipping. A typical test builds a small tree,
 * sets relative and absolute rectangles, calls Layout() and then compares the computed positions
 * or sends events. Recording widgets keep the events they receive until Take() hands them over and
 * empties the list, so a test can look at one press at a time. A child is laid out from its
 * parent's result, so many of the expected numbers are sums along the chain of parents.
 */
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
#include "GUI/CScrollBar.h"
#include "GUI/CScrollPanel.h"
#include "GUI/CTextArea.h"
#include "GUI/CWindow.h"
#include "GUI/SetWidgetRect.h"
#include "support/GuiTestSupport.h"
#include "support/RecordingWidget.h"

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

using namespace GUI;

namespace
{
using CGUIObjectTest = GuiTest;

// The fields up to scroll are put into the child, and those after it are the expected result. The
// cases fill them by position, so the order of the fields matters.
struct LayoutCase
{
    const char* what;
    sf::Vector2f relPos, absPos, relSize, absSize;
    Box relPadding, absPadding;
    sf::Vector2f scroll;
    sf::Vector2f pos, size;
    Box client;
};
} // namespace

// The parent: a window at a quarter of an 800 x 600 root, half its size, with
// 10 pixels of padding: (200, 150), 400 x 300, client (210, 160, 590, 440).
TEST_F(CGUIObjectTest, ChildrenAreLaidOutFromTheParentsClientCornerAndFullSize)
{
    CWindow* window = mRoot->CreateWindow("window");
    window->mRelPos = {0.25f, 0.25f};
    window->mRelSize = {0.5f, 0.5f};
    window->mAbsPadding = Box{10.0f, 10.0f, 10.0f, 10.0f};

    // The child starts at the parent's client corner (210, 160), but relative values count against
    // its full 400 x 300. So a relative width of 1 gives 400, not 380, and the right edge at 610
    // passes the client's 590. In the second case x = 210 + 0.5 * 400 + 5 = 415. In the third the
    // client's left is 210 + 0.1 * 100 + 1 = 221 and its right 310 - 0.1 * 100 - 3 = 297. In the
    // fourth x = 210 - 30 = 180.
    const LayoutCase cases[] = {
        {"relative size of the whole parent",
         {},
         {},
         {1.0f, 0.1f},
         {},
         {},
         {},
         {},
         {210.0f, 160.0f},
         {400.0f, 30.0f},
         {210.0f, 160.0f, 610.0f, 190.0f}},
        {"relative and absolute position add up",
         {0.5f, 0.0f},
         {5.0f, 6.0f},
         {},
         {20.0f, 10.0f},
         {},
         {},
         {},
         {415.0f, 166.0f},
         {20.0f, 10.0f},
         {415.0f, 166.0f, 435.0f, 176.0f}},
        {"padding: relative to the child's own size plus pixels",
         {},
         {},
         {},
         {100.0f, 50.0f},
         {0.1f, 0.2f, 0.1f, 0.2f},
         {1.0f, 2.0f, 3.0f, 4.0f},
         {},
         {210.0f, 160.0f},
         {100.0f, 50.0f},
         {221.0f, 172.0f, 297.0f, 196.0f}},
        {"a scroll panel's offset shifts the position",
         {},
         {},
         {0.5f, 0.5f},
         {},
         {},
         {},
         {-30.0f, -40.0f},
         {180.0f, 120.0f},
         {200.0f, 150.0f},
         {180.0f, 120.0f, 380.0f, 270.0f}},
    };
    std::vector<CWindow*> children;
    for (const LayoutCase& c : cases)
    {
        CWindow* child = window->CreateWindow(c.what);
        child->mRelPos = c.relPos;
        child->mAbsPos = c.absPos;
        child->mRelSize = c.relSize;
        child->mAbsSize = c.absSize;
        child->mRelPadding = c.relPadding;
        child->mAbsPadding = c.absPadding;
        child->mScrollOffset = c.scroll;
        children.push_back(child);
    }
    Layout();

    EXPECT_EQ(window->mPos, sf::Vector2f(200.0f, 150.0f));
    EXPECT_EQ(window->mSize, sf::Vector2f(400.0f, 300.0f));
    EXPECT_EQ(window->mClientRect, (Box{210.0f, 160.0f, 590.0f, 440.0f}));
    for (size_t i = 0; i < std::size(cases); ++i)
    {
        SCOPED_TRACE(cases[i].what);
        EXPECT_EQ(children[i]->mPos, cases[i].pos);
        EXPECT_EQ(children[i]->mSize, cases[i].size);
        EXPECT_EQ(children[i]->mClientRect, cases[i].client);
        // Clipping is inherited from a parent that does not clip.
        EXPECT_EQ(children[i]->mClipRect, (Box{0.0f, 0.0f, 800.0f, 600.0f}));
    }
}

TEST_F(CGUIObjectTest, UpdateRunsAfterTheWidgetsOwnLayoutAndBeforeItsChildren)
{
    CRecordingWidget* parent = CRecordingWidget::Add(mRoot, "parent", 20, 10.0f, 20.0f, 100.0f, 50.0f);
    CRecordingWidget* child = CRecordingWidget::Add(parent, "child", 19, 5.0f, 5.0f, 10.0f, 10.0f);
    std::vector<sf::Vector2f> seen;
    // The parent's callback reads the child's position, so the value tells whether the child has
    // been laid out yet in that pass.
    parent->mOnUpdate = [&] { seen.push_back(child->mPos); };
    child->mOnUpdate = [&] { seen.push_back(child->mPos); };
    // Two passes give four entries, parent then child in each. From the first child update on the
    // position is (10 + 5, 20 + 5) = (15, 25).
    Layout();
    Layout();
    // The parent's first update still sees the child where nothing put it.
    EXPECT_EQ(seen,
              (std::vector<sf::Vector2f>{{0.0f, 0.0f}, {15.0f, 25.0f}, {15.0f, 25.0f}, {15.0f, 25.0f}}));
}

TEST_F(CGUIObjectTest, FactoriesMakeEveryKindAtItsDefaultZ)
{
    CWindow* window = mRoot->CreateWindow("window");
    EXPECT_EQ(window->mZ, 28u);
    EXPECT_EQ(window->mParent, static_cast<CGUIObject*>(mRoot));
    CButton* button = window->CreateButton("button");

    struct Case
    {
        std::function<CGUIObject*()> create;
        int kind;
        // By default a widget gets its parent's z minus the parent's layers: 28 - 1 = 27 under the
        // window, 27 - 2 = 25 under the button. An ability slot gets 21 both under the button and
        // at the root, and an explicit z is used as given.
        uint32_t z;
        int32_t layers;
    };
    const Case cases[] = {
        {[&] { return window->CreateWindow("w"); }, WIDGET_WINDOW, 27, 1},
        {[&] { return window->CreateButton("b"); }, WIDGET_BUTTON, 27, 2},
        {[&] { return window->CreateTextArea("t"); }, WIDGET_TEXT_AREA, 27, 2},
        {[&] { return window->CreateImageBox("i"); }, WIDGET_IMAGE_BOX, 27, 2},
        {[&] { return window->CreateProgressBar("p"); }, WIDGET_PROGRESS_BAR, 27, 2},
        {[&] { return window->CreateCheckBox("c"); }, WIDGET_CHECK_BOX, 27, 1},
        {[&] { return window->CreateScrollBar("s"); }, WIDGET_SCROLL_BAR, 27, 2},
        {[&] { return window->CreateDropList("d"); }, WIDGET_DROP_LIST, 27, 1},
        {[&] { return window->CreateScrollPanel("sp"); }, WIDGET_SCROLL_PANEL, 27, 0},
        {[&] { return window->CreateKeyReader("k"); }, WIDGET_KEY_READER, 27, 2},
        {[&] { return window->CreateAnimatedImage("a"); }, WIDGET_ANIMATED_IMAGE, 27, 0},
        {[&] { return window->CreateAbilityTreeDisplayer("tree", 1, "fire"); }, WIDGET_ABILITY_TREE, 27, 0},
        {[&] { return button->CreateWindow("under a button"); }, WIDGET_WINDOW, 25, 1},
        {[&] { return button->CreateAbilitySlot("slot"); }, WIDGET_ABILITY_SLOT, 21, 0},
        {[&] { return mRoot->CreateAbilitySlot("slot at the root"); }, WIDGET_ABILITY_SLOT, 21, 0},
        {[&] { return window->CreateWindow("explicit", 12); }, WIDGET_WINDOW, 12, 1},
        {[&] { return button->CreateImageBox("explicit image", 3); }, WIDGET_IMAGE_BOX, 3, 2},
    };
    for (const Case& c : cases)
    {
        CGUIObject* widget = c.create();
        SCOPED_TRACE(widget->mName);
        EXPECT_EQ(widget->mKind, c.kind);
        EXPECT_EQ(widget->mZ, c.z);
        EXPECT_EQ(widget->mZLayers, c.layers);
        EXPECT_TRUE(widget->mVisible);
        EXPECT_EQ(widget->mParent->GetChildren().back().get(), widget);
    }
    auto* tree = static_cast<CAbilityTreeDisplayer*>(window->FindObject("tree"));
    EXPECT_EQ(tree->GetPlayer(), 1);
    EXPECT_EQ(tree->GetTreeName(), "fire");
    EXPECT_FALSE(tree->mRebuild);
}

TEST_F(CGUIObjectTest, FindObjectSearchesDepthFirstInCreationOrderAndNeverReturnsItself)
{
    CWindow* a = mRoot->CreateWindow("a");
    CWindow* a1 = a->CreateWindow("twice");
    CWindow* a11 = a1->CreateWindow("deep");
    CWindow* b = mRoot->CreateWindow("twice");
    b->CreateWindow("deep");
    CWindow* self = a->CreateWindow("self");

    struct Case
    {
        CGUIObject* from;
        const char* name;
        CGUIObject* found;
    };
    // The first "twice" is found inside a before the search reaches b, which was created later.
    // Asked from b, the name gives null, since b does not count itself. Case matters, so "Twice"
    // finds nothing.
    const Case cases[] = {
        {mRoot, "twice", a1}, {mRoot, "deep", a11},    {mRoot, "self", self},     {b, "twice", nullptr},
        {a, "a", nullptr},    {self, "self", nullptr}, {mRoot, "Twice", nullptr}, {mRoot, "missing", nullptr},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.from->FindObject(c.name), c.found) << c.from->mName << " / " << c.name;
    // The root has a widget of its own from the start, which is why the destroy test below
    // compares counts instead of expecting a fixed number.
    EXPECT_NE(mRoot->FindObject("fpstext"), nullptr);
}

TEST_F(CGUIObjectTest, HidingAParentAloneLeavesItsChildrenShownAndClickable)
{
    CRecordingWidget* parent = CRecordingWidget::Add(mRoot, "parent", 20, 0.0f, 0.0f, 200.0f, 200.0f);
    CRecordingWidget* child = CRecordingWidget::Add(parent, "child", 19, 10.0f, 10.0f, 50.0f, 50.0f);
    parent->SetVisible(false, false);
    Layout();
    EXPECT_FALSE(parent->mVisible);
    EXPECT_TRUE(child->mVisible);
    Press(20.0f, 20.0f);
    // At (20, 20) the child, which covers 10 to 60, gets the press first and the enter event after
    // it.
    EXPECT_EQ(child->Take(), (std::vector<int>{EVENT_LEFT_PRESSED, EVENT_MOUSE_ENTERED}));
    // The hidden parent is passed over: the press lands on nothing.
    Press(150.0f, 150.0f);
    EXPECT_EQ(child->Take(), std::vector<int>{EVENT_MOUSE_LEFT});
    EXPECT_TRUE(parent->mEvents.empty());

    parent->SetVisible(false, true);
    EXPECT_FALSE(child->mVisible);
    parent->SetVisible(true, true);
    EXPECT_TRUE(child->mVisible);
}

TEST_F(CGUIObjectTest, RelativeAndAbsolutePointsConvertBothWays)
{
    CWindow* window = mRoot->CreateWindow("window");
    SetWidgetRect(window, 1, 100.0f, 50.0f, 200.0f, 100.0f, false);
    CWindow* flat = mRoot->CreateWindow("flat");
    // With a width of 0 the division has no result, so the point comes back unchanged in both
    // coordinates, though the height is 100.
    SetWidgetRect(flat, 1, 100.0f, 50.0f, 0.0f, 100.0f, false);
    Layout();
    // x = 100 + 0.5 * 200 = 200 and y = 50 + 0.25 * 100 = 75; the second call undoes the first.
    EXPECT_EQ(window->RelativeToAbsolute(0.5f, 0.25f), sf::Vector2f(200.0f, 75.0f));
    EXPECT_EQ(window->AbsoluteToRelative(200.0f, 75.0f), sf::Vector2f(0.5f, 0.25f));
    // Without a width there is no relative point.
    EXPECT_EQ(flat->AbsoluteToRelative(130.0f, 70.0f), sf::Vector2f(130.0f, 70.0f));
}

TEST_F(CGUIObjectTest, SetWidgetRectFillsOneColumnInPercentOrPixels)
{
    struct Case
    {
        int column;
        bool keepAspect;
        sf::Vector2f relPos, relSize, absPos, absSize;
    };
    // Column 0 takes percent, so 10 becomes 0.1, and column 1 takes pixels. Keeping the aspect
    // scales the width alone: 30 * 600 / 800 = 22.5. Column 7 is neither and changes nothing.
    const Case cases[] = {
        {0, false, {0.1f, 0.2f}, {0.3f, 0.4f}, {}, {}},
        {1, false, {}, {}, {10.0f, 20.0f}, {30.0f, 40.0f}},
        // 800 x 600: widths shrink by 0.75 so the shape keeps its aspect.
        {0, true, {0.1f, 0.2f}, {0.3f * 0.75f, 0.4f}, {}, {}},
        {1, true, {}, {}, {10.0f, 20.0f}, {22.5f, 40.0f}},
        {7, false, {}, {}, {}, {}},
    };
    for (const Case& c : cases)
    {
        CWindow* widget = mRoot->CreateWindow("w");
        SetWidgetRect(widget, c.column, 10.0f, 20.0f, 30.0f, 40.0f, c.keepAspect);
        SCOPED_TRACE(testing::Message() << "column " << c.column << " aspect " << c.keepAspect);
        EXPECT_NEAR(widget->mRelPos.x, c.relPos.x, 1e-6f);
        EXPECT_NEAR(widget->mRelPos.y, c.relPos.y, 1e-6f);
        EXPECT_NEAR(widget->mRelSize.x, c.relSize.x, 1e-6f);
        EXPECT_NEAR(widget->mRelSize.y, c.relSize.y, 1e-6f);
        EXPECT_EQ(widget->mAbsPos, c.absPos);
        EXPECT_EQ(widget->mAbsSize, c.absSize);
    }
    // A null widget is accepted and ignored.
    SetWidgetRect(nullptr, 0, 1.0f, 1.0f, 1.0f, 1.0f, false);
}

TEST_F(CGUIObjectTest, EveryEventKindRunsItsThreeCallbacksWithItsOwnArguments)
{
    CRecordingWidget* widget = CRecordingWidget::Add(mRoot, "w", 20, 0.0f, 0.0f, 10.0f, 10.0f);
    std::vector<std::string> calls;
    for (int kind = 0; kind < CGUIObject::kEventKinds; ++kind)
    {
        const size_t k = static_cast<size_t>(kind);
        // kind is captured by value, because the loop variable is gone when the callbacks run.
        widget->mCallbacks[k] = [&calls, kind] { calls.push_back("plain " + std::to_string(kind)); };
        widget->mTextCallbacks[k] = [&calls](const std::wstring& text)
        { calls.push_back("text " + std::string(text.begin(), text.end())); };
        widget->mValueCallbacks[k] = [&calls](int32_t value)
        { calls.push_back("value " + std::to_string(value)); };
        widget->mEventTexts[k] = L"t" + std::to_wstring(kind);
        widget->mEventValues[k] = 100 + kind;
    }
    for (int kind = 0; kind < CGUIObject::kEventKinds; ++kind)
    {
        calls.clear();
        // The qualified call runs the base version without virtual dispatch, so an override in the
        // recording widget does not come in between.
        EXPECT_FALSE(widget->CGUIObject::OnEvent(1.0f, 1.0f, kind));
        const std::string k = std::to_string(kind);
        // The order is fixed: plain, text, value. For kind 2 the log reads "plain 2", "text t2",
        // "value 102".
        EXPECT_EQ(calls, (std::vector<std::string>{"plain " + k, "text t" + k,
                                                   "value " + std::to_string(100 + kind)}));
    }

    // Empty slots are skipped; so is a kind outside the tables.
    CRecordingWidget* bare = CRecordingWidget::Add(mRoot, "bare", 20, 0.0f, 0.0f, 10.0f, 10.0f);
    // Runs from one below the tables to one past their end, as valid kinds go from 0 to
    // kEventKinds - 1.
    for (int kind = -1; kind <= CGUIObject::kEventKinds; ++kind)
        EXPECT_FALSE(bare->CGUIObject::OnEvent(1.0f, 1.0f, kind));
    // No value is set for this slot, so the callback gets the default 0.
    bare->mValueCallbacks[3] = [&calls](int32_t value) { calls.push_back("only " + std::to_string(value)); };
    calls.clear();
    bare->CGUIObject::OnEvent(1.0f, 1.0f, 3);
    EXPECT_EQ(calls, std::vector<std::string>{"only 0"});
}

TEST_F(CGUIObjectTest, TooltipsShowAtTheWidgetsCornerPulledBackInsideTheRoot)
{
    struct Case
    {
        sf::Vector2f widgetPos;
        // Where the tooltip must end up. In the second case its right edge would be 780 + 100 =
        // 880, so x becomes 800 - 100 = 700, and likewise y becomes 600 - 40 = 560.
        sf::Vector2f tooltipPos;
    };
    const Case cases[] = {
        {{10.0f, 20.0f}, {10.0f, 20.0f}},
        // 100 x 40 does not fit right of 780 or below 590 in 800 x 600.
        {{780.0f, 590.0f}, {700.0f, 560.0f}},
    };
    for (const Case& c : cases)
    {
        CRecordingWidget* widget =
            CRecordingWidget::Add(mRoot, "w", 20, c.widgetPos.x, c.widgetPos.y, 15.0f, 8.0f);
        CWindow* tooltip = mRoot->CreateWindow("tooltip");
        tooltip->mAbsSize = {100.0f, 40.0f};
        tooltip->SetVisible(false, true);
        widget->mTooltip = tooltip;
        Layout();

        widget->OnEvent(0.0f, 0.0f, EVENT_MOUSE_ENTERED);
        EXPECT_TRUE(tooltip->mVisible);
        EXPECT_EQ(tooltip->mRelSize, sf::Vector2f(0.0f, 0.0f));
        Layout();
        EXPECT_NEAR(tooltip->mPos.x, c.tooltipPos.x, 1e-3f);
        EXPECT_NEAR(tooltip->mPos.y, c.tooltipPos.y, 1e-3f);
        EXPECT_EQ(tooltip->mSize, sf::Vector2f(100.0f, 40.0f));

        widget->OnEvent(0.0f, 0.0f, EVENT_MOUSE_LEFT);
        EXPECT_FALSE(tooltip->mVisible);
        // Hiding the widget hides its tooltip, which is not its child.
        widget->OnEvent(0.0f, 0.0f, EVENT_MOUSE_ENTERED);
        // The flag for the children is false, so the tooltip goes because of the widget's own link
        // to it.
        widget->SetVisible(false, false);
        EXPECT_FALSE(tooltip->mVisible);
    }
}

// A tooltip destroyed before its widget leaves the widget with no tooltip,
// not with a pointer to freed memory.
TEST_F(CGUIObjectTest, ATooltipDestroyedFirstIsForgotten)
{
    CRecordingWidget* widget = CRecordingWidget::Add(mRoot, "w", 20, 10.0f, 10.0f, 15.0f, 8.0f);
    CWindow* tooltip = mRoot->CreateWindow("tooltip");
    widget->mTooltip = tooltip;
    tooltip->Destroy();
    EXPECT_EQ(widget->mTooltip.Get(), nullptr);
    // Entering, leaving and hiding are the calls that show or hide a tooltip, and all three must
    // cope with the empty handle.
    widget->OnEvent(0.0f, 0.0f, EVENT_MOUSE_ENTERED);
    widget->OnEvent(0.0f, 0.0f, EVENT_MOUSE_LEFT);
    widget->SetVisible(false, true);
}

TEST_F(CGUIObjectTest, DestroyTakesTheSubtreeChildrenFirstAndSignalsCaptureAndHover)
{
    CWindow* window = mRoot->CreateWindow("window");
    CRecordingWidget* first = CRecordingWidget::Add(window, "first", 20, 0.0f, 0.0f, 50.0f, 50.0f);
    CRecordingWidget* second = CRecordingWidget::Add(window, "second", 20, 100.0f, 0.0f, 50.0f, 50.0f);
    CRecordingWidget* grandchild = CRecordingWidget::Add(second, "grandchild", 19, 0.0f, 0.0f, 5.0f, 5.0f);
    std::vector<std::string> log;
    for (CRecordingWidget* w : {first, second, grandchild})
    {
        // The widget is going: only the base behaviour, so the callbacks tell.
        w->mCallbacks[EVENT_CAPTURE_LOST] = [&log, w] { log.push_back(w->mName + " lost the capture"); };
        w->mCallbacks[EVENT_MOUSE_LEFT] = [&log, w] { log.push_back(w->mName + " left"); };
    }
    // These calls leave the capture on the grandchild and the hover on first, so two different
    // widgets of the subtree have something to lose. Whatever they log on the way is cleared
    // before the real check.
    mRoot->SetCaptured(grandchild);
    mRoot->SetHovered(grandchild);
    mRoot->SetHovered(first);
    mRoot->SetCaptured(grandchild);
    log.clear();
    const size_t registered = mRoot->GetObjects().size();

    window->Destroy();
    // first was created before second, so it goes first and loses the hover; then the grandchild
    // goes, ahead of its parent, and loses the capture.
    EXPECT_EQ(log, (std::vector<std::string>{"first left", "grandchild lost the capture"}));
    EXPECT_EQ(mRoot->GetCaptured(), nullptr);
    EXPECT_EQ(mRoot->GetHovered(), nullptr);
    EXPECT_EQ(mRoot->FindObject("window"), nullptr);
    EXPECT_EQ(mRoot->GetObjects().size(), registered - 4);
}

TEST_F(CGUIObjectTest, AClippingParentLimitsWhereItsDescendantsAreHit)
{
    CScrollPanel* panel = mRoot->CreateScrollPanel("panel");
    SetWidgetRect(panel, 1, 100.0f, 100.0f, 100.0f, 100.0f, false);
    panel->mAbsPadding = Box{10.0f, 10.0f, 10.0f, 10.0f};
    // Starts at 110 - 50 = 60 and runs to 360 both ways, so it sticks out of the panel on all
    // sides.
    CRecordingWidget* child = CRecordingWidget::Add(panel, "child", 20, -50.0f, -50.0f, 300.0f, 300.0f);
    CRecordingWidget* grandchild = CRecordingWidget::Add(child, "grandchild", 19, 0.0f, 0.0f, 300.0f, 300.0f);
    // A clipping panel inside the panel, partly outside it.
    CScrollPanel* inner = panel->CreateScrollPanel("inner");
    // Starts at 110 + 60 = 170 and would run to 270, but the outer panel's client area ends at
    // 190.
    SetWidgetRect(inner, 1, 60.0f, 60.0f, 100.0f, 100.0f, false);
    CRecordingWidget* innerChild =
        CRecordingWidget::Add(inner, "inner child", 18, 0.0f, 0.0f, 100.0f, 100.0f);
    Layout();

    EXPECT_EQ(child->mClipRect, (Box{110.0f, 110.0f, 190.0f, 190.0f}));
    EXPECT_EQ(grandchild->mClipRect, child->mClipRect);
    // Inside both panels only: (170, 170) to (190, 190).
    EXPECT_EQ(innerChild->mClipRect, (Box{170.0f, 170.0f, 190.0f, 190.0f}));

    struct Case
    {
        sf::Vector2f point;
        CRecordingWidget* hit;
    };
    // (105, 150) and (150, 195) lie in the outer panel's padding, so they hit nothing. The points
    // at 110 and 190 show that the edges still count as inside. At (180, 180) the inner child wins
    // with z 18 against the grandchild's 19. (195, 180) is within the inner panel's own rectangle,
    // but the outer clip at 190 still rules it out.
    const Case cases[] = {
        {{105.0f, 150.0f}, nullptr}, {{110.0f, 110.0f}, grandchild}, {{190.0f, 150.0f}, grandchild},
        {{150.0f, 195.0f}, nullptr}, {{180.0f, 180.0f}, innerChild}, {{195.0f, 180.0f}, nullptr},
    };
    for (const Case& c : cases)
    {
        for (CRecordingWidget* w : {child, grandchild, innerChild})
            w->Take();
        Press(c.point.x, c.point.y);
        for (CRecordingWidget* w : {child, grandchild, innerChild})
        {
            const std::vector<int> events = w->Take();
            // A press can bring enter and leave events along, so the list is searched for the
            // press itself.
            const bool pressed = std::find(events.begin(), events.end(), EVENT_LEFT_PRESSED) != events.end();
            EXPECT_EQ(pressed, w == c.hit) << w->mName << " at " << c.point.x << ", " << c.point.y;
        }
        // A capture left from this press must not decide who gets the next one.
        mRoot->ReleaseCapture();
    }
}
