/*
 * Runs graphical effects from their name to their end. Setup turns a name into a description,
 * which a test may change before ShowEffect places it at a point or ShowEffectOn ties it to a
 * physical; FrameStarted then ages it, moves its sprite, tint or strip, and removes it when its
 * time is up. Particle effects are handed to the particle manager instead and return no effect.
 * The effects, physicals and particles live in singletons shared by the tests, so physicals are
 * unregistered by the test that made them and the fixture clears the effects. Pointers to effects
 * hold until the step that removes them.
 */
#include "Rendering/Effects/CGraphicalEffects.h"

#include "CGame.h"
#include "CRand.h"
#include "Logic/CPhysical.h"
#include "Logic/CPhysicalManager.h"
#include "Rendering/CDisplayable.h"
#include "Rendering/CDrawableManager.h"
#include "Rendering/Effects/CLightning.h"
#include "Rendering/Effects/CStraightLightning.h"
#include "Rendering/Particles/CEmiter.h"
#include "Rendering/Particles/CParticleManager.h"
#include "Rendering/Particles/CParticleSystem.h"
#include "Rendering/animations/AnimationState.h"
#include "Rendering/animations/CAnimationManager.h"
#include "Utils/Random.h"
#include "support/ParticleTestSupport.h"
#include "support/RecordedDiagnostics.h"
#include "support/ScopedWorkingDir.h"
#include "support/TestImages.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

using testing::HasSubstr;

namespace
{
// Gives each test an initialised effects singleton whose images and configuration lie in a
// temporary folder. Behaviours and descriptions come from the engine itself; the files here supply
// the pictures, the particle renderer and one particle system called frost.
class CGraphicalEffectsTest : public testing::Test
{
protected:
    CGraphicalEffectsTest()
    {
        // The members are ready before this body runs, so the working directory is already the
        // temporary folder and the relative image paths used by the effects resolve inside it.
        std::filesystem::create_directories(folder.Path() / "data/effects");
        for (const char* image : {"wave.png", "item-circle.png", "entangle.png", "frost-wave.png"})
            TestImages::WriteSolid(folder, std::string("data/effects/") + image, 8, 8, sf::Color::White);
        effects = CGraphicalEffects::GetSingleton();
        RecordedDiagnostics quiet;
        // The result is kept rather than checked here, and the first test asserts it. Init must
        // come after the images and both configuration files are written.
        initialised = effects->Init(Write("effects.xml", "effects-system"));
    }
    // The singleton outlives the fixture, so effects left running would be counted by the next
    // test, which often expects an exact number of them.
    ~CGraphicalEffectsTest() override { effects->ClearEffects(); }

    // An effects-system file over a renderer and particles of the test's own.
    std::string Write(const std::string& name, const std::string& type)
    {
        // Both helper files are written again on each call, so a test that passes another root
        // type gets a file that differs from the good one in that type alone.
        folder.Write("renderer.xml", ParticleTest::RendererConfig("dots.png", 1));
        folder.Write("particles.xml",
                     "<root type=\"particles\"><emiter name=\"e\"><life min=\"1\" max=\"1\"/>"
                     "<textures start=\"0\" end=\"1\"/></emiter>"
                     "<particlesystem name=\"frost\" affector=\"foo\" emiter=\"e\" count=\"4\"/></root>");
        return folder.Write(name,
                            "<root type=\"" + type +
                                "\"><prenderer config=\"renderer.xml\"/><particles config=\"particles.xml\"/>"
                                "</root>");
    }

    // Makes a physical that is registered with its manager, so the caller must unregister it. The
    // position is in tiles. CheckDisplayable comes last and gives it the sprite whose colour the
    // tint tests read through mDisplayable.
    CPhysical* NewPhysical(const sf::Vector2f& position, int rotation = 0)
    {
        CPhysical* physical = CPhysicalManager::GetSingleton()->Create<CPhysical>(L"");
        physical->SetPosition(position, true);
        physical->SetRotation(rotation);
        physical->CheckDisplayable();
        return physical;
    }

    // Steps the effects by that many seconds in steps of 0.025 s.
    void Run(float seconds)
    {
        // Rounded, because the quotient may come out just under a whole number: 0.1 / 0.025 must
        // give four steps, and cutting it off could give three.
        for (int i = 0; i < std::lround(seconds / 0.025f); ++i)
            effects->FrameStarted(0.025f);
    }

    TempFolder folder;
    // Needs the folder's path, so it must stay declared after the folder. It is also destroyed
    // before it.
    ScopedWorkingDir cwd{folder.Path()};
    CGraphicalEffects* effects = nullptr;
    bool initialised = false;
};
} // namespace

