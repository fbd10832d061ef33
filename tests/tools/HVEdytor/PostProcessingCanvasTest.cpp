/*
 * Runs a fade-out in the editor's canvas and checks the pixels it leaves. The canvas is first
 * shown to have something on it, then the fader is started and frames run until it goes idle, and
 * a fresh frame must be wholly black.
 */
#include "CEditorWnd.h"
#include "CSFMLWnd.h"
#include "Rendering/PostProcessing/CFader.h"
#include "Rendering/PostProcessing/CPostProcessing.h"
#include "Rendering/PostProcessing/StandardEffects.h"
#include "tools/support/CEditorHarness.h"

#include <gtest/gtest.h>

#include <SFML/Graphics/Image.hpp>
#include <SFML/Graphics/Texture.hpp>

namespace
{
// One frame of the canvas as it paints it, read back before it is shown.
sf::Image CanvasFrame(CSFMLWnd& canvas)
{
    canvas.OnUpdate();
    sf::Texture texture;
    // The texture has to be at least as large as the window before update can copy the window into
    // it.
    texture.create(canvas.getSize().x, canvas.getSize().y);
    texture.update(canvas);
    return texture.copyToImage();
}

int NonBlackPixels(const sf::Image& image)
{
    int count = 0;
    for (unsigned y = 0; y < image.getSize().y; ++y)
        for (unsigned x = 0; x < image.getSize().x; ++x)
        {
            const sf::Color c = image.getPixel(x, y);
            // Alpha is left out: a pixel counts as black whatever its opacity.
            if (c.r != 0 || c.g != 0 || c.b != 0)
                ++count;
        }
    return count;
}
} // namespace

// The canvas draws the full-screen effects over its scene, and their time
// runs in the editor's frozen world.
TEST(PostProcessingCanvasTest, AFinishedFadeOutTurnsTheCanvasBlack)
{
    CEditorHarness harness;
    CSFMLWnd& canvas = *harness.Frame().mCanvas;
    ASSERT_GT(NonBlackPixels(CanvasFrame(canvas)), 0);

    pfx::CPostProcessing* post = pfx::CPostProcessing::GetSingleton();
    pfx::AddStandardEffects(*post);
    ASSERT_TRUE(post->SetMode(pfx::CPostProcessing::ModeSoftware));
    // The cast gives null both for a missing effect and for one of another class, so the assertion
    // below covers both.
    auto* fader = dynamic_cast<pfx::effect::CFader*>(post->GetEffect("fade"));
    ASSERT_NE(fader, nullptr);
    fader->mDuration = 0.3f;
    fader->mEnabled = true;
    fader->StartFadeOut();
    ASSERT_TRUE(harness.RunUntil([fader] { return fader->mDirection == pfx::effect::CFader::Idle; }));
    // Idle only tells that the fade has stopped; full alpha shows that it ended opaque.
    EXPECT_EQ(fader->mColor.a, 255);

    const sf::Image frame = CanvasFrame(canvas);
    // An empty image would also count zero non-black pixels and pass the last check.
    ASSERT_GT(frame.getSize().x, 0u);
    EXPECT_EQ(NonBlackPixels(frame), 0);
}
