/*
 * Checks the post-processing effects by stepping them in time, drawing them over a simple scene
 * and reading the window's pixels back. Mode 0 is off, mode 1 draws with shaders and mode 2 in
 * software. A test usually sets the mode, which also prepares the effects, then enables one
 * effect, steps time and captures a frame; preparing resets a fade, so the mode comes before the
 * fade is started. Tests that need shaders skip or stop early where the display has none, after
 * their software part where they have one.
 */
#include "Rendering/PostProcessing/CPostProcessing.h"

#include "CGame.h"
#include "Rendering/CCamera.h"
#include "Rendering/PostProcessing/CColorize.h"
#include "Rendering/PostProcessing/CFader.h"
#include "Rendering/PostProcessing/CHole.h"
#include "Rendering/PostProcessing/CLight.h"
#include "Rendering/PostProcessing/CNormalMapping.h"
#include "Rendering/PostProcessing/StandardEffects.h"
#include "resourcemanager/CResourceManager.h"
#include "support/ConsoleTestSupport.h"
#include "support/FixtureData.h"
#include "support/GameWindow.h"
#include "support/RecordedDiagnostics.h"
#include "support/ScopedWorkingDir.h"
#include "support/TestImages.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <SFML/Graphics/RectangleShape.hpp>
#include <SFML/Graphics/Shader.hpp>

#include <cstdlib>
#include <filesystem>

using pfx::effect::CFader;
using testing::HasSubstr;

namespace
{
// Passed as the shader support query to act out a machine without shaders, whatever the real
// display can do. The fixture's destructor takes it away again, because the query is static and
// would outlast the test.
bool NoShaders()
{
    return false;
}

// The console's effects in a working folder with the test shaders, over a
// real window.
class CPostProcessingTest : public testing::Test
{
protected:
    CPostProcessingTest() : window(160, 120)
    {
        // Effects read their files by paths relative to the working folder, so the copies must lie
        // under this same relative path before a mode is set and shaders are loaded.
        const std::filesystem::path shaders = folder.Path() / "data/effects/postfx";
        std::filesystem::create_directories(shaders);
        for (const char* name : {"darken.sfx", "colorize.sfx", "normalmapping.sfx"})
            std::filesystem::copy_file(FixtureData::Path(std::string("fx/postfx/") + name), shaders / name);
        post = pfx::CPostProcessing::GetSingleton();
        pfx::AddStandardEffects(*post);
        fader = dynamic_cast<CFader*>(post->GetEffect("fade"));
        colorize = dynamic_cast<pfx::effect::CColorize*>(post->GetEffect("colorize"));
    }
    ~CPostProcessingTest() override { pfx::CPostProcessing::SetShaderSupportQuery(nullptr); }

    // Advances time through the post-processor and not through an effect, so the mode and the
    // enabled flags decide what moves. Forty steps make one second.
    void Step(int steps)
    {
        for (int i = 0; i < steps; ++i)
            post->FrameStarted(0.025f);
    }

    // The scene (a colour, or white above black), the effects over it, and
    // what the window then shows.
    sf::Image Frame(const sf::Color& top, const sf::Color& bottom)
    {
        window.Clear(top);
        sf::RectangleShape lower(sf::Vector2f(160.0f, 60.0f));
        lower.setPosition(0.0f, 60.0f);
        lower.setFillColor(bottom);
        window.Window().draw(lower);
        post->Draw();
        return window.Capture();
    }

    // Every effect off but the one named.
    void Only(const char* name)
    {
        // The comparison goes through std::string because comparing two character pointers would
        // compare addresses. A name outside the list switches all five off.
        for (const char* each : {"light", "fade", "hole", "colorize", "nm"})
            post->GetEffect(each)->mEnabled = std::string(each) == name;
    }

    // Asks SFML itself, so the answer is not changed by a query set through SetShaderSupportQuery.
    bool Shaders() const { return sf::Shader::isAvailable(); }