TEST_F(CGraphicalEffectsTest, InitNeedsAnEffectsSystemWithItsRendererAndParticles)
{
    EXPECT_TRUE(initialised);
    EXPECT_EQ(CGraphicalEffects::GetBehaviour("item-circle").size(), 20u);
    EXPECT_TRUE(CGame::GetSingleton()->mFrameListeners.Contains(effects));
    for (int state = 0; state <= 3; ++state)
        EXPECT_FALSE(effects->RunsInState(state));

    // Renderer and particles are sound here, so the wrong root type alone makes Init fail. The
    // next file has the right type but names a renderer configuration that does not exist.
    EXPECT_FALSE(effects->Init(Write("other.xml", "effects")));
    folder.Write("broken.xml", "<root type=\"effects-system\"><prenderer config=\"nothing.xml\"/></root>");
    EXPECT_FALSE(effects->Init("broken.xml"));
}

TEST_F(CGraphicalEffectsTest, KeyframesMoveLinearlyAndTheLastOneHolds)
{
    struct Case
    {
        const char* behaviour;
        float p;
        float scale;
        float alpha;
        float rotation;
    };
    // p is the share of the life already spent, from 0 to 1. The shockwave grows from 0.001 to 1,
    // so halfway it is 0.001 + 0.5 * 0.999 = 0.5005. The enlarging effect is timed in seconds over
    // 2.9: 0.45 growing, 2 steady and 0.45 fading, so 2.675 is halfway through the fade and alpha
    // is 0.5.
    const Case cases[] = {
        {"shockwave", 0.0f, 0.001f, 1.0f, 0.0f},
        {"shockwave", 0.5f, 0.5005f, 0.5f, 0.0f},
        {"shockwave", 1.0f, 1.0f, 0.0f, 0.0f},
        // 0.45 of 2.9: full size; then 2 s at full size; then fading.
        {"enlarge-then-disappear", 0.45f / 2.9f, 1.0f, 1.0f, 0.0f},
        {"enlarge-then-disappear", 0.225f / 2.9f, 0.5f, 1.0f, 5.0f},
        {"enlarge-then-disappear", 1.5f / 2.9f, 1.0f, 1.0f, 0.0f},
        {"enlarge-then-disappear", 2.675f / 2.9f, 1.0f, 0.5f, 0.0f},
        {"magic-circle", 1.0f, 2.0f, 0.0f, 90.0f},
        {"item-circle", 0.975f, 0.2f, 0.5f, 270.0f}, // in the last stretch its own values hold
        // Past the end, however it got there, the last keyframe holds.
        {"shockwave", 1.2f, 1.0f, 0.0f, 0.0f},
        {"item-circle", 1.0001f, 0.2f, 0.5f, 270.0f},
    };
    for (const Case& c : cases)
    {
        const EffectKeyframe frame =
            CGraphicalEffects::FetchFrame(CGraphicalEffects::GetBehaviour(c.behaviour), c.p);
        EXPECT_NEAR(frame.scale, c.scale, 1e-4f) << c.behaviour << " " << c.p;
        EXPECT_NEAR(frame.alpha, c.alpha, 1e-4f) << c.behaviour << " " << c.p;
        EXPECT_NEAR(frame.rotation, c.rotation, 1e-3f) << c.behaviour << " " << c.p;
    }
    RecordedDiagnostics recorded;
    // Without keyframes there is nothing to interpolate, so the call warns and returns a frame
    // that leaves scale and alpha as they are, both 1.
    const EffectKeyframe none = CGraphicalEffects::FetchFrame({}, 0.5f);
    EXPECT_THAT(
        recorded.Text(),
        HasSubstr("warning: CGraphicalEffects::FetchFrame: frames are null, probably timePosition=0.500000 "
                  "exceeds 1.0\n"));
    EXPECT_EQ(none.scale, 1.0f);
    EXPECT_EQ(none.alpha, 1.0f);
}

