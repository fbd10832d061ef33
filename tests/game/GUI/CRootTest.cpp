#include "GUI/CRoot.h"

#include "CClock.h"
#include "CGame.h"
#include "GUI/AbilityBar.h"
#include "GUI/CAbilitySlot.h"
#include "GUI/CButton.h"
#include "GUI/CImageBox.h"
#include "GUI/CScrollBar.h"
#include "GUI/CScrollPanel.h"
#include "GUI/CTextArea.h"
#include "GUI/CWindow.h"
#include "GUI/SetWidgetRect.h"
#include "Logic/CLogic.h"
#include "Rendering/CHudSprite.h"
#include "Utils/CSingletonCleaner.h"
#include "input/Keys.h"
#include "resourcemanager/CImage.h"
#include "resourcemanager/CResourceManager.h"
#include "support/GuiTestSupport.h"
#include "support/RecordedDiagnostics.h"
#include "support/RecordingWidget.h"

#include <SFML/Graphics/RenderWindow.hpp>

#include <algorithm>
#include <filesystem>
#include <vector>

using namespace GUI;

namespace
{
using CRootTest = GuiTest;

System::Event::MouseButtonEvent Button(int button, int x, int y)
{
    return System::Event::MouseButtonEvent{button, x, y};
}

bool Contains(const std::list<CGUIObject*>& list, const CGUIObject* widget)
{
    return std::find(list.begin(), list.end(), widget) != list.end();
}
} // namespace

TEST(CRootConstruction, BuildsTheFrameRateTextTheCursorAndTheDragImage)
{
    TempFolder folder;
    ScopedWorkingDir cwd(folder.Path());
    GameWindow window(320, 240);
    RecordedDiagnostics diagnostics;
    CRoot* root = CRoot::GetSingleton();
    const std::string printed = diagnostics.Text();
    EXPECT_NE(printed.find("GUI::CRoot::CRoot()\n"), std::string::npos) << printed;
    EXPECT_EQ(CRoot::GetSingleton(), root);

    EXPECT_EQ(root->mName, "Root");
    EXPECT_EQ(root->mKind, WIDGET_ROOT);
    EXPECT_EQ(root->mZ, 28u);
    EXPECT_EQ(root->mParent, nullptr);
    EXPECT_TRUE(CGame::GetSingleton()->mFrameListeners.Contains(root));
    EXPECT_TRUE(CGame::GetSingleton()->mKeyListeners.Contains(root));
    EXPECT_TRUE(CGame::GetSingleton()->mMouseListeners.Contains(root));

    auto* fps = dynamic_cast<CTextArea*>(root->FindObject("fpstext"));
    ASSERT_NE(fps, nullptr);
    EXPECT_EQ(fps->mZ, 10u);
    EXPECT_EQ(fps->mRelPos, sf::Vector2f(0.02f, 0.02f));
    EXPECT_EQ(fps->mRelSize, sf::Vector2f(0.2f, 0.1f));
    EXPECT_EQ(fps->mAbsTextSize, 14.0f);
    EXPECT_FALSE(fps->mVisible);
    EXPECT_TRUE(Contains(root->GetObjects(), fps));

    ASSERT_EQ(root->FindObject("cursor"), root->mCursor.Get());
    EXPECT_EQ(root->mCursor->mZ, 1u);
    EXPECT_TRUE(root->mCursor->mVisible);
    EXPECT_EQ(root->mCursor->mImages, std::vector<std::string>{"data/GUI/cur-0.png"});
    EXPECT_EQ(root->mCursor->mAbsSize, sf::Vector2f(32.0f, 32.0f));
    ASSERT_EQ(root->FindObject("dragged-image"), root->mDraggedImage.Get());
    EXPECT_EQ(root->mDraggedImage->mZ, 2u);
    EXPECT_FALSE(root->mDraggedImage->mVisible);
    // Neither ever takes the mouse; the root itself is no target either.
    EXPECT_FALSE(Contains(root->GetObjects(), root->mCursor.Get()));
    EXPECT_FALSE(Contains(root->GetObjects(), root->mDraggedImage.Get()));
    EXPECT_EQ(root->GetObjects().size(), 1u);

    root->FrameStarted(0.025f);
    EXPECT_EQ(root->mSize, sf::Vector2f(320.0f, 240.0f));
    EXPECT_EQ(root->mClipRect, (Box{0.0f, 0.0f, 320.0f, 240.0f}));
    EXPECT_NEAR(fps->mPos.x, 6.4f, 1e-4f);
    EXPECT_NEAR(fps->mPos.y, 4.8f, 1e-4f);
}