    // Members are built in this order: the folder must exist before the working directory moves
    // into it, and both before the constructor body uses them. Destruction runs the other way, so
    // the directory is left before the folder goes.
    TempFolder folder;
    ScopedWorkingDir cwd{folder.Path()};
    GameWindow window;
    pfx::CPostProcessing* post = nullptr;
    CFader* fader = nullptr;
    pfx::effect::CColorize* colorize = nullptr;
};

// Counts the pixels that are off and reports once, where a check per pixel could print 19200
// failures for a 160 x 120 window. Alpha is not compared. The channels are promoted to int before
// subtracting, so a negative difference is handled by abs.
void ExpectEvery(const sf::Image& image, const sf::Color& expected, int tolerance, const char* what)
{
    int wrong = 0;
    for (unsigned y = 0; y < image.getSize().y; ++y)
        for (unsigned x = 0; x < image.getSize().x; ++x)
        {
            const sf::Color c = image.getPixel(x, y);
            if (std::abs(c.r - expected.r) > tolerance || std::abs(c.g - expected.g) > tolerance ||
                std::abs(c.b - expected.b) > tolerance)
                ++wrong;
        }
    EXPECT_EQ(wrong, 0) << what;
}

// One unit of tolerance absorbs the rounding of 8-bit blending, as when half of 255 comes out as
// 127 or 128.
void ExpectNear(const sf::Color& actual, const sf::Color& expected, const std::string& what)
{
    EXPECT_NEAR(actual.r, expected.r, 1) << what;
    EXPECT_NEAR(actual.g, expected.g, 1) << what;
    EXPECT_NEAR(actual.b, expected.b, 1) << what;
}
} // namespace

TEST_F(CPostProcessingTest, TheConsolesEffectsAreMadeOnceAllDisabled)
{
    for (const char* name : {"light", "fade", "hole", "colorize", "nm"})
    {
        ASSERT_NE(post->GetEffect(name), nullptr) << name;
        EXPECT_FALSE(post->GetEffect(name)->mEnabled) << name;
    }
    EXPECT_EQ(post->GetEffect("shadow"), nullptr);
    EXPECT_EQ(fader->mDuration, 2.0f);
    EXPECT_EQ(fader->mColor, sf::Color(0, 0, 0, 255));
    EXPECT_EQ(colorize->mColor, sf::Color(200, 40, 40, 255));
    EXPECT_EQ(dynamic_cast<pfx::effect::CHole*>(post->GetEffect("hole"))->mDelay, 0.1f);

    pfx::CPostFX* first = post->GetEffect("fade");
    pfx::AddStandardEffects(*post);
    // The name is taken, so the new fader is dropped and the first one stays. This keeps pointers
    // to effects, such as those the fixture holds, valid when the standard effects are added
    // again.
    post->AddEffect("fade", std::make_unique<CFader>(9.0f, sf::Color::White));
    EXPECT_EQ(post->GetEffect("fade"), first);
    EXPECT_TRUE(post->RunsInState(2));
    EXPECT_FALSE(post->RunsInState(0));
    EXPECT_FALSE(post->RunsInState(1));
}

// Runs fades for set numbers of steps and compares alpha and direction. The progress is 255 x time
// / 2, cut to a whole number; fading out uses it directly and fading in subtracts it from 255.
TEST_F(CPostProcessingTest, FadesMoveTheirAlphaOverTheDurationAndDoNotRestart)
{
    ASSERT_TRUE(post->SetMode(2));
    Only("fade");
    struct Case
    {
        int direction;
        int steps; // of 0.025 s
        int alpha;
        int directionAfter;
    };
    // One step gives 255 x 0.025 / 2 = 3.19, cut to 3, and so 255 - 3 = 252 for a fade in. Forty
    // steps give 127.5, cut to 127, and 128 on the way in.
    const Case cases[] = {
        {CFader::FadeOut, 1, 3, CFader::FadeOut},    // 3.19 down
        {CFader::FadeOut, 40, 127, CFader::FadeOut}, // 127.5 down
        {CFader::FadeOut, 79, 251, CFader::FadeOut}, // 251.8 down
        {CFader::FadeOut, 81, 255, CFader::Idle},    // 80 steps add up to just under 2 s
        {CFader::FadeIn, 1, 252, CFader::FadeIn},    // 251.8 up
        {CFader::FadeIn, 40, 128, CFader::FadeIn},   // 127.5 up
        {CFader::FadeIn, 81, 0, CFader::Idle},
    };
    for (const Case& c : cases)
    {
        // Puts the fader back to idle between cases; without it, starting a direction that is
        // still running would keep the old time.
        fader->Init(2);
        if (c.direction == CFader::FadeOut)
            fader->StartFadeOut();
        else
            fader->StartFadeIn();
        Step(c.steps);
        EXPECT_EQ(fader->mColor.a, c.alpha) << c.direction << " after " << c.steps;
        EXPECT_EQ(fader->mDirection, c.directionAfter) << c.direction << " after " << c.steps;
    }

    // Within a unit of the end the alpha is already the end's.
    fader->Init(2);
    fader->StartFadeOut();
    // Called directly to get one step of an exact length. Cutting 254.4 would give 254, so 255
    // shows the jump to the end value, while the direction stays because the two seconds are not
    // over.
    fader->Update(2, 1.995f); // 254.4
    EXPECT_EQ(fader->mColor.a, 255);
    EXPECT_EQ(fader->mDirection, CFader::FadeOut);
    fader->Init(2);
    fader->StartFadeIn();
    fader->Update(2, 0.003f); // 254.6
    EXPECT_EQ(fader->mColor.a, 255);

    // Starting the running direction again changes nothing.
    fader->Init(2);
    fader->StartFadeOut();
    Step(40);
    fader->StartFadeOut();
    EXPECT_EQ(fader->mColor.a, 127);
    EXPECT_NEAR(fader->mTime, 1.0f, 1e-5f);
    // The opposite direction does start anew: alpha jumps from 127 to 255 and the time to zero,
    // with no attempt to continue from the half-faded state.
    fader->StartFadeIn();
    EXPECT_EQ(fader->mColor.a, 255);
    EXPECT_EQ(fader->mTime, 0.0f);
}