TEST_F(CGraphicalEffectsTest, SetupFillsTheDescriptionOfEachName)
{
    struct Case
    {
        const char* name;
        const char* image;
        const char* animationPrefix;
        const char* particles;
        const char* behaviour;
        float life;
        float scale;
        int z;
    };
    // The last row is a name that Setup does not know: it gets a wave picture with the shockwave
    // behaviour, twice the size, for one second. Names are therefore never refused, and a misspelt
    // one shows a wave.
    const Case cases[] = {
        {"bullet-explosion", "", "core/anim/effects/test-explosions/", "", "", 0.8f, 1.0f, 40},
        {"blue-explosion-mini", "", "core/anim/effects/blue-explosions/mini/", "", "", 0.8f, 1.0f, 40},
        {"hibernate", "", "core/anim/effects/meditation", "", "", 5.8f, 1.0f, 40},
        {"magic-circle-3", "data/effects/magic/magiccircle3.png", "", "", "magic-circle", 1.0f, 2.5f, 85},
        {"item-circle", "data/effects/item-circle.png", "", "", "item-circle", 20.0f, 1.0f, 84},
        {"entangle", "data/effects/entangle.png", "", "", "enlarge-then-disappear", 1.0f, 0.95f, 40},
        {"lightning-red", "", "", "", "", 0.5f, 1.0f, 40},
        {"laser-beam", "", "", "", "", 0.5f, 1.0f, 40},
        {"smoke", "", "", "smoke", "", 0.01f, 1.0f, 40},
        {"frost-wave", "data/effects/frost-wave.png", "", "", "shockwave", 0.16f, 6.0f, 40},
        {"something-else", "data/effects/wave.png", "", "", "shockwave", 1.0f, 2.0f, 40},
    };
    for (const Case& c : cases)
    {
        const GraphicalEffectDesc desc = CGraphicalEffect::Setup(c.name);
        EXPECT_EQ(desc.image, c.image) << c.name;
        EXPECT_THAT(desc.animation, testing::StartsWith(c.animationPrefix)) << c.name;
        // An empty prefix matches the start of every string, so the check above cannot notice an
        // animation where none belongs. This one does.
        EXPECT_EQ(desc.animation.empty(), std::string(c.animationPrefix).empty()) << c.name;
        EXPECT_EQ(desc.particleSystem, c.particles) << c.name;
        EXPECT_EQ(desc.behaviour, c.behaviour) << c.name;
        EXPECT_FLOAT_EQ(desc.life, c.life) << c.name;
        EXPECT_FLOAT_EQ(desc.scale, c.scale) << c.name;
        EXPECT_EQ(desc.z, c.z) << c.name;
    }
    EXPECT_TRUE(CGraphicalEffect::Setup("item-circle").endsWithPhysical);
    // The colour is cut from the name, so the colour variants share the one name colorize and
    // differ in their tint values.
    EXPECT_EQ(CGraphicalEffect::Setup("colorize-green").name, "colorize");

    // Blood: the image number, then the rotation, then the life.
    CRand::GetSingleton()->Seed(99);
    const int number = 1 + EngineRand() % 4;
    const float rotation = 360.0f * static_cast<float>(EngineRand()) / 32767.0f;
    const float life = 8.0f + 4.0f * static_cast<float>(EngineRand()) / 32767.0f;
    // Seeding again lets Setup draw the same three numbers. They are drawn above in separate
    // statements because their order counts: a further draw in Setup ahead of them, or two of them
    // swapped, would change the picture, turn and life. The life runs from 8 to 12 seconds.
    CRand::GetSingleton()->Seed(99);
    const GraphicalEffectDesc blood = CGraphicalEffect::Setup("blood-splat");
    EXPECT_EQ(blood.image, "data/effects/blood/blood" + std::to_string(number) + ".png");
    EXPECT_FLOAT_EQ(blood.rotation, rotation);
    EXPECT_FLOAT_EQ(blood.life, life);
    EXPECT_EQ(blood.amount, 10.0f);
    EXPECT_EQ(blood.z, 85);
}

