/*
 * Checks buttons, check boxes and windows by sending mouse events through the root and then
 * looking at the rendered pixels, the callbacks and the capture. Widgets take up new positions,
 * images and states in Layout, so it runs before each Render. The tests move the clock mNow
 * themselves, since two presses close together count as a double click. The sound tests use a
 * fixture of their own, which writes its sound files first.
 */
#include "GUI/CButton.h"

#include "GUI/CCheckBox.h"
#include "GUI/CWindow.h"
#include "GUI/SetWidgetRect.h"
#include "Rendering/CHudSprite.h"
#include "Rendering/CHudStaticText.h"
#include "audio/CAudioManager.h"
#include "support/GuiTestSupport.h"
#include "support/RecordingWidget.h"

#include <SFML/Audio/OutputSoundFile.hpp>

#include <cmath>
#include <vector>

using namespace GUI;

namespace
{
const sf::Color kUp(200, 0, 0);
const sf::Color kHover(0, 200, 0);
const sf::Color kDown(0, 0, 200);

// A button at (100, 100), 80 x 40, with three plain images.
class CButtonTest : public GuiTest
{
protected:
    CButtonTest()
    {
        mButton = mRoot->CreateButton("button", 20);
        SetWidgetRect(mButton, 1, 100, 100, 80, 40, false);
        mButton->SetImages(Image("up", kUp), Image("hover", kHover), Image("down", kDown));
        mButton->mOnClick = [this] { ++mClicks; };
        Layout();
    }

    // The colour at the button's centre, and whether anything lies outside it.
    sf::Color Shown()
    {
        // Brings the sprites up to date with the last mouse event; without it the frame would show
        // the previous state.
        Layout();
        const sf::Image frame = Render();
        // A hidden button must leave the whole frame unpainted, hence the empty rectangle.
        EXPECT_EQ(TestImages::PaintedBounds(frame),
                  mButton->mVisible ? sf::IntRect(100, 100, 80, 40) : sf::IntRect());
        return frame.getPixel(140, 120);
    }

    CButton* mButton = nullptr;
    int mClicks = 0;
};
} // namespace

TEST_F(CButtonTest, ItsImageFollowsTheMouseAndAClickNeedsPressAndReleaseOnIt)
{
    struct Step
    {
        const char* what;
        char action; // 'm' move onto, 'o' move off, 'p' press, 'r' release on it, 'R' release off it
        sf::Color shown;
        int clicks;
    };
    // The steps form one sequence, each starting from the state the last one left, so their order
    // matters. Moving off drops the press for good: coming back shows the hover image, and the
    // release there adds no click. A move within the button keeps the press, so the next release
    // takes the count from 1 to 2.
    const Step steps[] = {
        {"idle", ' ', kUp, 0},
        {"hovered", 'm', kHover, 0},
        {"pressed", 'p', kDown, 0},
        {"released on it: a click", 'r', kHover, 1},
        {"pressed again", 'p', kDown, 1},
        {"moved off while pressed: the press is dropped", 'o', kUp, 1},
        {"released off it", 'R', kUp, 1},
        {"back over it", 'm', kHover, 1},
        {"a release without a press", 'r', kHover, 1},
        {"pressed", 'p', kDown, 1},
        {"a move on the button keeps the press", 'm', kDown, 1},
        {"released: a click", 'r', kHover, 2},
    };
    for (const Step& step : steps)
    {
        SCOPED_TRACE(step.what);
        // A full second between steps keeps the repeated presses from being taken as double
        // clicks.
        mNow += 1.0f;
        switch (step.action)
        {
        case 'm':
            Move(140, 120);
            break;
        case 'o':
            Move(400, 400);
            break;
        case 'p':
            Press(140, 120);
            break;
        case 'r':
            Release(140, 120);
            break;
        case 'R':
            Release(400, 400);
            break;
        }
        EXPECT_EQ(Shown(), step.shown);
        EXPECT_EQ(mClicks, step.clicks);
    }
}

TEST_F(CButtonTest, TheSecondPressOfADoubleClickDoesNotArmIt)
{
    Click(140, 120);
    // Only 0.1 seconds later, so the second press arrives as a double click. The release after it
    // finds no press to complete, and the count stays at 1.
    mNow += 0.1f;
    Click(140, 120);
    EXPECT_EQ(mClicks, 1);
}