TEST_F(CPostProcessingTest, ModeZeroStopsTimeAndDrawsNothing)
{
    ASSERT_TRUE(post->SetMode(2));
    Only("fade");
    fader->StartFadeOut();
    Step(4);
    const float time = fader->mTime;
    ASSERT_TRUE(post->SetMode(0));
    Step(40);
    EXPECT_EQ(fader->mTime, time);
    // An opaque fader would turn the window black if it were drawn, so a white pixel proves that
    // mode 0 skips drawing.
    fader->mColor.a = 255;
    EXPECT_EQ(Frame(sf::Color::White, sf::Color::White).getPixel(80, 60), sf::Color::White);

    // Disabled effects do not move either.
    ASSERT_TRUE(post->SetMode(2));
    // Starting the fade sets its time to zero, and it must still be zero after ten steps with the
    // effect disabled.
    fader->StartFadeOut();
    fader->mEnabled = false;
    Step(10);
    EXPECT_EQ(fader->mTime, 0.0f);
}

TEST_F(CPostProcessingTest, TheHoleShowsItsSpriteOnlyAfterItsDelay)
{
    TestImages::WriteSolid(folder, "hole.png", 20, 10, sf::Color::Red);
    auto* hole = dynamic_cast<pfx::effect::CHole*>(post->GetEffect("hole"));
    hole->mSprite.SetImage(System::Resource::CResourceManager::GetSingleton()->GetImage("hole.png"));
    hole->mSprite.mSprite.setPosition(30.0f, 40.0f);
    ASSERT_TRUE(post->SetMode(2));
    Only("hole");
    // The delay is 0.1 s. Three steps stop short of it and two more pass it, so the two frames lie
    // on either side.
    Step(3); // 0.075 s
    EXPECT_EQ(TestImages::PaintedBounds(Frame(sf::Color::Black, sf::Color::Black)), sf::IntRect());
    Step(2); // 0.125 s
    EXPECT_EQ(TestImages::PaintedBounds(Frame(sf::Color::Black, sf::Color::Black)),
              sf::IntRect(30, 40, 20, 10));
}

// The console's fade and hole either draw or say why they do not.
TEST_F(CPostProcessingTest, TheConsolesFadeAndHoleDrawOrSayWhyNot)
{
    ConsoleTest::StartConsole();
    auto* hole = dynamic_cast<pfx::effect::CHole*>(post->GetEffect("hole"));
    const sf::Color white = sf::Color::White;

    // With the effects off a fade is refused.
    EXPECT_EQ(ConsoleTest::Execute(L"toggle-fx fade out"),
              std::vector<std::wstring>{L"toggle-fx fade: effects are off (toggle-fx mode rtt or shd)"});
    EXPECT_FALSE(fader->mEnabled);
    EXPECT_EQ(fader->mDirection, CFader::Idle);

    // Halfway through a fade out the screen is half dark.
    ConsoleTest::Execute(L"toggle-fx mode rtt");
    EXPECT_TRUE(ConsoleTest::Execute(L"toggle-fx fade out").empty());
    EXPECT_TRUE(fader->mEnabled);
    // A fade that has just started has alpha 0 and leaves the scene untouched.
    EXPECT_EQ(Frame(white, white).getPixel(80, 60), white);
    Step(40);
    ExpectNear(Frame(white, white).getPixel(80, 60), sf::Color(128, 128, 128), "half faded");
    EXPECT_TRUE(ConsoleTest::Execute(L"toggle-fx fade in").empty());
    // Eighty steps of 0.025 add up to slightly less than 2 s in floats, so one more is needed to
    // end the fade.
    Step(81);
    EXPECT_EQ(Frame(white, white).getPixel(80, 60), white);

    // A hole with no image to show stays off.
    EXPECT_EQ(ConsoleTest::Execute(L"toggle-fx hole on"),
              std::vector<std::wstring>{L"toggle-fx hole: no image data/effects/postfx/hole.png"});
    EXPECT_FALSE(hole->mEnabled);
    // With its image it covers the screen, whatever the image's size.
    TestImages::WriteSolid(folder, "data/effects/postfx/hole.png", 20, 10, sf::Color::Red);
    // The same command works once the file exists, so the earlier refusal is not remembered.
    EXPECT_TRUE(ConsoleTest::Execute(L"toggle-fx hole on").empty());
    EXPECT_TRUE(hole->mEnabled);
    Step(5);
    EXPECT_EQ(TestImages::PaintedBounds(Frame(sf::Color::Black, sf::Color::Black)),
              sf::IntRect(0, 0, 160, 120));
}