TEST_F(CGraphicalEffectsTest, SpriteEffectsStartAtTheirFirstKeyframeAndFollowTheirPhysical)
{
    GraphicalEffectDesc blood = CGraphicalEffect::Setup("blood-splat");
    CGraphicalEffect* splat = effects->ShowEffect(blood, sf::Vector2f(2.0f, 3.0f), nullptr, nullptr);
    ASSERT_NE(splat, nullptr);
    EXPECT_EQ(splat->GetSprite()->GetZIndex(), 85);
    // A tile is 64 pixels, so 2, 3 in tiles becomes 128, 192 on the sprite.
    EXPECT_EQ(splat->GetSprite()->mSprite.getPosition(), sf::Vector2f(128.0f, 192.0f));
    // Amount 10: scale 0.6; the first keyframe makes it 0.001 of that.
    EXPECT_FLOAT_EQ(splat->GetDesc().scale, 0.6f);
    EXPECT_FLOAT_EQ(splat->GetSprite()->GetSizeX(), 0.6f * 0.001f);
    // The first keyframe of the blood is fully transparent and is applied on creation, so the
    // splat does not flash at full size before its first step.
    EXPECT_EQ(splat->GetSprite()->GetColor()[3], 0.0f);
    // Amounts out of range are held at the ends. The three scales fit 0.45 + 0.015 * amount with
    // the amount kept from 1 to 40: 10 gives 0.6, -5 counts as 1 and gives 0.465, 100 counts as 40
    // and gives 1.05.
    for (const auto& [amount, scale] : {std::pair{-5.0f, 0.465f}, std::pair{100.0f, 1.05f}})
    {
        blood.amount = amount;
        EXPECT_FLOAT_EQ(effects->ShowEffect(blood, {}, nullptr, nullptr)->GetDesc().scale, scale);
    }

    CPhysical* walker = NewPhysical(sf::Vector2f(1.0f, 1.0f));
    CGraphicalEffect* circle =
        effects->ShowEffectOn(CGraphicalEffect::Setup("magic-circle-2"), walker, nullptr);
    ASSERT_NE(circle, nullptr);
    EXPECT_EQ(circle->GetFollowed(), walker);
    walker->SetPosition(sf::Vector2f(4.0f, 2.0f));
    Run(0.1f);
    // The physical moved after the effect began, and the steps carried the sprite along: 4 * 64 =
    // 256 and 2 * 64 = 128.
    EXPECT_EQ(circle->GetSprite()->mSprite.getPosition(), sf::Vector2f(256.0f, 128.0f));

    // A frost wave turns with its physical but stays where it started.
    CPhysical* caster = NewPhysical(sf::Vector2f(5.0f, 5.0f), 90);
    CGraphicalEffect* wave = effects->ShowEffectOn(CGraphicalEffect::Setup("frost-wave"), caster, nullptr);
    ASSERT_NE(wave, nullptr);
    EXPECT_EQ(wave->GetFollowed(), nullptr);
    EXPECT_EQ(wave->GetDesc().rotation, 90.0f);
    EXPECT_EQ(wave->GetDesc().life, 0.16f);
    CPhysicalManager::GetSingleton()->UnregisterPhysical(walker);
    CPhysicalManager::GetSingleton()->UnregisterPhysical(caster);
}

TEST_F(CGraphicalEffectsTest, AnAnimatedEffectShowsTheProgressOfItsLife)
{
    TestImages::WriteSolid(folder, "frames.png", 64, 16, sf::Color::White);
    // Four frames of 16 x 16 side by side, 0.1 s each, so the whole animation lasts 0.4 s.
    folder.Write("effects.anims", "core/anim/effects/test-explosions/7\n{\n"
                                  "\t0.1 \"frames.png\" 0 0 16 16\n\t0.1 \"frames.png\" 16 0 32 16\n"
                                  "\t0.1 \"frames.png\" 32 0 48 16\n\t0.1 \"frames.png\" 48 0 64 16\n}\n");
    ASSERT_TRUE(CAnimationManager::GetSingleton()->ReadFromFile("effects.anims"));
    GraphicalEffectDesc desc = CGraphicalEffect::Setup("bullet-explosion");
    // Replaces the path that Setup chose with the one animation loaded above.
    desc.animation = "core/anim/effects/test-explosions/7";
    desc.life = 1.0f;
    CGraphicalEffect* explosion = effects->ShowEffect(desc, sf::Vector2f(1.0f, 1.0f), nullptr, nullptr);
    ASSERT_NE(explosion, nullptr);
    AnimationState* state = explosion->GetSprite()->GetAnimationState();
    ASSERT_NE(state, nullptr);
    EXPECT_FALSE(state->looping);
    // Stopped, because the effect sets the animation time itself from the share of its life that
    // has passed. If the state ran on its own as well, the animation manager would push it ahead.
    EXPECT_TRUE(state->stopped);
    Run(0.5f);
    // A step of no length brings the animation up to the time already spent without ageing the
    // effect. Half of the 1 s life is gone, so the time is half of 0.4 s.
    effects->FrameStarted(0.0f);
    EXPECT_NEAR(state->time, 0.2f, 1e-4f);
    // The animation manager's own step does not move it.
    CAnimationManager::GetSingleton()->FrameStarted(0.1f);
    EXPECT_NEAR(state->time, 0.2f, 1e-4f);
}