TEST_F(CButtonTest, TheClickCallsBothCallbacksAndGivesUpTheCapture)
{
    std::vector<std::wstring> texts;
    mButton->mOnClickText = [&](const std::wstring& text) { texts.push_back(text); };
    mButton->mClickText = L"options";
    CRecordingWidget* holder = CRecordingWidget::Add(mRoot, "holder", 30, 500, 500, 10, 10);
    Press(140, 120);
    // Set after the press, so that it is the click on release that ends the capture. The release
    // still reaches the button although another widget holds the capture.
    mRoot->SetCaptured(holder);
    Release(140, 120);
    EXPECT_EQ(mClicks, 1);
    EXPECT_EQ(texts, std::vector<std::wstring>{L"options"});
    EXPECT_EQ(mRoot->GetCaptured(), nullptr);
    EXPECT_EQ(holder->mEvents.back(), EVENT_CAPTURE_LOST);
}

// Decided: every sprite that shows is placed, so a hovered button without a
// hover image keeps its up image on it when it moves (a scrolled panel, a
// window dragged along).
TEST_F(CButtonTest, WithoutAHoverImageTheUpImageShowsAndFollowsWhileHovered)
{
    CButton* plain = mRoot->CreateButton("plain", 20);
    SetWidgetRect(plain, 1, 300, 100, 40, 40, false);
    plain->SetImages(Image("plain", kUp), "", "");
    Layout();
    Move(320, 120);
    // Makes sure the button really counts as hovered; otherwise the test would pass without
    // touching the case it is about.
    ASSERT_TRUE(plain->mMouseOver);
    SetWidgetRect(plain, 1, 300, 200, 40, 40, false);
    Layout();
    const sf::Image frame = Render();
    EXPECT_EQ(frame.getPixel(320, 220), kUp);
    // The old place must be empty, which shows that the sprite was moved and not left behind.
    EXPECT_EQ(frame.getPixel(320, 120), sf::Color::Black);
}

TEST_F(CButtonTest, TheClipRectangleCutsItAndOneEntirelyOutsideShowsNothing)
{
    CWindow* panel = mRoot->CreateWindow("clipping");
    SetWidgetRect(panel, 1, 0, 0, 400, 300, false);
    panel->mClipChildren = true;
    CButton* inside = panel->CreateButton("partly out");
    // Reaches from 380 to 420, while the panel ends at 400. That leaves the 20 x 20 pixels at
    // (380, 20) expected below.
    SetWidgetRect(inside, 1, 380, 20, 40, 20, false);
    inside->SetImages(Image("a", kUp), "", "");
    inside->SetText(L"x");
    CButton* outside = panel->CreateButton("all out");
    SetWidgetRect(outside, 1, 500, 20, 40, 20, false);
    outside->SetImages(Image("b", kUp), "", "");
    outside->SetText(L"y");
    // The fixture's own button would otherwise add to the painted bounds.
    mButton->SetVisible(false, false);
    Layout();
    EXPECT_EQ(TestImages::PaintedBounds(Render()), sf::IntRect(380, 20, 20, 20));
    EXPECT_TRUE(inside->mLabel->GetVisible());
    EXPECT_FALSE(outside->mUpSprite->GetVisible());
    EXPECT_FALSE(outside->mLabel->GetVisible());
}

