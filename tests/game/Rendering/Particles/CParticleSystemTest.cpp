/*
 * Checks how particle systems age, emit, move, finish and draw, and how single affectors change
 * one particle per step. The fixture keeps an emitter template and a system record that points at
 * it; a test adjusts these first and then builds systems from them, so template changes belong
 * before the build. Time reaches a system through Update and an affector through Apply, both in
 * seconds. Positions are given to systems in tiles and read from particles in pixels, 64 to a
 * tile. The pixel test at the end goes through templates in XML, the manager, the game loop and a
 * real window.
 */
#include "Rendering/Particles/CParticleSystem.h"

#include "CGame.h"
#include "CRand.h"
#include "Logic/CPhysical.h"
#include "Logic/CPhysicalManager.h"
#include "Rendering/CCamera.h"
#include "Rendering/CDrawableManager.h"
#include "Rendering/Particles/CEmiter.h"
#include "Rendering/Particles/CParticleManager.h"
#include "Rendering/Particles/Particle.h"
#include "Rendering/Particles/affectors/CFooAffector.h"
#include "Rendering/Particles/affectors/CIncremental.h"
#include "Rendering/Particles/affectors/CMerge.h"
#include "Rendering/Particles/affectors/CPointMass.h"
#include "Rendering/Particles/affectors/CRandom.h"
#include "Rendering/Particles/affectors/CSprayAffector.h"
#include "Utils/Hash.h"
#include "support/GameWindow.h"
#include "support/ParticleTestSupport.h"
#include "support/ScopedWorkingDir.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
// Systems made straight from template records, with an affector of the
// test's own.
class CParticleSystemTest : public testing::Test
{
protected:
    // Equal minimum and maximum leave the random draw a single possible value, so the tests can
    // expect exact life and size. The record holds the addresses of the sibling members, which is
    // why a test can still change the emitter after this and have Make pick it up.
    CParticleSystemTest()
    {
        emiter.lifeMin = emiter.lifeMax = 1.0f;
        emiter.sizeMin = emiter.sizeMax = 1.0f;
        record.mAffector = &foo;
        record.count = 10;
        record.emiter = &emiter;
        CRand::GetSingleton()->Seed(5);
    }

    // Builds a system from the record as it stands now and places its emitter at tile (1, 1),
    // which is pixel (64, 64). Without a position the emitter has no placement and no particle
    // would be born.
    std::unique_ptr<part::CParticleSystem> Make()
    {
        auto system = std::make_unique<part::CParticleSystem>(record);
        system->GetEmiter()->SetPosition(sf::Vector2f(1.0f, 1.0f));
        return system;
    }

    part::EmiterTemplate emiter;
    part::ParticleSystemTemplate record;
    part::affector::CFooAffector foo;
};
} // namespace

// Steps systems with several pairs of interval and step length and compares the slots in use after
// each step. With the interval above the step, slots come one by one; with a step many intervals
// long, only one or two are added, so a long frame does not cause a burst.
TEST_F(CParticleSystemTest, SlotsComeIntoUseOneIntervalAtATimeAndLongStepsAddOnlyAFew)
{
    struct Case
    {
        float interval;
        float step;
        std::vector<int> used; // after each step
    };
    // In the first row the time reaches 0.05 at the second step, passes 0.04 and opens a slot. The
    // surplus 0.01 is dropped: if it were carried over, the fifth step would already show 3
    // instead of 2. In the second row a step spans ten intervals and still adds just 2.
    const Case cases[] = {
        {0.04f, 0.025f, {0, 1, 1, 2, 2, 3}},
        {0.01f, 0.1f, {2, 4, 6}},
        {0.01f, 0.025f, {1, 2, 3}},
        {0.001f, 0.025f, {2, 4}},
    };
    for (const Case& c : cases)
    {
        emiter.interval = c.interval;
        auto system = Make();
        for (size_t i = 0; i < c.used.size(); ++i)
        {
            system->Update(c.step);
            EXPECT_EQ(system->GetUsedCount(), c.used[i]) << c.interval << " step " << i;
        }
        // A slot counted as used must hold a living particle, not merely be reserved. The rows are
        // short enough that the default life of 1 does not run out.
        for (int i = 0; i < c.used.back(); ++i)
            EXPECT_GT(system->GetParticles()[i].life, 0.0f);
    }
}