TEST_F(CGraphicalEffectsTest, EffectsEndByTimeByStopAndWithTheirPhysical)
{
    CGraphicalEffect* wave = effects->ShowEffect(CGraphicalEffect::Setup("wave"), {}, nullptr, nullptr);
    ASSERT_NE(wave, nullptr);
    // 39 steps leave about 0.025 s of the 1 s life. The two steps that follow pass the end even if
    // rounding leaves a trace of time after the first.
    Run(0.975f);
    ASSERT_EQ(effects->GetEffects().size(), 1u);
    Run(0.05f);
    EXPECT_TRUE(effects->GetEffects().empty());

    // Stopping by handle; a handle of an ended effect never stops a later one.
    const CGraphicalEffect::Handle first =
        effects->ShowEffect(CGraphicalEffect::Setup("wave"), {}, nullptr, nullptr)->GetHandle();
    effects->StopEffect(first);
    Run(0.025f);
    EXPECT_TRUE(effects->GetEffects().empty());
    CGraphicalEffect* second = effects->ShowEffect(CGraphicalEffect::Setup("wave"), {}, nullptr, nullptr);
    effects->StopEffect(first);
    // Zero is no effect's handle, so stopping it does nothing.
    effects->StopEffect(0);
    Run(0.025f);
    ASSERT_EQ(effects->GetEffects().size(), 1u);
    EXPECT_EQ(effects->GetEffects()[0].get(), second);
    EXPECT_NE(second->GetHandle(), first);

    // An item circle ends one step after its item; entangle only lets go.
    CPhysical* item = NewPhysical(sf::Vector2f(2.0f, 2.0f));
    CPhysical* victim = NewPhysical(sf::Vector2f(3.0f, 3.0f));
    CGraphicalEffect* circle = effects->ShowEffectOn(CGraphicalEffect::Setup("item-circle"), item, nullptr);
    CGraphicalEffect* vines = effects->ShowEffectOn(CGraphicalEffect::Setup("entangle"), victim, nullptr);
    CPhysicalManager::GetSingleton()->UnregisterPhysical(item);
    CPhysicalManager::GetSingleton()->UnregisterPhysical(victim);
    EXPECT_EQ(circle->GetFollowed(), nullptr);
    EXPECT_EQ(vines->GetFollowed(), nullptr);
    // Losing its physical sets the circle's time to zero but does not remove it, so its pointer
    // may still be read here. The next step destroys it.
    EXPECT_EQ(circle->mTimeLeft, 0.0f);
    EXPECT_GT(vines->mTimeLeft, 0.0f);
    Run(0.025f);
    // The wave started above and the vines; the circle is gone.
    ASSERT_EQ(effects->GetEffects().size(), 2u);
    EXPECT_EQ(effects->GetEffects()[1].get(), vines);
}

// A life of zero or less (callers overwrite it) has no position in it.
TEST_F(CGraphicalEffectsTest, AnEffectWithoutALifeEndsAtOnce)
{
    // NaN fails every ordinary comparison, so a test such as life <= 0 would let it through, and
    // dividing by zero would give no usable position. ShowEffect still returns an effect for these
    // lives, and the first step removes it.
    for (const float life : {0.0f, -1.0f, std::nanf("")})
    {
        GraphicalEffectDesc desc = CGraphicalEffect::Setup("wave");
        desc.life = life;
        ASSERT_NE(effects->ShowEffect(desc, {}, nullptr, nullptr), nullptr);
        effects->FrameStarted(0.025f);
        EXPECT_TRUE(effects->GetEffects().empty()) << life;
    }
}