// Widgets taken out by hand (a tooltip, a page kept aside) and later
// destroyed, or destroyed at once, leave every other in its place.
TEST_F(CRootTest, HitListIsSortedByZWithTheLatestFirstAmongEqualZAndStaysSoAsWidgetsLeave)
{
    const size_t before = mRoot->GetObjects().size();
    CRecordingWidget* a = CRecordingWidget::Add(mRoot, "a", 20, 0, 0, 1, 1);
    CRecordingWidget* b = CRecordingWidget::Add(mRoot, "b", 5, 0, 0, 1, 1);
    CRecordingWidget* c = CRecordingWidget::Add(mRoot, "c", 20, 0, 0, 1, 1);
    CRecordingWidget* d = CRecordingWidget::Add(mRoot, "d", 40, 0, 0, 1, 1);
    CRecordingWidget* e = CRecordingWidget::Add(mRoot, "e", 5, 0, 0, 1, 1);
    auto order = [this]
    {
        std::vector<CGUIObject*> named;
        for (CGUIObject* widget : mRoot->GetObjects())
            if (widget->mName.size() == 1)
                named.push_back(widget);
        return named;
    };
    EXPECT_EQ(order(), (std::vector<CGUIObject*>{e, b, c, a, d}));
    EXPECT_EQ(mRoot->GetObjects().size(), before + 5);

    mRoot->UnregisterObject(b);
    mRoot->UnregisterObject(b);
    b->Destroy();
    d->Destroy();
    mRoot->FrameStarted(0.025f);
    EXPECT_EQ(order(), (std::vector<CGUIObject*>{e, c, a}));
    EXPECT_EQ(mRoot->GetObjects().size(), before + 3);
    EXPECT_EQ(mRoot->FindObject("b"), nullptr);
    EXPECT_EQ(mRoot->FindObject("d"), nullptr);
}

TEST_F(CRootTest, RoutingFollowsZHoverAndWhatEachWidgetLetsThrough)
{
    CButton* button = mRoot->CreateButton("button", 20);
    SetWidgetRect(button, 1, 100, 100, 100, 40, false);
    int clicks = 0;
    button->mOnClick = [&] { ++clicks; };
    CTextArea* text = mRoot->CreateTextArea("text over the button", 10);
    SetWidgetRect(text, 1, 90, 90, 200, 100, false);
    CRecordingWidget* lower = CRecordingWidget::Add(mRoot, "earlier", 15, 300, 300, 50, 50);
    CRecordingWidget* upper = CRecordingWidget::Add(mRoot, "later", 15, 300, 300, 50, 50);
    Layout();

    // The text area passes everything on: the button behind it is clicked.
    Click(150, 120);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(mRoot->GetHovered(), button);

    // Equal z: the one registered later is hit first and takes the event.
    mNow += 1.0f;
    Press(320, 320);
    EXPECT_EQ(upper->Take(), (std::vector<int>{EVENT_LEFT_PRESSED, EVENT_MOUSE_ENTERED}));
    EXPECT_TRUE(lower->Take().empty());
    upper->mPasses = true;
    mRoot->DispatchMouseEvent(320, 320, EVENT_RIGHT_PRESSED);
    // Passed on, the event is taken by the one behind, which takes the hover.
    EXPECT_EQ(upper->Take(), (std::vector<int>{EVENT_RIGHT_PRESSED, EVENT_MOUSE_LEFT}));
    EXPECT_EQ(lower->Take(), (std::vector<int>{EVENT_RIGHT_PRESSED, EVENT_MOUSE_ENTERED}));

    // Leaving every widget sends one leave event; more moves send nothing.
    Move(600, 20);
    EXPECT_EQ(lower->Take(), std::vector<int>{EVENT_MOUSE_LEFT});
    Move(610, 20);
    Move(620, 30);
    EXPECT_TRUE(lower->Take().empty());
    EXPECT_TRUE(upper->Take().empty());
    EXPECT_EQ(mRoot->GetHovered(), nullptr);
}