TEST_F(CParticleSystemTest, ADetachedOrUnplacedEmitterGivesBirthToNothing)
{
    emiter.interval = 0.01f;
    // Built without Make, so the emitter never gets a position. The same interval and step add two
    // slots to a placed system, so the zero below comes from the missing placement.
    part::CParticleSystem system(record);
    EXPECT_EQ(system.GetEmiter()->GetPlacement(), part::emiter::CEmiter::PlacementNone);
    system.Update(0.1f);
    EXPECT_EQ(system.GetUsedCount(), 0);
    EXPECT_EQ(system.GetState(), part::IParticleSystem::StateRunning);
}

TEST_F(CParticleSystemTest, ASystemWhoseParticlesAreBornDeadFinishesAtOnce)
{
    // One step of 0.025 stays below this interval and two steps pass it, which separates the state
    // before the first birth from the state after it.
    emiter.interval = 0.04f;
    emiter.lifeMin = emiter.lifeMax = 0.0f;
    auto system = Make();
    system->Update(0.025f); // no slot yet
    // No particle in use is not the same as finished: a system that has not emitted yet must keep
    // running, or it would end before its first birth.
    EXPECT_EQ(system->GetState(), part::IParticleSystem::StateRunning);
    system->Update(0.025f);
    EXPECT_EQ(system->GetUsedCount(), 1);
    EXPECT_EQ(system->GetState(), part::IParticleSystem::StateFinished);
}

// Gives every range a single value and a separate rate, then takes one step of 0.5 s. The particle
// is born and moved within that same step, so the results are the template's values plus half a
// second of each rate.
TEST_F(CParticleSystemTest, ParticlesAreBornFromTheTemplateAndMoveByTheirOwnRates)
{
    emiter.interval = 0.01f;
    emiter.lifeMin = emiter.lifeMax = 0.8f;
    emiter.sizeMin = emiter.sizeMax = 2.0f;
    emiter.rotationMin = emiter.rotationMax = 30.0f;
    emiter.colorMin = emiter.colorMax = sf::Color(10, 20, 30);
    emiter.textureStart = emiter.textureEnd = 2;
    emiter.fadeMin = emiter.fadeMax = 0.4f;
    emiter.rotationSpeedMin = emiter.rotationSpeedMax = 10.0f;
    emiter.scaleSpeedMin = emiter.scaleSpeedMax = -1.0f;
    emiter.velocityXMin = emiter.velocityXMax = 100.0f;
    emiter.velocityYMin = emiter.velocityYMax = -50.0f;
    auto system = Make();
    system->Update(0.5f);
    const part::Particle& p = system->GetParticles()[0];
    // Born with 0.8 and fading by 0.4 per second: 0.8 - 0.4 x 0.5 = 0.6. The alpha below follows
    // this life, while the colour channels stay as born.
    EXPECT_FLOAT_EQ(p.life, 0.6f);
    EXPECT_EQ(p.color, sf::Color(10, 20, 30, 153)); // trunc(0.6 x 255)
    // Birth at tile 1 is pixel 64, and velocities are pixels per second: 100 x 0.5 adds 50, and
    // -50 x 0.5 takes away 25.
    EXPECT_FLOAT_EQ(p.x, 64.0f + 50.0f);
    EXPECT_FLOAT_EQ(p.y, 64.0f - 25.0f);
    EXPECT_FLOAT_EQ(p.rotation, 35.0f);
    EXPECT_FLOAT_EQ(p.scale, 1.5f);
    EXPECT_EQ(p.image, 2);
}

TEST_F(CParticleSystemTest, AfterItsLifetimeASystemStopsEmittingAndFinishesWithItsLastParticle)
{
    emiter.interval = 0.01f;
    emiter.fadeMin = emiter.fadeMax = 10.0f; // 0.1 s of life
    auto system = Make();
    // Two steps bring the age to 0.05, which does not yet count as past the lifetime; the third,
    // at 0.075, does.
    system->SetLifetime(0.05f);
    system->Update(0.025f);
    system->Update(0.025f);
    EXPECT_EQ(system->GetState(), part::IParticleSystem::StateRunning);
    system->Update(0.025f); // the lifetime passes; this step still emits
    EXPECT_EQ(system->GetState(), part::IParticleSystem::StateEnding);
    const int32_t used = system->GetUsedCount();
    EXPECT_EQ(used, 3);
    int steps = 0;
    // Each step takes 0.25 from a life of 1, so the youngest particle needs only a few more steps.
    // The limit of 10 keeps a system that never finishes from hanging the test, and the used count
    // must hold still because an ending system emits nothing.
    while (system->GetState() == part::IParticleSystem::StateEnding && steps < 10)
    {
        system->Update(0.025f);
        EXPECT_EQ(system->GetUsedCount(), used);
        ++steps;
    }
    EXPECT_EQ(system->GetState(), part::IParticleSystem::StateFinished);
    EXPECT_LE(steps, 5);

    // Hidden and frozen systems do not move.
    auto frozen = Make();
    frozen->SetState(part::IParticleSystem::StateFrozen);
    frozen->Update(0.1f);
    EXPECT_EQ(frozen->GetUsedCount(), 0);
    EXPECT_EQ(frozen->GetAge(), 0.0f);
}