TEST_F(CGraphicalEffectsTest, TintsOfAPhysicalAverageAndLeaveWithTheirEffects)
{
    CPhysical* hero = NewPhysical(sf::Vector2f(1.0f, 1.0f));
    GraphicalEffectDesc blue = CGraphicalEffect::Setup("colorize-blue");
    GraphicalEffectDesc green = CGraphicalEffect::Setup("colorize-green");
    // Different lives, so the tints leave one at a time and the mean can be seen to shrink to the
    // one that remains.
    blue.life = 0.1f;
    green.life = 0.2f;
    EXPECT_EQ(effects->ShowEffect(blue, {}, nullptr, nullptr), nullptr); // needs a physical
    ASSERT_NE(effects->ShowEffectOn(blue, hero, nullptr), nullptr);
    ASSERT_NE(effects->ShowEffectOn(green, hero, nullptr), nullptr);
    const std::array<float, 4> average = hero->mDisplayable->GetColor();
    // Red is 0.5 in the blue tint and 0.2 in the green one, so their mean is 0.35. Colours are
    // stored in 8 bits a channel, hence the tolerance of 1 / 255.
    EXPECT_NEAR(average[0], 0.35f, 1.0f / 255.0f);
    EXPECT_NEAR(average[1], 0.725f, 1.0f / 255.0f);
    EXPECT_NEAR(average[2], 0.7f, 1.0f / 255.0f);
    EXPECT_NEAR(average[3], 1.0f, 1.0f / 255.0f);
    // Five steps end the blue tint at 0.1 s and leave the green one, whose red is 0.2. Four more
    // pass 0.2 s and end that too.
    Run(0.125f);
    EXPECT_NEAR(hero->mDisplayable->GetColor()[0], 0.2f, 1.0f / 255.0f);
    Run(0.1f);
    EXPECT_EQ(hero->mDisplayable->GetColor(), (std::array<float, 4>{1.0f, 1.0f, 1.0f, 1.0f}));
    // Tints go to the sprite and leave the physical's own colour alone; that colour is what the
    // sprite returns to when the last tint ends.
    EXPECT_EQ(hero->mColor, (std::array<float, 4>{1.0f, 1.0f, 1.0f, 1.0f}));

    // Clearing every effect leaves no tint behind either.
    effects->ShowEffectOn(CGraphicalEffect::Setup("colorize-invisible"), hero, nullptr);
    EXPECT_NEAR(hero->mDisplayable->GetColor()[3], 0.1f, 1.0f / 255.0f);
    {
        RecordedDiagnostics recorded;
        effects->ClearEffects();
        EXPECT_EQ(recorded.Text(), "CGraphicalEffects::Clearing effects\n");
    }
    EXPECT_TRUE(effects->GetEffects().empty());
    EXPECT_EQ(hero->mDisplayable->GetColor(), (std::array<float, 4>{1.0f, 1.0f, 1.0f, 1.0f}));
    CPhysicalManager::GetSingleton()->UnregisterPhysical(hero);
}

TEST_F(CGraphicalEffectsTest, LasersAndLightningRunFromTheirPhysical)
{
    {
        RecordedDiagnostics recorded;
        EXPECT_EQ(effects->ShowEffect(CGraphicalEffect::Setup("lightning"), {4.0f, 4.0f}, nullptr, nullptr),
                  nullptr);
        EXPECT_EQ(recorded.Text(),
                  "error: CGraphicalEffects::ShowEffect: tried to spawn lighting without valid `from'\n");
    }
    // Lasers need a physical to start from just as lightning does, and a refused call leaves no
    // effect behind.
    EXPECT_EQ(effects->ShowEffect(CGraphicalEffect::Setup("laser"), {4.0f, 4.0f}, nullptr, nullptr), nullptr);
    EXPECT_TRUE(effects->GetEffects().empty());

    // Facing up (rotation 0): the laser starts a tile to the side of the
    // physical and half a tile ahead, and reaches 10 tiles further up.
    CPhysical* caster = NewPhysical(sf::Vector2f(5.0f, 20.0f));
    CPhysical* target = NewPhysical(sf::Vector2f(8.0f, 24.0f));
    GraphicalEffectDesc laser = CGraphicalEffect::Setup("laser");
    laser.offsetX = -1.0f;
    laser.offsetY = 0.5f;
    CGraphicalEffect* beam = effects->ShowEffectOn(laser, caster, nullptr);
    ASSERT_NE(beam, nullptr);
    auto* strip = dynamic_cast<CStraightLightning*>(beam->GetStrip());
    ASSERT_NE(strip, nullptr);
    // Y grows downwards, so up means smaller: the beam starts at 19.5 tiles, which is 1248 pixels,
    // and ends at 9.5 tiles, which is 608.
    EXPECT_NEAR(strip->mFromY, (20.0f - 0.5f) * 64.0f, 1e-3f);
    EXPECT_NEAR(strip->mToY, (20.0f - 10.5f) * 64.0f, 1e-3f);
    EXPECT_NEAR(strip->mToX, strip->mFromX, 1e-3f);
    // The absolute value leaves open on which side of the physical the beam starts; one tile of
    // distance is what counts.
    EXPECT_NEAR(std::fabs(strip->mFromX - 5.0f * 64.0f), 64.0f, 1e-3f);

    CGraphicalEffect* bolt = effects->ShowEffectOn(CGraphicalEffect::Setup("lightning-red"), caster, target);
    ASSERT_NE(bolt, nullptr);
    auto* lightning = dynamic_cast<CLightning*>(bolt->GetStrip());
    ASSERT_NE(lightning, nullptr);
    // With a target physical the bolt ends at that physical's place; the straight one below has
    // none and ends at the point passed in.
    EXPECT_EQ(lightning->mToX, 8.0f * 64.0f);
    EXPECT_EQ(lightning->mToY, 24.0f * 64.0f);
    CGraphicalEffect* straight =
        effects->ShowEffect(CGraphicalEffect::Setup("straight-lightning"), {6.0f, 6.0f}, caster, nullptr);
    ASSERT_NE(straight, nullptr);
    EXPECT_EQ(straight->GetStrip()->mToX, 6.0f * 64.0f);

    // Strips fade while their effect lives and go with it.
    Run(0.25f);
    // Half of the 0.5 s life has passed. The strip goes with its effect, so this pointer must not
    // be used after the next Run.
    EXPECT_NEAR(lightning->GetAlpha(), 0.5f, 1e-4f);
    Run(0.25f);
    EXPECT_TRUE(effects->GetEffects().empty());
    EXPECT_TRUE(CDrawableManager::GetSingleton()->GetLayer(CLightning::kLayer).size() <= 1u); // the particles
    CPhysicalManager::GetSingleton()->UnregisterPhysical(caster);
    CPhysicalManager::GetSingleton()->UnregisterPhysical(target);
}