TEST_F(CRootTest, ALeftPressSoonAfterALeftReleaseIsADoubleClick)
{
    CRecordingWidget* widget = CRecordingWidget::Add(mRoot, "w", 20, 0, 0, 100, 100);
    Layout();
    struct Step
    {
        float time;
        char what; // 'p' press, 'r' release, 'm' move over the widget, 'o' move over nothing
    };
    struct Case
    {
        const char* what;
        std::vector<Step> steps;
        int pressKind;
    };
    const Case cases[] = {
        {"0.15 s after a release", {{0.0f, 'r'}, {0.15f, 'p'}}, EVENT_DOUBLE_CLICK},
        {"0.25 s after a release", {{0.0f, 'r'}, {0.25f, 'p'}}, EVENT_LEFT_PRESSED},
        {"a move in between", {{0.0f, 'r'}, {0.05f, 'm'}, {0.1f, 'p'}}, EVENT_LEFT_PRESSED},
        {"a move over no widget is no delivery",
         {{0.0f, 'r'}, {0.05f, 'o'}, {0.1f, 'p'}},
         EVENT_DOUBLE_CLICK},
        {"after a press", {{0.0f, 'p'}, {0.1f, 'p'}}, EVENT_LEFT_PRESSED},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        mNow += 10.0f;
        Move(50, 50);
        for (const Step& step : c.steps)
        {
            mNow += step.time;
            switch (step.what)
            {
            case 'p':
                Press(50, 50);
                break;
            case 'r':
                Release(50, 50);
                break;
            case 'm':
                Move(50, 50);
                break;
            case 'o':
                Move(500, 500);
                break;
            }
        }
        const std::vector<int> events = widget->Take();
        const auto press =
            std::find_if(events.rbegin(), events.rend(),
                         [](int kind) { return kind == EVENT_LEFT_PRESSED || kind == EVENT_DOUBLE_CLICK; });
        ASSERT_NE(press, events.rend());
        EXPECT_EQ(*press, c.pressKind);
    }
}

TEST_F(CRootTest, TheCaptureHolderGetsEveryEventOnceAndItsAnswerDecides)
{
    CRecordingWidget* behind = CRecordingWidget::Add(mRoot, "behind", 25, 0, 0, 100, 100);
    CRecordingWidget* holder = CRecordingWidget::Add(mRoot, "holder", 20, 0, 0, 100, 100);
    CRecordingWidget* elsewhere = CRecordingWidget::Add(mRoot, "elsewhere", 20, 300, 300, 10, 10);
    Layout();
    mRoot->SetCaptured(holder);

    Press(50, 50);
    EXPECT_EQ(holder->Take(), (std::vector<int>{EVENT_LEFT_PRESSED, EVENT_MOUSE_ENTERED}));
    EXPECT_TRUE(behind->Take().empty());

    holder->mPasses = true;
    Move(60, 60);
    EXPECT_EQ(holder->Take(), (std::vector<int>{EVENT_MOUSE_MOVED, EVENT_MOUSE_LEFT}));
    EXPECT_EQ(behind->Take(), (std::vector<int>{EVENT_MOUSE_MOVED, EVENT_MOUSE_ENTERED}));

    // Away from it, the holder still hears of the mouse first.
    Move(305, 305);
    EXPECT_EQ(holder->Take(), (std::vector<int>{EVENT_MOUSE_MOVED}));
    EXPECT_EQ(elsewhere->Take(), (std::vector<int>{EVENT_MOUSE_MOVED, EVENT_MOUSE_ENTERED}));

    const System::Event::KeyEvent key{Key::A, false, false, false};
    mRoot->KeyPressed(key);
    mRoot->KeyReleased(key);
    EXPECT_EQ(holder->mKeys, (std::vector<std::pair<int, bool>>{{Key::A, true}, {Key::A, false}}));

    // Taking the capture tells the former holder it is lost.
    mRoot->SetCaptured(elsewhere);
    EXPECT_EQ(holder->Take(), std::vector<int>{EVENT_CAPTURE_LOST});
    mRoot->ReleaseCapture();
    EXPECT_EQ(elsewhere->Take(), std::vector<int>{EVENT_CAPTURE_LOST});
    mRoot->KeyPressed(key);
    EXPECT_EQ(holder->mKeys.size(), 2u);
    EXPECT_TRUE(elsewhere->mKeys.empty());
}