TEST(ParticleAffectorTest, IncrementalMovesDirectlyAndFadesWithinOneLife)
{
    part::affector::CIncremental incremental;
    // Three different magnitudes make the sum readable: 1 + 10 + 100 = 111 along x, so a missing
    // or doubled term would show in the position. They all act on the position at once, with no
    // velocity built up between steps.
    incremental.mVelocity = sf::Vector2f(1.0f, 2.0f);
    incremental.mGravity = sf::Vector2f(10.0f, 20.0f);
    incremental.mForce = sf::Vector2f(100.0f, 200.0f);
    incremental.mLife = 2.0f;
    incremental.mRotation = 90.0f;
    incremental.mSize = -0.5f;
    part::Particle p;
    p.life = 1.5f;
    // A step of zero length moves nothing, which leaves the cut of the life as its only effect.
    incremental.Apply(p, 0.0f);
    EXPECT_EQ(p.life, 1.0f); // cut to 1 by the first step
    incremental.Apply(p, 0.25f);
    EXPECT_FLOAT_EQ(p.x, 111.0f * 0.25f);
    EXPECT_FLOAT_EQ(p.y, 222.0f * 0.25f);
    // Life falls by 2 per second, so 0.25 s takes 0.5 from 1. Rotation and scale follow the same
    // way: 90 x 0.25 = 22.5 and 1 - 0.5 x 0.25 = 0.875.
    EXPECT_FLOAT_EQ(p.life, 0.5f);
    EXPECT_FLOAT_EQ(p.rotation, 22.5f);
    EXPECT_FLOAT_EQ(p.scale, 0.875f);
    incremental.Apply(p, 0.25f);
    EXPECT_LE(p.life, 0.0f); // out in half a second
}

TEST(ParticleAffectorTest, RandomGrowsTheScaleByARateWithinItsRange)
{
    CRand::GetSingleton()->Seed(11);
    part::affector::CRandom random;
    random.mSizeMin = 0.1f;
    random.mSizeMax = 0.3f;
    // A life rate of zero keeps the particle from fading over the 200 steps.
    random.mLifeMin = random.mLifeMax = 0.0f;
    part::Particle p;
    p.life = 1.0f;
    float lowest = 1.0f;
    float highest = 0.0f;
    for (int i = 0; i < 200; ++i)
    {
        const float before = p.scale;
        // With a step of one second the growth in scale equals the drawn rate, and the small
        // tolerance below covers float rounding as the scale adds up.
        random.Apply(p, 1.0f);
        const float rate = p.scale - before;
        EXPECT_GE(rate, 0.1f - 1e-4f);
        EXPECT_LE(rate, 0.3f + 1e-4f);
        lowest = std::min(lowest, rate);
        highest = std::max(highest, rate);
    }
    // The extremes must come near both ends of 0.1 to 0.3, which shows that the rate is drawn anew
    // per step and over the whole range. The fixed seed makes the outcome repeatable.
    EXPECT_LT(lowest, 0.12f);
    EXPECT_GT(highest, 0.28f);
}

