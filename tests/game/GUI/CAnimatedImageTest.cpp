/*
 * Checks that an animated image, which is drawn in the world through the camera, still looks fixed
 * to its widget on screen. Layout does the work: it undoes the zoom in the displayable's size,
 * converts the widget's centre to a world position and advances the animation by the time passed
 * in.
 */
#include "GUI/CAnimatedImage.h"

#include "GUI/SetWidgetRect.h"
#include "Rendering/CCamera.h"
#include "Rendering/CDisplayable.h"
#include "Rendering/animations/AnimationState.h"
#include "Rendering/animations/SAnimation.h"
#include "support/GuiTestSupport.h"

using namespace GUI;

namespace
{
// An animated image at (100, 100), 64 x 64, under a camera zoomed in twice.
class CAnimatedImageTest : public GuiTest
{
protected:
    CAnimatedImageTest()
    {
        mImage = mRoot->CreateAnimatedImage("animation");
        SetWidgetRect(mImage, 1, 100, 100, 64, 64, false);
        CCamera::GetSingleton()->SetZoom(2.0f);
        CCamera::GetSingleton()->SetViewCenter(sf::Vector2f(1000.0f, 500.0f));
    }
    // The camera is a singleton that outlives the fixture, so a zoom left at 2 would reach later
    // tests.
    ~CAnimatedImageTest() override { CCamera::GetSingleton()->SetZoom(1.0f); }

    CAnimatedImage* mImage = nullptr;
};
} // namespace

TEST_F(CAnimatedImageTest, ItStaysAtTheWidgetsCentreWhateverTheZoom)
{
    ASSERT_NE(mImage->mDisplayable, nullptr);
    EXPECT_EQ(mImage->mDisplayable->mZIndex, static_cast<int>(mImage->mZ));
    Layout();
    EXPECT_EQ(mImage->mDisplayable->GetSizeX(), 0.5f);
    EXPECT_EQ(mImage->mDisplayable->GetSizeY(), 0.5f);
    // The widget's centre is at 100 + 64 / 2 = 132 pixels. At zoom 2 a screen pixel is half a
    // world unit, hence the factor 0.5 from the view's corner.
    const sf::Vector2f expected =
        CCamera::GetSingleton()->GetViewTopLeft() + sf::Vector2f(132.0f, 132.0f) * 0.5f;
    EXPECT_EQ(mImage->mDisplayable->mSprite.getPosition(), expected);
    EXPECT_TRUE(mImage->mDisplayable->IsScissorEnabled());

    // No Layout follows: the displayable has to take over the widget's visibility at once.
    mImage->SetVisible(false, false);
    EXPECT_FALSE(mImage->mDisplayable->GetVisible());
    mImage->SetVisible(true, false);
    EXPECT_TRUE(mImage->mDisplayable->GetVisible());
}

TEST_F(CAnimatedImageTest, AFrameSmallerThanTheWidgetShrinksItAndTheStateAdvances)
{
    SAnimation animation;
    animation.name = "spin";
    for (float end : {0.5f, 1.0f})
    {
        SAnimation::Entry entry;
        // End times count from the start of the animation, so 0.1 seconds stay within the first
        // frame.
        entry.endTime = end;
        entry.frame.imageName = Image("frame", sf::Color::Red, 32, 16);
        entry.frame.right = 32;
        entry.frame.bottom = 16;
        animation.frames.push_back(entry);
    }
    mImage->mDisplayable->SetAnimation(&animation);
    AnimationState* state = mImage->mDisplayable->GetAnimationState();
    ASSERT_NE(state, nullptr);
    Layout(0.1f);
    // min(32 / 64, 16 / 64, 1) of one tile, at zoom 2.
    EXPECT_EQ(mImage->mDisplayable->GetSizeX(), 0.25f * 0.5f);
    EXPECT_FLOAT_EQ(state->time, 0.1f);
    // The animation is this test's own: the state playing it goes first.
    mImage->mDisplayable.reset();
}