namespace
{
// A draggable button over a recording target with another recording widget
// behind the target, and the two players' ability bars of one slot each.
class CRootDragTest : public GuiTest
{
protected:
    CRootDragTest()
    {
        mFolder.Write("data/GUI/abi-bar/.keep", "");
        mSlotImage = WriteImageAt("data/GUI/abi-bar/abi-bar-scroll.png", sf::Color(10, 20, 30));
        mHighlight = WriteImageAt("data/GUI/abi-bar/abi-bar-scroll-hl.png", sf::Color(200, 200, 30));
        CLogic* logic = CLogic::GetSingleton();
        // The logic opens on its main menu, which would catch the mouse.
        logic->mMenuScreens.HideAll();
        mSlotWindow = mRoot->CreateWindow("slot-bg");
        mSlot = mSlotWindow->CreateAbilitySlot("slot");
        mBar.mSlotWindows[0] = mSlotWindow;
        mBar.mSlots[0] = mSlot;
        logic->mGameScreens.mAbilityBars[1] = &mBar;

        mSource = mRoot->CreateButton("source", 20);
        SetWidgetRect(mSource, 1, 0, 0, 60, 30, false);
        mSource->SetImages(Image("up", sf::Color::Red), "", "");
        mSource->mDraggable = true;
        mBehind = CRecordingWidget::Add(mRoot, "behind", 25, 200, 0, 100, 100);
        mTarget = CRecordingWidget::Add(mRoot, "target", 20, 200, 0, 100, 100);
        for (int kind : {EVENT_DROPPED, EVENT_LEFT_RELEASED})
            mSource->mCallbacks[static_cast<size_t>(kind)] = [this, kind] { mSourceEvents.push_back(kind); };
        Layout();
    }
    ~CRootDragTest() override
    {
        if (CLogic* logic = CLogic::GetSingletonIfExists())
            logic->mGameScreens.mAbilityBars[1] = nullptr;
    }

    std::string WriteImageAt(const std::string& relative, const sf::Color& color)
    {
        sf::Image image;
        image.create(4, 4, color);
        image.saveToFile(mFolder / relative);
        return relative;
    }
    const sf::Texture* SlotTexture() const
    {
        return mSlotWindow->mBackground ? mSlotWindow->mBackground->mSprite.getTexture() : nullptr;
    }
    const sf::Texture* TextureOf(const std::string& image) const
    {
        return &System::Resource::CResourceManager::GetSingleton()->GetImage(image)->GetTexture();
    }

    std::string mSlotImage;
    std::string mHighlight;
    AbilityBar mBar;
    CWindow* mSlotWindow = nullptr;
    CAbilitySlot* mSlot = nullptr;
    CButton* mSource = nullptr;
    CRecordingWidget* mBehind = nullptr;
    CRecordingWidget* mTarget = nullptr;
    std::vector<int> mSourceEvents;
};
} // namespace