TEST_F(CButtonTest, TheLabelIsSizedAndCentredInTheClientRectangle)
{
    EXPECT_EQ(mButton->GetText(), L"");
    // Mode 0 takes a percentage of the button's height and mode 1 takes pixels. The two calls set
    // separate fields that add up, so the second does not replace the first.
    mButton->SetTextSize(0, kTestFont, 50.0f);
    mButton->SetTextSize(1, kTestFont, 4.0f);
    mButton->SetText(L"Go");
    EXPECT_EQ(mButton->GetText(), L"Go");
    EXPECT_FLOAT_EQ(mButton->mRelTextSize, 0.5f);
    EXPECT_EQ(mButton->mAbsTextSize, 4.0f);
    // The button was created with 20, and its label goes one below that.
    EXPECT_EQ(mButton->mLabel->mZIndex, 19);
    mButton->mCentreText = true;
    // A left padding of 10 pixels makes the client rectangle run from 110 to 180 across, so the
    // text's centre is expected at 145 and not at the button's own 140.
    mButton->mAbsPadding = Box{10.0f, 0.0f, 0.0f, 0.0f};
    Layout();
    // Half of 40 plus 4.
    EXPECT_EQ(mButton->mLabel->GetFontSize(), 24u);
    // The drawn glyphs, not the text's origin, are centred (to the pixel).
    const sf::FloatRect drawn = mButton->mLabel->GetGlobalBounds();
    EXPECT_NEAR(drawn.left + drawn.width / 2.0f, (110.0f + 180.0f) / 2.0f, 1.0f);
    EXPECT_NEAR(drawn.top + drawn.height / 2.0f, (100.0f + 140.0f) / 2.0f, 1.0f);
    mButton->mCentreText = false;
    Layout();
    // Without centring the text starts at the left edge of the client rectangle, 100 + 10.
    EXPECT_EQ(mButton->mLabel->mText.getPosition().x, 110.0f);

    LocaleEntry entry;
    entry.mText = L"Options";
    entry.mSize = 30.0f;
    // The size is thus a percentage, and 30 becomes 0.3. The paddings are percentages as well:
    // entry 0 is the left one and entry 3 the bottom one.
    entry.mSizeNotPercent = false;
    entry.mPadding[0] = 10.0f;
    entry.mPadding[3] = 20.0f;
    mButton->ApplyLocaleEntry(kTestFont, entry);
    EXPECT_EQ(mButton->GetText(), L"Options");
    EXPECT_FLOAT_EQ(mButton->mRelTextSize, 0.3f);
    EXPECT_FLOAT_EQ(mButton->mRelPadding.left, 0.1f);
    EXPECT_FLOAT_EQ(mButton->mRelPadding.bottom, 0.2f);
}

TEST_F(CButtonTest, AnImageNameThatNamesNoImageLeavesTheSpriteEmpty)
{
    mButton->SetImages("no-such-image.png", "", "");
    ASSERT_NE(mButton->mUpSprite, nullptr);
    EXPECT_EQ(mButton->mUpSprite->GetImage(), nullptr);
    // The hover and down images stay.
    EXPECT_NE(mButton->mHoverSprite->GetImage(), nullptr);
    // No mouse event has reached the button, so the empty up sprite is the one in use and nothing
    // is painted.
    Layout();
    EXPECT_EQ(TestImages::PaintedBounds(Render()), sf::IntRect());
}

namespace
{
// A working folder whose sound description lists the click, and the click
// itself as a real Ogg Vorbis file.
class CClickSoundTest : public GuiTest
{
protected:
    CClickSoundTest()
    {
        mFolder.Write("data/sounds/sounds-desc.xml",
                      "<root><group name=\"gui\" playedSoundsLimit=\"4\" />"
                      "<sound path=\"data/sounds/GUI_klik.ogg\" groups=\"gui\" /></root>");
        // A tenth of a second of mono sound at 22050 samples a second.
        std::vector<sf::Int16> samples(2205);
        for (size_t i = 0; i < samples.size(); ++i)
            samples[i] = static_cast<sf::Int16>(8000.0 * std::sin(static_cast<double>(i) * 0.3));
        {
            // The inner block ends the file's life, which closes it and completes the Ogg data
            // before the audio manager is asked for its player.
            sf::OutputSoundFile file;
            EXPECT_TRUE(file.openFromFile(mFolder / "data/sounds/GUI_klik.ogg", 22050, 1));
            file.write(samples.data(), samples.size());
        }
        mPlayer = Audio::CAudioManager::GetSingleton()->GetSoundPlayer();
    }
    Audio::CSoundPlayer* mPlayer = nullptr;
};
} // namespace