// Uses effects of its own, apart from the registered ones, so each begins with no load attempted.
// The recorded diagnostics show whether Init tried the file: a missing shader is reported once,
// and a second Init stays silent.
TEST_F(CPostProcessingTest, AShaderIsLoadedOnceAndAMissingOneDrawsNothing)
{
    if (!Shaders())
        GTEST_SKIP() << "no shader support on this display";
    pfx::effect::CColorize missing(sf::Color(200, 40, 40, 255));
    std::filesystem::remove(folder.Path() / "data/effects/postfx/colorize.sfx");
    RecordedDiagnostics recorded;
    missing.Init(1);
    EXPECT_THAT(recorded.Take(), HasSubstr("colorize.sfx"));
    missing.Init(1);
    EXPECT_EQ(recorded.Take(), "");
    EXPECT_FALSE(missing.IsShaderLoaded());
    missing.mEnabled = true;
    window.Clear(sf::Color::White);
    // Without its shader the effect must leave the scene as it is, not tint it or blank it.
    missing.Draw(1, window.Window());
    EXPECT_EQ(window.Capture().getPixel(80, 60), sf::Color::White);

    // A shader that loaded is kept, whatever happens to its file.
    std::filesystem::copy_file(FixtureData::Path("fx/postfx/colorize.sfx"),
                               folder.Path() / "data/effects/postfx/colorize.sfx");
    pfx::effect::CColorize loaded(sf::Color(200, 40, 40, 255));
    loaded.Init(1);
    EXPECT_TRUE(loaded.IsShaderLoaded());
    std::filesystem::remove(folder.Path() / "data/effects/postfx/colorize.sfx");
    // Discards what the first load may have reported, so the next Take covers the second Init
    // alone. With the file gone, a reload would fail and leave a message.
    recorded.Take();
    loaded.Init(1);
    EXPECT_EQ(recorded.Take(), "");
    EXPECT_TRUE(loaded.IsShaderLoaded());
}

// Without shader support the shader mode is refused and the software mode
// stands in, so no effect ever waits for a shader that cannot come.
TEST_F(CPostProcessingTest, ARefusedShaderModeFallsBackToSoftware)
{
    pfx::CPostProcessing::SetShaderSupportQuery(NoShaders);
    // Marks the fader with a state that preparing would clear, so the zero alpha and idle
    // direction below prove that the fallback to mode 2 also prepares the effects.
    fader->mColor.a = 200;
    fader->mDirection = CFader::FadeOut;
    // The call returns false and yet changes the mode: a caller must read GetMode to learn what is
    // running, not assume that the old mode was kept.
    EXPECT_FALSE(post->SetMode(1));
    EXPECT_EQ(post->GetMode(), 2);
    EXPECT_EQ(fader->mColor.a, 0); // prepared for software
    EXPECT_EQ(fader->mDirection, CFader::Idle);
    EXPECT_FALSE(colorize->IsShaderLoaded());
    Only("colorize");
    ExpectNear(Frame(sf::Color::White, sf::Color::White).getPixel(80, 30), sf::Color(200, 40, 40),
               "software");

    // Mode 1 set directly, shaders never loaded: nothing draws through them.
    post->mMode = 1;
    for (const char* name : {"light", "colorize", "nm"})
    {
        Only(name);
        EXPECT_EQ(Frame(sf::Color::White, sf::Color::White).getPixel(80, 60), sf::Color::White) << name;
    }
}