TEST_F(CRootDragTest, APressOnADraggableButtonStartsADragThatTheNextReleaseDrops)
{
    Press(30, 15);
    EXPECT_EQ(mRoot->GetDragSource(), mSource);
    ASSERT_TRUE(mRoot->mDraggedImage->mVisible);
    ASSERT_NE(mRoot->mDraggedImage->mFrontSprite, nullptr);
    EXPECT_EQ(mRoot->mDraggedImage->mFrontSprite->GetImage(), mSource->mUpSprite->GetImage());
    EXPECT_EQ(mRoot->mDraggedImage->mFrontSprite->mZIndex, 2);
    EXPECT_EQ(mRoot->mDraggedImage->mAbsPos, sf::Vector2f(30.0f, 15.0f));
    EXPECT_EQ(mRoot->mDraggedImage->mSize, sf::Vector2f(60.0f, 30.0f));
    EXPECT_EQ(SlotTexture(), TextureOf(mHighlight));

    // The cursor and the drag image follow the mouse.
    mRoot->MouseMoved(System::Event::MouseMoveEvent{250, 40});
    EXPECT_EQ(mRoot->mDraggedImage->mAbsPos, sf::Vector2f(250.0f, 40.0f));
    EXPECT_EQ(mRoot->mCursor->mAbsPos, sf::Vector2f(250.0f, 40.0f));
    mTarget->Take();
    mBehind->Take();

    Release(250, 40);
    // The target gets the drop; the release goes on to the widget behind,
    // which takes it and the hover with it.
    EXPECT_EQ(mTarget->Take(), (std::vector<int>{EVENT_DROPPED, EVENT_MOUSE_LEFT}));
    EXPECT_EQ(mBehind->Take(), (std::vector<int>{EVENT_LEFT_RELEASED, EVENT_MOUSE_ENTERED}));
    EXPECT_EQ(mRoot->GetDragSource(), nullptr);
    EXPECT_FALSE(mRoot->mDraggedImage->mVisible);
    EXPECT_EQ(mRoot->mDraggedImage->mFrontSprite, nullptr);
    EXPECT_EQ(SlotTexture(), TextureOf(mSlotImage));
    EXPECT_TRUE(mSourceEvents.empty());
}

TEST_F(CRootDragTest, ADropOnTheSourceGivesItTheDropAndThenTheRelease)
{
    Press(30, 15);
    mNow += 1.0f;
    Release(35, 15);
    EXPECT_EQ(mSourceEvents, (std::vector<int>{EVENT_DROPPED, EVENT_LEFT_RELEASED}));
    EXPECT_EQ(mRoot->GetDragSource(), nullptr);
}

TEST_F(CRootDragTest, AReleaseOverNothingKeepsTheDragUntilAReleaseOverAWidget)
{
    Press(30, 15);
    Release(600, 500);
    EXPECT_EQ(mRoot->GetDragSource(), mSource);
    EXPECT_TRUE(mRoot->mDraggedImage->mVisible);
    Release(250, 40);
    EXPECT_EQ(mRoot->GetDragSource(), nullptr);
}

// The source of a drag may go before the drop (its window closes): the drag
// ends with it instead of leaving the root pointing at freed memory.
TEST_F(CRootDragTest, ASourceDestroyedMidDragEndsTheDrag)
{
    Press(30, 15);
    mSource->Destroy();
    EXPECT_EQ(mRoot->GetDragSource(), nullptr);
    EXPECT_FALSE(mRoot->mDraggedImage->mVisible);
    EXPECT_EQ(SlotTexture(), TextureOf(mSlotImage));
    Release(250, 40);
    EXPECT_EQ(mTarget->Take(), (std::vector<int>{EVENT_LEFT_RELEASED, EVENT_MOUSE_ENTERED}));
}

// Only buttons and ability slots start a drag; other widgets with the flag
// take the press as any other.
TEST_F(CRootDragTest, OtherDraggableKindsStartNoDrag)
{
    mTarget->mDraggable = true;
    Press(250, 40);
    EXPECT_EQ(mRoot->GetDragSource(), nullptr);
    CAbilitySlot* slot = mRoot->CreateAbilitySlot("draggable slot");
    SetWidgetRect(slot, 1, 400, 400, 20, 20, false);
    slot->mDraggable = true;
    Layout();
    Release(250, 40);
    mNow += 1.0f;
    Press(410, 410);
    EXPECT_EQ(mRoot->GetDragSource(), slot);
    // A slot without an ability has no picture to copy.
    EXPECT_EQ(mRoot->mDraggedImage->mFrontSprite, nullptr);
}

namespace
{
// The canvas is twice the size of the video mode.
class CRootScaledTest : public GuiTest
{
protected:
    CRootScaledTest() : GuiTest(1600, 1200, 800, 600) {}
};
} // namespace