// The rotation of a particle is in degrees: an unrandom spray sends a
// particle turned by 90 degrees along x.
TEST(ParticleAffectorTest, SprayReplacesTheVelocityAlongTheRotationInDegrees)
{
    part::affector::CSprayAffector spray;
    spray.mRandom = false;
    spray.mXMin = spray.mXMax = 2.0f;
    spray.mYMin = spray.mYMax = 3.0f;
    part::Particle p;
    // A leftover velocity that must vanish: the affector sets the velocity and does not add to it.
    p.vx = 999.0f;
    p.rotation = 90.0f;
    spray.Apply(p, 0.01f);
    // The speed is step x range x 1000, here 0.01 x 2 x 1000 = 20. At 90 degrees it lies wholly
    // along x, and at 180 degrees wholly along negative y with the y range, giving -30.
    EXPECT_NEAR(p.vx, 0.01f * 2.0f * 1000.0f, 1e-3f);
    EXPECT_NEAR(p.vy, 0.0f, 1e-3f);
    p.rotation = 180.0f;
    spray.Apply(p, 0.01f);
    EXPECT_NEAR(p.vx, 0.0f, 1e-3f);
    EXPECT_NEAR(p.vy, -0.01f * 3.0f * 1000.0f, 1e-3f);

    // Random directions keep the speed of the ranges.
    spray.mRandom = true;
    // Equal ranges on both axes turn the possible velocities into a circle of radius 20, so the
    // length can be checked without knowing the direction.
    spray.mYMin = spray.mYMax = 2.0f;
    for (int i = 0; i < 20; ++i)
    {
        spray.Apply(p, 0.01f);
        EXPECT_NEAR(std::hypot(p.vx, p.vy), 20.0f, 1e-3f);
    }
}

// Places a particle at set distances left of a physical and checks the pull it gets in one second.
// The pull is mass over squared distance, with the square held at the field's minimum from below
// and the pull cut to nothing beyond the maximum.
TEST(ParticleAffectorTest, PointMassPullsWithinItsFieldAndNeverDividesByZero)
{
    CPhysical* physical = CPhysicalManager::GetSingleton()->Create<CPhysical>(L"");
    physical->SetPosition(sf::Vector2f(10.0f, 10.0f), true);
    part::affector::CPointMass pointMass;
    pointMass.mMass = 1.0f;
    pointMass.mFieldMinSquared = 1.0f; // field 1..4
    pointMass.mFieldMaxSquared = 16.0f;
    pointMass.AddPhysical(physical);

    struct Case
    {
        float distance; // tiles, left of the physical
        float pull;     // toward it, per second
    };
    // At 0.5 tiles the square 0.25 is raised to 1, giving a pull of 1; at 2 tiles it is 1/4.
    // Exactly 4 tiles still counts as inside with 1/16, while 4.5 gives 20.25, above 16, and so no
    // pull.
    const Case cases[] = {{0.5f, 1.0f}, {1.0f, 1.0f}, {2.0f, 0.25f}, {4.0f, 1.0f / 16.0f}, {4.5f, 0.0f}};
    for (const Case& c : cases)
    {
        part::Particle p;
        // The physical's position is in tiles and the particle's in pixels, hence the factor 64: a
        // distance of 2 puts the particle at 8 x 64 = 512.
        p.x = (10.0f - c.distance) * 64.0f;
        p.y = 10.0f * 64.0f;
        pointMass.Apply(p, 1.0f);
        EXPECT_FLOAT_EQ(p.vx, c.pull) << c.distance;
        EXPECT_EQ(p.vy, 0.0f) << c.distance;
    }

    // No minimum distance and a particle right on the physical: no pull, no NaN.
    pointMass.mFieldMinSquared = 0.0f;
    part::Particle on;
    on.x = on.y = 10.0f * 64.0f;
    pointMass.Apply(on, 1.0f);
    EXPECT_EQ(on.vx, 0.0f);
    EXPECT_EQ(on.vy, 0.0f);

    // A destroyed physical leaves the list.
    CPhysicalManager::GetSingleton()->UnregisterPhysical(physical);
    part::Particle after;
    pointMass.Apply(after, 1.0f);
    EXPECT_EQ(pointMass.GetPhysicalCount(), 0u);
    EXPECT_EQ(after.vx, 0.0f);
}

TEST_F(CParticleSystemTest, OnlyAPointMassAffectorTakesPhysicalsFromItsSystem)
{
    CPhysical* physical = CPhysicalManager::GetSingleton()->Create<CPhysical>(L"");
    part::affector::CPointMass pointMass;
    part::affector::CMerge merge(&pointMass, &foo);

    record.mAffector = &pointMass;
    // The system is a temporary that ends with this statement, yet the count on the test's own
    // affector changes: the system works on the affector the record points at, not on a copy.
    Make()->AddToPointMass(physical);
    EXPECT_EQ(pointMass.GetPhysicalCount(), 1u);
    record.mAffector = &merge;
    Make()->AddToPointMass(physical);
    // The merge contains the point mass, but the system does not look inside it, so the count
    // stays at 1.
    EXPECT_EQ(pointMass.GetPhysicalCount(), 1u);
    CPhysicalManager::GetSingleton()->UnregisterPhysical(physical);
}