TEST_F(CGraphicalEffectsTest, ParticleEffectsStartASystemAndReturnNothing)
{
    part::CParticleManager* particles = part::CParticleManager::GetSingleton();
    // Null is the normal answer for particles, not a failure: the system belongs to the particle
    // manager, so callers have no effect to stop or follow.
    EXPECT_EQ(effects->ShowEffect(CGraphicalEffect::Setup("frost"), {3.0f, 4.0f}, nullptr, nullptr), nullptr);
    ASSERT_EQ(particles->GetSystems().size(), 1u);
    const part::CParticleSystem& at = *particles->GetSystems().back();
    // The emitter's place stays in tiles, unlike that of sprites and strips, which are given in
    // pixels.
    EXPECT_EQ(at.GetEmiter()->GetPosition(), sf::Vector2f(3.0f, 4.0f));
    EXPECT_FLOAT_EQ(at.GetLifetime(), 0.01f);

    CPhysical* physical = NewPhysical(sf::Vector2f(1.0f, 1.0f));
    EXPECT_EQ(effects->ShowEffectOn(CGraphicalEffect::Setup("frost"), physical, nullptr), nullptr);
    ASSERT_EQ(particles->GetSystems().size(), 2u);
    EXPECT_EQ(particles->GetSystems().back()->GetEmiter()->GetPhysical(), physical);
    EXPECT_TRUE(effects->GetEffects().empty());
    CPhysicalManager::GetSingleton()->UnregisterPhysical(physical);
    // The system outlives its physical, but its emitter has let go and has no placement any more.
    EXPECT_EQ(particles->GetSystems().back()->GetEmiter()->GetPlacement(),
              part::emiter::CEmiter::PlacementNone);

    effects->ClearEffects();
    // Clearing the effects also clears the particle manager, though none of these systems were in
    // the effect list.
    EXPECT_TRUE(particles->GetSystems().empty());
}

// What lies on the ground (at a point, a strip, or left by a physical that
// went) goes; what follows a living physical stays, sprite, tint and
// particles alike.
TEST_F(CGraphicalEffectsTest, ClearingTheUnattachedKeepsWhatFollowsAPhysical)
{
    part::CParticleManager* particles = part::CParticleManager::GetSingleton();
    CPhysical* keeper = NewPhysical(sf::Vector2f(1.0f, 1.0f));
    CPhysical* goner = NewPhysical(sf::Vector2f(5.0f, 5.0f));
    effects->ShowEffect(CGraphicalEffect::Setup("wave"), {2.0f, 2.0f}, nullptr, nullptr);
    effects->ShowEffect(CGraphicalEffect::Setup("lightning"), {6.0f, 6.0f}, keeper, nullptr);
    effects->ShowEffect(CGraphicalEffect::Setup("frost"), {3.0f, 3.0f}, nullptr, nullptr);
    effects->ShowEffectOn(CGraphicalEffect::Setup("wave"), goner, nullptr);
    effects->ShowEffectOn(CGraphicalEffect::Setup("frost"), goner, nullptr);
    CGraphicalEffect* wave = effects->ShowEffectOn(CGraphicalEffect::Setup("wave"), keeper, nullptr);
    CGraphicalEffect* tint = effects->ShowEffectOn(CGraphicalEffect::Setup("colorize-blue"), keeper, nullptr);
    effects->ShowEffectOn(CGraphicalEffect::Setup("frost"), keeper, nullptr);
    CPhysicalManager::GetSingleton()->UnregisterPhysical(goner);
    // Two waves from before the keeper's own, the lightning, and the keeper's wave and tint; the
    // three frosts are counted by the particle manager. The lightning starts from the living
    // keeper yet follows nothing, so it goes as well.
    ASSERT_EQ(effects->GetEffects().size(), 5u);
    ASSERT_EQ(particles->GetSystems().size(), 3u);

    effects->ClearUnattachedEffects();
    ASSERT_EQ(effects->GetEffects().size(), 2u);
    // Removal keeps the order of those that stay.
    EXPECT_EQ(effects->GetEffects()[0].get(), wave);
    EXPECT_EQ(effects->GetEffects()[1].get(), tint);
    ASSERT_EQ(particles->GetSystems().size(), 1u);
    EXPECT_EQ(particles->GetSystems().front()->GetEmiter()->GetPhysical(), keeper);
    // The tint stays on its physical's sprite.
    EXPECT_NEAR(keeper->mDisplayable->GetColor()[0], 0.5f * keeper->mColor[0], 0.01f);
    CPhysicalManager::GetSingleton()->UnregisterPhysical(keeper);
}