TEST_F(CRootScaledTest, HitTestingUsesVideoPixelsWhileTheCursorFollowsTheWindowPixel)
{
    CRecordingWidget* widget = CRecordingWidget::Add(mRoot, "w", 20, 390, 290, 20, 20);
    Layout();
    EXPECT_EQ(mRoot->mSize, sf::Vector2f(800.0f, 600.0f));
    mRoot->MouseMoved(System::Event::MouseMoveEvent{800, 600});
    EXPECT_EQ(widget->Take(), (std::vector<int>{EVENT_MOUSE_MOVED, EVENT_MOUSE_ENTERED}));
    EXPECT_EQ(widget->mPoints.front(), std::make_pair(400.0f, 300.0f));
    EXPECT_EQ(mRoot->mCursor->mAbsPos, sf::Vector2f(800.0f, 600.0f));

    mRoot->MousePressed(Button(Mouse::Left, 800, 600));
    mRoot->MouseReleased(Button(Mouse::Left, 800, 600));
    mRoot->MousePressed(Button(Mouse::Right, 800, 600));
    mRoot->MouseReleased(Button(Mouse::Right, 800, 600));
    // Other buttons are no widget events.
    mRoot->MousePressed(Button(Mouse::Middle, 800, 600));
    mRoot->MouseReleased(Button(Mouse::XButton1, 800, 600));
    EXPECT_EQ(widget->Take(), (std::vector<int>{EVENT_LEFT_PRESSED, EVENT_LEFT_RELEASED, EVENT_RIGHT_PRESSED,
                                                EVENT_RIGHT_RELEASED}));
}

// A minimised canvas has no size: the point is used as it is rather than
// divided by zero.
TEST_F(CRootTest, AWindowWithoutAreaLeavesThePointUnscaled)
{
    sf::RenderWindow closed;
    CGame::GetSingleton()->mWindow = &closed;
    EXPECT_EQ(mRoot->WindowToVideo(100, 50), sf::Vector2f(100.0f, 50.0f));
    CRecordingWidget* widget = CRecordingWidget::Add(mRoot, "w", 20, 90, 40, 20, 20);
    Layout();
    mRoot->MousePressed(Button(Mouse::Left, 100, 50));
    ASSERT_FALSE(widget->mPoints.empty());
    EXPECT_EQ(widget->mPoints.front(), std::make_pair(100.0f, 50.0f));
    CGame::GetSingleton()->mWindow = &mWindow.Window();
}

namespace
{
// A panel of a quarter of the root's width and half its height whose content
// is four times its height, with a 100-step vertical bar elsewhere.
class CRootWheelTest : public GuiTest
{
protected:
    CRootWheelTest()
    {
        mPanel = mRoot->CreateScrollPanel("panel");
        mPanel->mRelSize = {0.25f, 0.5f};
        mContent = CRecordingWidget::Add(mPanel, "content", 27, 0, 0, 200, 1200);
        mBar = mRoot->CreateScrollBar("bar");
        mPanel->mVScrollBar = mBar;
        Layout();
        Move(50, 50);
    }
    void Wheel(int delta) { mRoot->MouseWheelMoved(System::Event::MouseWheelEvent{delta}); }

    CScrollPanel* mPanel = nullptr;
    CRecordingWidget* mContent = nullptr;
    CScrollBar* mBar = nullptr;
};
} // namespace

TEST_F(CRootWheelTest, TheWheelOverAPanelsContentMovesItsBarByAFifthOfItsViewPerNotch)
{
    ASSERT_EQ(mRoot->GetHovered(), mContent);
    EXPECT_EQ(mPanel->mContentSize, sf::Vector2f(0.0f, 0.0f));
    Wheel(-1);
    // The nudge lets the panel measure 1200; the panel's relative height
    // applied to itself gives 150, a step of 150 / 1200 / 5 down from the
    // nudged value 1 / 99.
    EXPECT_EQ(mPanel->mContentSize, sf::Vector2f(200.0f, 1200.0f));
    EXPECT_NEAR(mBar->mValue, 1.0f / 99.0f + 0.025f - 0.011f, 1e-6f);
    EXPECT_FLOAT_EQ(mBar->GetValue(), 2.0f / 99.0f);

    Layout();
    EXPECT_NEAR(mContent->mPos.y, -(1200.0f - 300.0f) * 2.0f / 99.0f, 1e-3f);

    // Up: from 3 / 99 after the nudge, back past the top, which holds.
    Wheel(1);
    EXPECT_EQ(mBar->mValue, 0.0f);
}