// The particles of stepped systems show where they are, through the camera's
// view, in the manager's layer; systems of different blend modes between
// others all reach the window.
TEST(ParticlePixelsTest, SteppedSystemsLightPixelsAroundTheirPoints)
{
    TempFolder folder;
    ScopedWorkingDir cwd(folder.Path());
    GameWindow window(256, 192);
    // Zoom 1 with the view centred on the 256 x 192 window makes world pixels and window pixels
    // the same, so tile (1, 1) appears at (64, 64).
    CCamera::GetSingleton()->SetZoom(1.0f);
    CCamera::GetSingleton()->SetViewCenter(sf::Vector2f(128.0f, 96.0f));
    ASSERT_TRUE(ParticleTest::LoadRenderer(folder, 2));
    const std::string emiter = "<speed value=\"0.01\"/><life min=\"1\" max=\"1\"/><textures start=\"0\" "
                               "end=\"2\"/><size min=\"1\" max=\"1\"/>";
    folder.Write("particles.xml",
                 "<root type=\"particles\"><emiter name=\"r\">" + emiter +
                     "<color r=\"255\" g=\"0\" b=\"0\"/></emiter><emiter name=\"g\">" + emiter +
                     "<color r=\"0\" g=\"255\" b=\"0\"/></emiter>"
                     "<particlesystem name=\"red\" affector=\"foo\" emiter=\"r\" count=\"8\"/>"
                     "<particlesystem name=\"green\" affector=\"foo\" emiter=\"g\" count=\"8\" "
                     "blendmode=\"add\"/></root>");
    part::CParticleManager* manager = part::CParticleManager::GetSingleton();
    ASSERT_TRUE(manager->LoadTemplates("particles.xml"));
    // Templates are found by the hash of their name, so the strings here must match the names in
    // the XML exactly.
    ASSERT_TRUE(manager->CreateSystemAt(sf::Vector2f(1.0f, 1.0f), SuperFastHash64("red"), 0.0f));
    ASSERT_TRUE(manager->CreateSystemAt(sf::Vector2f(2.0f, 1.0f), SuperFastHash64("green"), 0.0f));
    ASSERT_TRUE(manager->CreateSystemAt(sf::Vector2f(3.0f, 1.0f), SuperFastHash64("red"), 0.0f));

    window.Clear();
    CDrawableManager::GetSingleton()->DrawAll(&window.Window());
    EXPECT_EQ(TestImages::PaintedBounds(window.Capture()), sf::IntRect()); // nothing born yet

    // The frozen world does not step particles; normal play does.
    CGame* game = CGame::GetSingleton();
    game->SetFrameTimeSource([] { return 0.03f; });
    game->mFrozen = true;
    // Clearing the accumulator before an update lets it start with no time left over, so the
    // frames run alike.
    game->mAccumulator = 0.0f;
    game->Update();
    EXPECT_EQ(manager->GetSystems().back()->GetUsedCount(), 0);
    game->mFrozen = false;
    for (int i = 0; i < 3; ++i)
    {
        game->mAccumulator = 0.0f;
        game->Update();
    }
    EXPECT_GT(manager->GetSystems().back()->GetUsedCount(), 0);

    // Set again after the game updates, so the pixel positions below do not depend on what the
    // updates did to the camera.
    CCamera::GetSingleton()->SetViewCenter(sf::Vector2f(128.0f, 96.0f));
    window.Clear();
    CDrawableManager::GetSingleton()->DrawAll(&window.Window());
    const sf::Image image = window.Capture();
    // The sprites are 16 pixels wide and centred at x = 64, 128 and 192, so paint runs from 56 to
    // 200, a width of 144. The point at x = 96 lies in the gap between two of them.
    EXPECT_EQ(TestImages::PaintedBounds(image), sf::IntRect(56, 56, 144, 16));
    EXPECT_EQ(image.getPixel(64, 64), sf::Color::Red);
    EXPECT_EQ(image.getPixel(128, 64), sf::Color::Green);
    EXPECT_EQ(image.getPixel(192, 64), sf::Color::Red);
    EXPECT_EQ(image.getPixel(96, 64), sf::Color::Black);
}