TEST_F(CClickSoundTest, ButtonsAndCheckBoxesClickWhenPressed)
{
    // Without an output device nothing would be listed as playing, so the test is skipped instead
    // of failing.
    if (!mPlayer->IsDeviceAvailable())
        GTEST_SKIP() << "no audio device";
    CButton* button = mRoot->CreateButton("button");
    SetWidgetRect(button, 1, 0, 0, 50, 50, false);
    CCheckBox* box = mRoot->CreateCheckBox("box");
    SetWidgetRect(box, 1, 100, 0, 50, 50, false);
    Layout();
    Press(10, 10);
    ASSERT_EQ(mPlayer->GetPlaying().size(), 1u);
    EXPECT_EQ(mPlayer->GetPlaying()[0].resource->mSoundName, "data/sounds/GUI_klik.ogg");
    Release(10, 10);
    // The release adds no second sound: the click belongs to the press.
    EXPECT_EQ(mPlayer->GetPlaying().size(), 1u);
    mNow += 1.0f;
    Press(110, 10);
    // The list still holds the button's sound, so the check box brings it to two.
    EXPECT_EQ(mPlayer->GetPlaying().size(), 2u);
}

TEST_F(GuiTest, ACheckBoxTogglesOnEveryLeftPressAndShowsItsState)
{
    const sf::Color checked(0, 200, 200), unchecked(200, 200, 0);
    CCheckBox* box = mRoot->CreateCheckBox("box");
    SetWidgetRect(box, 1, 50, 60, 20, 20, false);
    box->SetImages(Image("checked", checked), Image("unchecked", unchecked));
    EXPECT_EQ(box->mZ, 28u);
    int released = 0;
    box->mCallbacks[EVENT_LEFT_RELEASED] = [&] { ++released; };
    // Stands clear of the box and paints nothing, so it can hold the capture without affecting the
    // bounds checked at the end.
    CRecordingWidget* holder = CRecordingWidget::Add(mRoot, "holder", 5, 500, 500, 5, 5);
    Layout();
    EXPECT_EQ(Render().getPixel(60, 70), unchecked);

    mRoot->SetCaptured(holder);
    // The press does the toggling and ends the other widget's capture; the release only runs the
    // callback, which is counted once.
    Click(60, 70);
    EXPECT_EQ(box->mChecked, 1);
    EXPECT_EQ(mRoot->GetCaptured(), nullptr);
    EXPECT_EQ(released, 1);
    Layout();
    EXPECT_EQ(Render().getPixel(60, 70), checked);
    // Keeps this click from being taken as the second half of a double click.
    mNow += 1.0f;
    Click(60, 70);
    EXPECT_EQ(box->mChecked, 0);
    // A right press is no toggle.
    mRoot->DispatchMouseEvent(60, 70, EVENT_RIGHT_PRESSED);
    EXPECT_EQ(box->mChecked, 0);
    box->SetVisible(false, true);
    Layout();
    EXPECT_EQ(TestImages::PaintedBounds(Render()), sf::IntRect());
}

TEST_F(GuiTest, AWindowShowsItsBackgroundAndAPressOnItReleasesTheCapture)
{
    const sf::Color background(30, 40, 50);
    CWindow* window = mRoot->CreateWindow("window");
    // Mode 0 reads the numbers as percentages of the 800 x 600 root: 10 % gives (80, 60) and 50 %
    // gives 400 x 300.
    SetWidgetRect(window, 0, 10, 10, 50, 50, false);
    // A window has no background sprite until SetImage creates one, so code using mBackground must
    // allow for null.
    EXPECT_EQ(window->mBackground, nullptr);
    window->SetImage(Image("background", background));
    EXPECT_EQ(window->mBackground->mZIndex, 28);
    CRecordingWidget* holder = CRecordingWidget::Add(mRoot, "holder", 5, 700, 500, 5, 5);
    Layout();
    EXPECT_EQ(TestImages::PaintedBounds(Render()), sf::IntRect(80, 60, 400, 300));
    mRoot->SetCaptured(holder);
    // The point lies inside the window, which starts at (80, 60), and outside the widget holding
    // the capture. The press alone is enough; no release follows.
    Press(100, 100);
    EXPECT_EQ(mRoot->GetCaptured(), nullptr);
    window->SetVisible(false, false);
    Layout();
    EXPECT_EQ(TestImages::PaintedBounds(Render()), sf::IntRect());
}