TEST_F(CRootWheelTest, TheWheelElsewhereDoesNothing)
{
    CRecordingWidget* outside = CRecordingWidget::Add(mRoot, "outside", 20, 500, 500, 50, 50);
    Layout();
    Move(510, 510);
    ASSERT_EQ(mRoot->GetHovered(), outside);
    Wheel(-3);
    EXPECT_EQ(mBar->mValue, 0.0f);
    Move(700, 100);
    Wheel(-3);
    EXPECT_EQ(mBar->mValue, 0.0f);
}

// A panel with nothing to measure (no area, no children) would make the step
// a division by zero: the wheel leaves its bar alone.
TEST_F(CRootWheelTest, APanelWithoutContentSizeTakesNoStep)
{
    mContent->Destroy();
    mPanel->mRelSize = {0.0f, 0.0f};
    mPanel->mAbsPos = {10.0f, 10.0f};
    Layout();
    CRecordingWidget* hovered = CRecordingWidget::Add(mPanel, "tiny", 10, 0, 0, 0, 0);
    mRoot->SetHovered(hovered);
    mBar->SetValue(0.5f);
    Wheel(-1);
    EXPECT_EQ(mBar->mValue, 0.5f);
    EXPECT_EQ(mPanel->mContentSize, sf::Vector2f(0.0f, 0.0f));
}

// A bar linked to a panel may go first; the panel then scrolls no more.
TEST_F(CRootWheelTest, ALinkedBarDestroyedFirstIsForgotten)
{
    mBar->Destroy();
    EXPECT_EQ(mPanel->mVScrollBar.Get(), nullptr);
    Layout();
    Wheel(-1);
    EXPECT_EQ(mPanel->mOffset, sf::Vector2f(0.0f, 0.0f));
}

// A click whose callback destroys the window around the button: the rest of
// the click still runs on live widgets, and the window is gone afterwards.
TEST_F(CRootTest, ACallbackMayDestroyItsOwnWindowDuringTheDispatch)
{
    CWindow* window = mRoot->CreateWindow("dialog");
    SetWidgetRect(window, 1, 100, 100, 200, 100, false);
    CButton* close = window->CreateButton("close");
    SetWidgetRect(close, 1, 10, 10, 50, 20, false);
    std::vector<std::wstring> texts;
    close->mOnClick = [window] { window->Destroy(); };
    close->mOnClickText = [&](const std::wstring& text) { texts.push_back(text); };
    close->mClickText = L"closed";
    close->mCallbacks[EVENT_LEFT_RELEASED] = [window] { window->Destroy(); };
    Layout();

    const size_t registered = mRoot->GetObjects().size();
    Click(120, 120);
    EXPECT_EQ(texts, std::vector<std::wstring>{L"closed"});
    EXPECT_EQ(mRoot->FindObject("dialog"), nullptr);
    EXPECT_EQ(mRoot->GetObjects().size(), registered - 2);
    EXPECT_EQ(mRoot->GetHovered(), nullptr);
    Layout();
    Move(120, 120);
}

TEST_F(CRootTest, AWidgetDestroyedDuringTheWalkIsPassedOver)
{
    CRecordingWidget* back = CRecordingWidget::Add(mRoot, "back", 20, 0, 0, 100, 100);
    CRecordingWidget* front = CRecordingWidget::Add(mRoot, "front", 10, 0, 0, 100, 100);
    front->mPasses = true;
    front->mCallbacks[EVENT_LEFT_PRESSED] = [back] { back->Destroy(); };
    Layout();
    Press(50, 50);
    EXPECT_EQ(front->Take(), std::vector<int>{EVENT_LEFT_PRESSED});
    EXPECT_EQ(mRoot->FindObject("back"), nullptr);
    EXPECT_EQ(mRoot->GetHovered(), nullptr);
}