TEST_F(CPostProcessingTest, AFinishedFadeOutIsAllBlackInBothModes)
{
    // Software comes first, so a display without shaders still has that half checked before the
    // skip.
    for (const int mode : {2, 1})
    {
        if (mode == 1 && !Shaders())
            GTEST_SKIP() << "no shader support on this display";
        ASSERT_TRUE(post->SetMode(mode));
        Only("fade");
        fader->StartFadeOut();
        Step(40);
        const sf::Color half = Frame(sf::Color::White, sf::Color::White).getPixel(80, 60);
        EXPECT_NEAR(half.r, 128, 2) << mode;
        // With the 40 steps before, this makes 81, the number that carries the fade past 2 s. The
        // scene's halves differ, so both must be covered completely for a tolerance of 0 to hold.
        Step(41);
        ExpectEvery(Frame(sf::Color::White, sf::Color(0, 200, 0)), sf::Color::Black, 0,
                    mode == 1 ? "shaders" : "software");
    }
}

// The tint multiplies the scene; a copy of the window is upright, so the
// white top stays on top.
TEST_F(CPostProcessingTest, ColorizeTintsTheSceneInBothModesWithoutMirroringIt)
{
    for (const int mode : {2, 1})
    {
        if (mode == 1 && !Shaders())
            GTEST_SKIP() << "no shader support on this display";
        ASSERT_TRUE(post->SetMode(mode));
        Only("colorize");
        // Each channel is multiplied by the tint over 255: white becomes (200, 40, 40) and blue
        // (0, 0, 40). A mirrored copy would swap these, and the sampled rows at 55 and 65 sit
        // close to the border to catch a shift as well.
        const sf::Image image = Frame(sf::Color::White, sf::Color(0, 0, 255));
        const std::string what = "mode " + std::to_string(mode);
        ExpectNear(image.getPixel(80, 5), sf::Color(200, 40, 40), what + " top");
        ExpectNear(image.getPixel(10, 55), sf::Color(200, 40, 40), what + " top");
        ExpectNear(image.getPixel(80, 65), sf::Color(0, 0, 40), what + " bottom");
        ExpectNear(image.getPixel(150, 115), sf::Color(0, 0, 40), what + " bottom");
    }
}

TEST_F(CPostProcessingTest, TheLightDarkensAndTheNormalMappingLightCircles)
{
    TestImages::WriteHalves(folder, "darken.png", 8, 8, sf::Color(128, 128, 128), sf::Color::White);
    std::filesystem::create_directories(folder.Path() / "data/effects/postfx");
    // The image is written to the folder's root and then moved to the path the effect reads,
    // before SetMode prepares the effects.
    std::filesystem::rename(folder.Path() / "darken.png", folder.Path() / pfx::effect::CLight::kImageFile);
    ASSERT_TRUE(post->SetMode(2));
    Only("light");
    const sf::Image image = Frame(sf::Color::White, sf::Color::White);
    // The 8 x 8 image is stretched over the window, so x = 10 falls in its grey half and x = 150
    // in its white half. Multiplying white by 128 gives 128, and multiplying by white changes
    // nothing.
    ExpectNear(image.getPixel(10, 60), sf::Color(128, 128, 128), "left half multiplied");
    ExpectNear(image.getPixel(150, 60), sf::Color::White, "right half kept");

    // The angle is static and shared, so the test compares against the value it finds and not
    // against zero. Four steps are 0.1 s and add 0.1, also in software mode.
    const float angle = pfx::effect::CNormalMapping::GetLightAngle();
    Only("nm");
    Step(4);
    EXPECT_FLOAT_EQ(pfx::effect::CNormalMapping::GetLightAngle(), angle + 0.1f);
    // A plain return and not a skip, so the software checks above still count as a passed test.
    if (!Shaders())
        return;
    ASSERT_TRUE(post->SetMode(1));
    Only("light");
    ExpectNear(Frame(sf::Color::White, sf::Color::White).getPixel(80, 60), sf::Color(128, 128, 128),
               "darken.sfx");
    Only("nm");
    // Three different channel values would reveal swapped or unevenly lit channels; under white
    // light the colour must come back unchanged.
    ExpectNear(Frame(sf::Color(100, 50, 20), sf::Color(100, 50, 20)).getPixel(80, 60), sf::Color(100, 50, 20),
               "white light");
}