// Effects age only in normal play: not in the frozen world, not paused.
TEST_F(CGraphicalEffectsTest, EffectsStandStillUnlessTheGameRunsNormally)
{
    CGraphicalEffect* wave = effects->ShowEffect(CGraphicalEffect::Setup("wave"), {}, nullptr, nullptr);
    CGame* game = CGame::GetSingleton();
    // Slightly more than one step of 0.025 s, so an update in normal play runs exactly one step.
    game->SetFrameTimeSource([] { return 0.03f; });
    auto step = [game]
    {
        // Each update leaves 0.005 s over. Emptying the accumulator first keeps these remainders
        // from adding up to a further step.
        game->mAccumulator = 0.0f;
        game->Update();
    };
    game->mFrozen = true;
    step();
    EXPECT_EQ(wave->mTimeLeft, 1.0f);
    game->mFrozen = false;
    game->mPaused = true;
    step();
    EXPECT_EQ(wave->mTimeLeft, 1.0f);
    game->mPaused = false;
    step();
    EXPECT_FLOAT_EQ(wave->mTimeLeft, 0.975f);
}

TEST_F(CGraphicalEffectsTest, AMissingBehaviourIsReportedAndLeavesTheDescriptionValues)
{
    // Size 2 tiles, a blue tint at half alpha, turned by 30 degrees: the
    // sprite shows them from the start and keeps them while it lives.
    GraphicalEffectDesc desc = CGraphicalEffect::Setup("wave");
    desc.rotation = 30.0f;
    desc.red = 0.1f;
    desc.green = 0.5f;
    desc.blue = 1.0f;
    desc.alpha = 0.5f;
    const std::array<float, 4> tint = {0.1f, 0.5f, 1.0f, 0.5f};
    // An unknown behaviour is reported by name; an empty one means that none is wanted and stays
    // silent. Both leave the sprite without keyframes.
    for (const char* behaviour : {"wobble", ""})
    {
        SCOPED_TRACE(behaviour);
        desc.behaviour = behaviour;
        RecordedDiagnostics recorded;
        CGraphicalEffect* effect = effects->ShowEffect(desc, {}, nullptr, nullptr);
        EXPECT_EQ(recorded.Take(),
                  *behaviour ? "warning: CGraphicalEffect::Prepare - effectAnimation `wobble' not found in "
                               "gsAnimation map\n"
                             : "");
        ASSERT_NE(effect, nullptr);
        // Looks once at the start and once after four steps, since a value might be right on
        // creation and be overwritten by the first step.
        for (int step = 0; step < 2; ++step)
        {
            EXPECT_EQ(effect->GetSprite()->GetSizeX(), 2.0f);
            EXPECT_EQ(effect->GetSprite()->GetSizeY(), 2.0f);
            for (size_t channel = 0; channel < 4; ++channel)
                EXPECT_NEAR(effect->GetSprite()->GetColor()[channel], tint[channel], 1.0f / 255.0f);
            // Engine degrees turn the other way round than the library's.
            EXPECT_FLOAT_EQ(effect->GetSprite()->mSprite.getRotation(), 330.0f);
            Run(0.1f);
        }
        // The missing behaviour is reported on creation alone, not again in each step.
        EXPECT_EQ(recorded.Take(), "");
    }
}