TEST_F(CRootTest, AWidgetDestroyedDuringTheLayoutPassIsNotLaidOut)
{
    CRecordingWidget* first = CRecordingWidget::Add(mRoot, "first", 20, 0, 0, 10, 10);
    CRecordingWidget* second = CRecordingWidget::Add(mRoot, "second", 20, 0, 0, 10, 10);
    CRecordingWidget::Add(second, "grandchild", 20, 0, 0, 10, 10);
    const size_t registered = mRoot->GetObjects().size();
    first->mOnUpdate = [&] { second->Destroy(); };
    Layout();
    EXPECT_EQ(first->mUpdates, 1);
    EXPECT_EQ(mRoot->FindObject("second"), nullptr);
    EXPECT_EQ(mRoot->FindObject("grandchild"), nullptr);
    EXPECT_EQ(mRoot->GetObjects().size(), registered - 2);
    first->mOnUpdate = [&] { first->Destroy(); };
    Layout();
    EXPECT_EQ(mRoot->FindObject("first"), nullptr);
}

TEST_F(CRootTest, ShowFPSShowsTheTextWhichTheFrameStepFillsOncePerSecond)
{
    CGame* game = CGame::GetSingleton();
    game->SetFrameTimeSource([] { return 0.0f; });
    auto* fps = static_cast<CTextArea*>(mRoot->FindObject("fpstext"));
    game->ShowFPS(true);
    EXPECT_TRUE(fps->mVisible);
    CClock* clock = CClock::GetSingleton();
    clock->mTotalTime = 0.5f;
    clock->mCurrentFPS = 40.0f;
    clock->mFrameCount = 20;
    fps->mDirty = false;
    game->Update();
    EXPECT_EQ(fps->mText, game->GetFPSText());
    EXPECT_EQ(fps->mText.rfind(L"FPS: 40\nAverageFPS: ", 0), 0u);
    EXPECT_TRUE(fps->mDirty);
    game->ShowFPS(false);
    EXPECT_FALSE(fps->mVisible);
    game->SetFrameTimeSource(nullptr);
}

// At shutdown the cleaner's Cleanup deletes the whole tree and then the root.
// What the widgets' last events do (here: a callback that asks for the
// frame-rate text) may not bring the root back to life.
TEST(CRootShutdown, CleanupDeletesTheTreeAndTheRootForGood)
{
    TempFolder folder;
    ScopedWorkingDir cwd(folder.Path());
    CSingletonCleaner* cleaner = CSingletonCleaner::GetInstance();

    CRoot* root = CRoot::GetSingleton();
    CWindow* window = root->CreateWindow("window");
    CButton* button = window->CreateButton("button");
    CWindow* tooltip = root->CreateWindow("tooltip");
    button->mTooltip = tooltip;
    std::vector<std::string> log;
    button->mCallbacks[EVENT_CAPTURE_LOST] = [&]
    {
        log.push_back("capture lost");
        CGame::GetSingleton()->ShowFPS(false);
    };
    button->mCallbacks[EVENT_MOUSE_LEFT] = [&]
    {
        log.push_back("left");
        tooltip->Destroy();
    };
    root->SetCaptured(button);
    root->SetHovered(button);
    log.clear();

    // The shutdown's Cleanup calls, without deleting the services (the
    // program never does).
    RecordedDiagnostics diagnostics;
    cleaner->CleanupAll();
    const std::string printed = diagnostics.Text();
    EXPECT_NE(printed.find("GUI::CRoot::Cleanup()\nGUI::CRoot::~CRoot()\n"), std::string::npos) << printed;
    EXPECT_EQ(log, (std::vector<std::string>{"capture lost", "left"}));
    EXPECT_EQ(CRoot::GetSingletonIfExists(), nullptr);
    CGame::GetSingleton()->ShowFPS(true);
    EXPECT_EQ(CRoot::GetSingletonIfExists(), nullptr);
}
