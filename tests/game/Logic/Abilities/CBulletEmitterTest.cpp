/*
 * Loads bullet emitters from small XML bodies, fires them into a live world and reads the
 * resulting bullets back from the registry. An emitter is reached in three ways: directly through
 * Fire or FireFrom, through a bullet ability that is cast, and through an effect of type "bullet".
 * Later tests also step the world until a bullet hits, or render it and examine the pixels. The
 * registry is shared by all shots within a test, so it is cleared with KillAll wherever a later
 * check must see only its own bullets.
 */
#include "Logic/Abilities/CBulletEmitter.h"

#include "Logic/Abilities/CAbility.h"
#include "Logic/CBulletTemplate.h"
#include "Logic/Effects/CExecutionContext.h"
#include "Rendering/CDisplayable.h"
#include "Utils/MathsFunc.h"
#include "game/Logic/Abilities/AbilityTestSupport.h"
#include "game/Logic/Abilities/WorldTestSupport.h"
#include "support/BoltPicture.h"
#include "support/RecordedDiagnostics.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace
{
// This is a plain char pointer, so a test that appends a literal wraps one side in std::string;
// two pointers cannot be added.
constexpr const char* kArrow = "<bullet value=\"data/physicals/bullets/arrow.xml\"/>";

class CBulletEmitterTest : public LoadedWorldTest
{
protected:
    // An emitter loaded from an "emitter" element of that body.
    std::unique_ptr<CBulletEmitter> Emitter(const std::string& body)
    {
        // The growing number gives each emitter of a test its own file. The document is a local
        // that ends with this call, while the emitter goes on living in the test.
        XmlDocument document(
            folder.Write("emitter" + std::to_string(++written) + ".xml", "<emitter>" + body + "</emitter>"),
            "emitter");
        auto emitter = std::make_unique<CBulletEmitter>();
        emitter->Load(document, document.GetRoot());
        return emitter;
    }

    // The rotations of the living bullets, in the order they were fired.
    static std::vector<int> Angles()
    {
        std::vector<int> angles;
        for (CBullet* bullet : Bullets())
            angles.push_back(bullet->mRotation);
        return angles;
    }

    // Incremented before use, so the first file is emitter1.xml. Google Test builds a new fixture
    // object for each test, which starts the count again.
    int written = 0;
};

// One row of the volley table. The body is appended to kArrow, the facing is in degrees, and the
// angles are the expected rotations in firing order, wrapped into 0 to 359.
struct VolleyCase
{
    const char* name;
    std::string body;
    int facing;
    std::vector<int> angles;
};
} // namespace

// Each volley fired from the middle of the map, its bullets read back from
// the registry: their rotations, and velocities along them.
TEST_F(CBulletEmitterTest, VolleysSpreadByTheirPattern)
{
    // An even spread starts half the width before the facing and steps by width / (count - 1), in
    // whole degrees. Count 3, width 30, facing 10 gives -5, 10 and 25, with -5 stored as 355.
    // Width 31 halves to 15 and gives the same steps as 30. A width of -20 runs the other way: 10,
    // 0, 350. A single bullet has no gap to divide by and keeps the facing, and a count of 2.9
    // becomes 2.
    const VolleyCase cases[] = {
        {"count 3, width 30", "<count value=\"3\"/><width value=\"30\"/>", 10, {355, 10, 25}},
        {"count 4, width 30", "<count value=\"4\"/><width value=\"30\"/>", 100, {85, 95, 105, 115}},
        {"count 3, width 31", "<count value=\"3\"/><width value=\"31\"/>", 100, {85, 100, 115}},
        {"the defaults", "", 40, {40}},
        {"single ignores count and width",
         "<spread-type value=\"single\"/><count value=\"5\"/><width value=\"40\"/>",
         300,
         {300}},
        {"shotgun, width 0",
         "<spread-type value=\"shotgun\"/><count value=\"4\"/><width value=\"0\"/>",
         70,
         {70, 70, 70, 70}},
        {"equal, count 1",
         "<spread-type value=\"equal\"/><count value=\"1\"/><width value=\"30\"/>",
         20,
         {20}},
        {"count 0", "<count value=\"0\"/><width value=\"30\"/>", 20, {}},
        {"negative count", "<spread-type value=\"shotgun\"/><count value=\"-3\"/>", 20, {}},
        {"random, negative width", "<spread-type value=\"random\"/><width calc=\"0-10\"/>", 200, {200}},
        {"equal, negative width", "<count value=\"3\"/><width value=\"-20\"/>", 0, {10, 0, 350}},
        {"count from calc, truncated", "<count calc=\"2.9\"/><width value=\"10\"/>", 0, {355, 5}},
    };
    for (const VolleyCase& volley : cases)
    {
        SCOPED_TRACE(volley.name);
        std::unique_ptr<CBulletEmitter> emitter = Emitter(kArrow + volley.body);
        emitter->FireFrom({8.0f, 8.0f}, volley.facing, 0.0f, {}, {});
        EXPECT_EQ(Angles(), volley.angles);
        for (CBullet* bullet : Bullets())
        {
            // No row sets a speed, so the default of 1 applies and the velocity equals the bare
            // direction.
            const sf::Vector2f expected = AngleToDirection(static_cast<float>(bullet->mRotation));
            EXPECT_NEAR(bullet->mVelocity.x, expected.x, 1e-5f);
            EXPECT_NEAR(bullet->mVelocity.y, expected.y, 1e-5f);
        }
        // Without this the next row would also read the bullets of this one.
        CPhysicalManager::GetSingleton()->KillAll(true);
    }
}

// Random spreads stay within the width around the facing, and use it.
TEST_F(CBulletEmitterTest, ShotgunAndRandomBulletsStayWithinTheWidth)
{
    std::unique_ptr<CBulletEmitter> shotgun = Emitter(
        kArrow + std::string("<spread-type value=\"shotgun\"/><count value=\"60\"/><width value=\"20\"/>"));
    shotgun->FireFrom({8.0f, 8.0f}, 5, 0.0f, {}, {});
    const std::vector<int> angles = Angles();
    ASSERT_EQ(angles.size(), 60u);
    std::vector<int> offsets;
    // Rotations wrap at 360, so they are turned back into signed offsets from the facing. For 355
    // this is (355 - 5 + 540) % 360 - 180 = 170 - 180 = -10. The added 540 keeps the left side of
    // the remainder positive for every rotation from 0 up.
    for (int angle : angles)
    {
        // -10 to 9 around 5, across 0.
        const int offset = (angle - 5 + 540) % 360 - 180;
        EXPECT_GE(offset, -10) << angle;
        EXPECT_LE(offset, 9) << angle;
        offsets.push_back(offset);
    }
    // Staying in bounds is not enough, since sixty bullets all flying at the facing would pass the
    // loop. Some must land in the outer half on either side.
    EXPECT_LT(*std::min_element(offsets.begin(), offsets.end()), -5);
    EXPECT_GT(*std::max_element(offsets.begin(), offsets.end()), 4);

    CPhysicalManager::GetSingleton()->KillAll(true);
    // No spread type or count is given. The default type with one bullet picks a random angle
    // within the width, whereas with several it spreads them evenly as in the volley table. The
    // thirty single shots gather in the registry and are read together.
    std::unique_ptr<CBulletEmitter> random = Emitter(kArrow + std::string("<width value=\"40\"/>"));
    for (int i = 0; i < 30; ++i)
        random->FireFrom({8.0f, 8.0f}, 180, 0.0f, {}, {});
    for (int angle : Angles())
    {
        EXPECT_GE(angle, 160);
        EXPECT_LT(angle, 200);
    }
}

// A count from a calc expression could ask for millions of bullets in one
// step: a volley holds at most 256, with a warning.
TEST_F(CBulletEmitterTest, AHugeCountIsClamped)
{
    // Recording has to cover the shot as well as the loading, because the warning comes from
    // FireFrom, where the count is evaluated.
    RecordedDiagnostics diagnostics;
    std::unique_ptr<CBulletEmitter> emitter =
        Emitter(kArrow + std::string("<count calc=\"1000000\"/><width value=\"90\"/>"));
    emitter->FireFrom({8.0f, 8.0f}, 0, 0.0f, {}, {});
    EXPECT_EQ(Bullets().size(), static_cast<size_t>(CBulletEmitter::kMaxCount));
    // The message carries the number asked for, not the clamped one.
    EXPECT_TRUE(diagnostics.Contains("warning: CBulletEmitter::FireFrom: a volley of 1000000 bullets"));
}

// A shooter of radius 0.5 facing up, extra offset 0.25: the bullet appears
// 0.75 tiles above it.
TEST_F(CBulletEmitterTest, BulletsAppearBeyondTheShootersRadius)
{
    CActor* shooter = MakeActor({6.0f, 6.0f}, PHYSICAL_PLAYER, 0.5f, 0);
    std::unique_ptr<CBulletEmitter> emitter = Emitter(kArrow + std::string("<extra-offset value=\"0.25\"/>"));
    // Fire takes the position, facing and radius from the shooter. Up is towards smaller y, so the
    // bullet starts at 6 - 0.5 - 0.25 = 5.25.
    emitter->Fire(shooter, {}, {});
    ASSERT_EQ(Bullets().size(), 1u);
    EXPECT_NEAR(Bullets()[0]->mPosition.x, 6.0f, 1e-5f);
    EXPECT_NEAR(Bullets()[0]->mPosition.y, 5.25f, 1e-5f);
    // A new bullet has covered no ground yet, so its previous position must be the starting point
    // and not some default.
    EXPECT_EQ(Bullets()[0]->mPrevPosition, Bullets()[0]->mPosition);

    CPhysicalManager::GetSingleton()->KillAll(true);
    // A new shooter is made after the clearing instead of using the old pointer. Facing 270 points
    // to the right, so the 0.75 tiles are added to x this time.
    shooter = MakeActor({6.0f, 6.0f}, PHYSICAL_PLAYER, 0.5f, 270);
    emitter->Fire(shooter, {}, {});
    ASSERT_EQ(Bullets().size(), 1u);
    EXPECT_NEAR(Bullets()[0]->mPosition.x, 6.75f, 1e-5f);
    EXPECT_NEAR(Bullets()[0]->mPosition.y, 6.0f, 1e-5f);
}

// Speed 4 with fuzziness 0.5: every speed lies between 3 and 5, and they
// spread over that range.
TEST_F(CBulletEmitterTest, FuzzinessVariesTheSpeedWithinItsBounds)
{
    std::unique_ptr<CBulletEmitter> emitter =
        Emitter(kArrow + std::string("<speed value=\"4\"/><speed-fuzziness value=\"0.5\"/>"));
    // Fixed seeds make the draws repeatable, and several of them keep the result from resting on
    // one lucky sequence.
    for (uint32_t seed : {1u, 2u, 99u})
    {
        CRand::GetSingleton()->Seed(seed);
        // Both start outside the possible range on the far side, so the first draw replaces them.
        float low = 10.0f;
        float high = 0.0f;
        for (int i = 0; i < 500; ++i)
        {
            // The fuzziness is the width of the whole range as a share of the speed: 0.5 * 4 = 2,
            // which is 1 to either side of 4, not 2.
            const float speed = emitter->BulletSpeed({});
            EXPECT_GE(speed, 3.0f);
            EXPECT_LE(speed, 5.0f);
            low = std::min(low, speed);
            high = std::max(high, speed);
        }
        // The draws must reach into the outermost tenth of the range at both ends; a constant
        // speed of 4 would pass the bounds above but not this.
        EXPECT_LT(low, 3.2f);
        EXPECT_GT(high, 4.8f);
    }
    std::unique_ptr<CBulletEmitter> steady = Emitter(kArrow + std::string("<speed value=\"4\"/>"));
    // Without fuzziness the speed is exact, hence the comparison without a tolerance.
    EXPECT_EQ(steady->BulletSpeed({}), 4.0f);
}

// Every value the emitter holds reaches its bullet, evaluated in the
// context; the flight effect runs on each bullet as it leaves.
TEST_F(CBulletEmitterTest, TheBulletIsHandedTheEmittersValues)
{
    std::unique_ptr<CBulletEmitter> emitter = Emitter(
        kArrow +
        std::string("<speed value=\"2\"/><ttl value=\"3\"/><range value=\"7\"/>"
                    "<acceleration value=\"1.5\"/><explode-on-fade value=\"1\"/>"
                    "<bullet-angular-speed value=\"90\"/><filter value=\"player,wall\"/>"
                    "<effect type=\"console\"><text>test-record hit</text></effect>"
                    "<explosion type=\"console\"><text>test-record boom</text></explosion>"
                    "<flight-effect type=\"console\"><text>test-record flying $THIS</text></flight-effect>"
                    "<target-chooser><filter value=\"monster\"/><range value=\"4\"/></target-chooser>"
                    "<time-for-tracking value=\"2\"/><turning-speed value=\"45\"/>"));
    CActor* caster = MakeActor({2.0f, 2.0f}, PHYSICAL_PLAYER);
    RefCntPtr<CExecutionContext> context = CExecutionContext::CreateAtLevel(caster, caster, nullptr, 1);
    // The cast gives the null pointer the ability type. Only the identity of the source is
    // compared below, so no real ability is needed.
    RefCntPtr<CEffectSource> source = CEffectSource::Init(eskAbility, static_cast<CAbility*>(nullptr));
    emitter->FireFrom({8.0f, 8.0f}, 90, 0.0f, context, source);
    ASSERT_EQ(Bullets().size(), 1u);
    CBullet* bullet = Bullets()[0];
    // The bullet refers to the emitter's own effect, explosion and target chooser by address. The
    // emitter therefore has to stay alive as long as its bullets may use them.
    EXPECT_EQ(bullet->mHitEffect, emitter->mEffect.get());
    EXPECT_EQ(bullet->mExplosionEffect, emitter->mExplosion.get());
    EXPECT_EQ(bullet->mLifetime, 3.0f);
    EXPECT_EQ(bullet->mRange, 7.0f);
    EXPECT_EQ(bullet->mAcceleration, 1.5f);
    EXPECT_TRUE(bullet->mExplodeOnFade);
    EXPECT_EQ(bullet->mSpin, 90);
    // The comma-separated names of the filter are combined into one bit mask.
    EXPECT_EQ(bullet->mHitFilter, static_cast<uint32_t>(PHYSICAL_PLAYER | PHYSICAL_WALL));
    EXPECT_EQ(bullet->mTargetChooser, emitter->mTargetChooser.get());
    EXPECT_EQ(bullet->mTrackingTime, 2.0f);
    EXPECT_EQ(bullet->mTurningSpeed, 45.0f);
    EXPECT_EQ(bullet->mParentContext.Get(), context.Get());
    EXPECT_EQ(bullet->mCauseSource.Get(), source.Get());
    EXPECT_EQ(bullet->mRotation, 90);
    // Facing 90 points to the left, so speed 2 gives the velocity (-2, 0).
    EXPECT_NEAR(bullet->mVelocity.x, -2.0f, 1e-5f);
    EXPECT_NEAR(bullet->mVelocity.y, 0.0f, 1e-5f);
    EXPECT_EQ(bullet->mTemplate, emitter->mBullet);
    // The world has not been stepped, so the flight effect must have run inside FireFrom itself,
    // once for the one bullet.
    EXPECT_EQ(Recorded(L"flying").size(), 1u);
}

// Absent elements keep their defaults; tracking and turning exist only with
// a chooser.
TEST_F(CBulletEmitterTest, LoadingKeepsTheDefaults)
{
    std::unique_ptr<CBulletEmitter> plain = Emitter("");
    EXPECT_EQ(plain->mBullet, nullptr);
    EXPECT_EQ(plain->mEffect, nullptr);
    EXPECT_EQ(plain->mTtl.Evaluate({}), 10000.0f);
    EXPECT_EQ(plain->mRange.Evaluate({}), 10000.0f);
    EXPECT_EQ(plain->mSpeed.Evaluate({}), 1.0f);
    EXPECT_EQ(plain->mAcceleration.Evaluate({}), 0.0f);
    EXPECT_EQ(plain->mCount.Evaluate({}), 1.0f);
    EXPECT_EQ(plain->mWidth.Evaluate({}), 1.0f);
    EXPECT_EQ(plain->mSpeedFuzziness.Evaluate({}), 0.0f);
    EXPECT_EQ(plain->mSpreadType, stDefault);
    // The mask is checked both as a number and by its names. If the value of a flag changed, the
    // combined names would still agree with each other, but the number would not.
    EXPECT_EQ(plain->mFilter, 2404u);
    EXPECT_EQ(plain->mFilter, static_cast<uint32_t>(PHYSICAL_MONSTER | PHYSICAL_LAIR | PHYSICAL_WALL |
                                                    PHYSICAL_DOOR | PHYSICAL_OBSTACLE));
    EXPECT_EQ(plain->mExtraOffset, 0.0f);
    EXPECT_EQ(plain->mAngularSpeed, 0);
    EXPECT_EQ(plain->mExplodeOnFade, 0);
    EXPECT_EQ(plain->mTargetChooser, nullptr);
    EXPECT_EQ(plain->mTimeForTracking.Evaluate({}), 0.0f);
    EXPECT_EQ(plain->mTurningSpeed.Evaluate({}), 0.0f);

    // Tracking values without a chooser are not read.
    std::unique_ptr<CBulletEmitter> straight = Emitter("<time-for-tracking value=\"5\"/>");
    EXPECT_EQ(straight->mTimeForTracking.Evaluate({}), 0.0f);

    // The empty element is enough to create a chooser, and its presence alone raises the tracking
    // time from 0 to 1 and the turning speed from 0 to 100.
    std::unique_ptr<CBulletEmitter> homing = Emitter("<target-chooser/>");
    ASSERT_NE(homing->mTargetChooser, nullptr);
    EXPECT_EQ(homing->mTimeForTracking.Evaluate({}), 1.0f);
    EXPECT_EQ(homing->mTurningSpeed.Evaluate({}), 100.0f);

    const std::pair<const char*, ESpreadType> types[] = {
        {"single", stSingle}, {"equal", stEqual}, {"shotgun", stShotgun}, {"random", stRandom}};
    for (const auto& [name, type] : types)
        EXPECT_EQ(Emitter("<spread-type value=\"" + std::string(name) + "\"/>")->mSpreadType, type) << name;
}

// Broken emitters stay silent: an unknown spread type is reported and left
// at the default; a missing template or one that makes no bullets fires
// nothing.
TEST_F(CBulletEmitterTest, BrokenEmittersFireNothing)
{
    RecordedDiagnostics diagnostics;
    // An unknown spread type does not stop the loading; the emitter is still built and keeps
    // stDefault.
    std::unique_ptr<CBulletEmitter> fan = Emitter(kArrow + std::string("<spread-type value=\"fan\"/>"));
    EXPECT_EQ(fan->mSpreadType, stDefault);
    EXPECT_TRUE(diagnostics.Contains("Unable to parse bullet emitter spread type: fan\n"));

    std::unique_ptr<CBulletEmitter> missing = Emitter("<bullet value=\"data/physicals/bullets/none.xml\"/>");
    EXPECT_EQ(missing->mBullet, nullptr);
    // Firing with a null template must simply return. Nothing is cleared before the registry
    // checks at the end, so they cover this shot too.
    missing->FireFrom({8.0f, 8.0f}, 0, 0.0f, {}, {});

    diagnostics.Take();
    std::unique_ptr<CBulletEmitter> walkers =
        Emitter("<bullet value=\"data/physicals/monsters/walker.xml\"/><count value=\"3\"/>");
    // The walker file exists but describes a monster, so loading reports it and leaves the
    // template null, just as for a file that is not there.
    EXPECT_EQ(walkers->mBullet, nullptr);
    EXPECT_TRUE(
        diagnostics.Contains("warning: CBulletEmitter::Load: data/physicals/monsters/walker.xml is not "
                             "a bullet template"));
    walkers->FireFrom({8.0f, 8.0f}, 0, 0.0f, {}, {});
    EXPECT_TRUE(Bullets().empty());
    // Looking for bullets alone would not notice three walkers placed in the world by mistake.
    EXPECT_TRUE(Living<CActor>().empty());
}

// A bullet ability's emitter reads the ability's root: its range is the
// ability's (10000 without one), and casting fires the volley carrying the
// ability's effect.
TEST_F(CBulletEmitterTest, ABulletAbilityFiresItsRootsVolley)
{
    CAbility* volley = AbilityTest::Write("volley", "bullet",
                                          std::string(kArrow) +
                                              "<range value=\"6\"/><speed value=\"8\"/><count value=\"3\"/>"
                                              "<width value=\"30\"/><spread-type value=\"equal\"/>" +
                                              AbilityTest::Recording("hit"));
    ASSERT_NE(volley, nullptr);
    ASSERT_NE(volley->mBulletEmitter, nullptr);
    // One range element feeds both the emitter and the ability, since the emitter is loaded from
    // the same root.
    EXPECT_EQ(volley->mBulletEmitter->mRange.Evaluate({}), 6.0f);
    EXPECT_EQ(volley->mRange.Evaluate({}), 6.0f);
    EXPECT_EQ(volley->mBulletEmitter->mSpreadType, stEqual);

    CAbility* far = AbilityTest::Write("far", "bullet", kArrow);
    ASSERT_NE(far, nullptr);
    EXPECT_EQ(far->mBulletEmitter->mRange.Evaluate({}), 10000.0f);

    CActor* caster = MakeActor({8.0f, 8.0f}, PHYSICAL_PLAYER, 0.5f, 180);
    CAbility::Perform(caster, volley, CExecutionContext::CreateAtLevel(caster, caster, nullptr, 1), {});
    const std::vector<CBullet*> bullets = Bullets();
    ASSERT_EQ(bullets.size(), 3u);
    // The caster faces 180 and the step is 30 / 2 = 15, giving 165, 180 and 195.
    EXPECT_EQ(Angles(), (std::vector<int>{165, 180, 195}));
    for (CBullet* bullet : bullets)
    {
        // The effects are compared by their first cell and not by address, so separate handles to
        // the same effect are accepted.
        EXPECT_EQ(bullet->mHitEffect->mFirstCell, volley->mEffect->mFirstCell);
        EXPECT_EQ(bullet->mRange, 6.0f);
        EXPECT_NEAR(VectorLength(bullet->mVelocity), 8.0f, 1e-4f);
        ASSERT_TRUE(bullet->mCauseSource);
        // Perform was handed an empty last argument, yet each bullet's source names the ability
        // that fired it.
        EXPECT_EQ(bullet->mCauseSource->mPrimary.kind, eskAbility);
        EXPECT_EQ(bullet->mCauseSource->mPrimary.ability, volley);
    }
}

// "bullet" effects fire from the actor they run on, along its facing and
// beyond its radius, and from a point along the rotation of the physical
// behind the source (0 without one).
TEST_F(CBulletEmitterTest, BulletEffectsFireOnTargetsAndAtPoints)
{
    const CEffectHandle* effect =
        LoadEffect("<effect type=\"bullet\"><emitter>" + std::string(kArrow) +
                   "<count value=\"2\"/><width value=\"20\"/><speed value=\"3\"/></emitter></effect>");
    CActor* target = MakeActor({4.0f, 4.0f}, PHYSICAL_MONSTER, 0.5f, 90);
    effect->ApplyToPhysical(target);
    std::vector<CBullet*> bullets = Bullets();
    ASSERT_EQ(bullets.size(), 2u);
    // Two bullets take the two ends of the width: 90 - 10 and 90 + 10.
    EXPECT_EQ(Angles(), (std::vector<int>{80, 100}));
    for (CBullet* bullet : bullets)
    {
        // No extra offset is set, so the distance from the target's centre is exactly its radius
        // of 0.5.
        EXPECT_NEAR(VectorLength(bullet->mPosition - target->mPosition), 0.5f, 1e-5f);
        EXPECT_NEAR(VectorLength(bullet->mVelocity), 3.0f, 1e-5f);
    }

    CPhysicalManager::GetSingleton()->KillAll(true);
    effect->ApplyAtPoint({10.0f, 10.0f});
    bullets = Bullets();
    ASSERT_EQ(bullets.size(), 2u);
    // With no physical behind the source the facing is 0, and -10 wraps to 350. The bullets start
    // on the point itself, as there is no radius to clear.
    EXPECT_EQ(Angles(), (std::vector<int>{350, 10}));
    for (CBullet* bullet : bullets)
        EXPECT_EQ(bullet->mPosition, sf::Vector2f(10.0f, 10.0f));
}

// Fired at a monster ahead, the bullet flies in the running world, hits it
// and runs its effect on it.
TEST_F(CBulletEmitterTest, AFiredBulletFliesAndHits)
{
    MakeActor({8.0f, 4.0f}, PHYSICAL_MONSTER, 0.5f, 0, L"target");
    std::unique_ptr<CBulletEmitter> emitter =
        Emitter(kArrow + std::string("<speed value=\"8\"/>"
                                     "<effect type=\"console\"><text>test-record hit $THIS</text></effect>"));
    emitter->FireFrom({8.0f, 10.0f}, 0, 0.0f, {}, {});
    ASSERT_EQ(Bullets().size(), 1u);
    // The limit on the steps turns a miss into a failed check below instead of an endless loop.
    for (int i = 0; i < 100 && Recorded(L"hit").empty(); ++i)
        Step();
    ASSERT_EQ(Recorded(L"hit").size(), 1u);
    // $THIS was replaced by the name of the actor that was hit, which is the last word recorded.
    EXPECT_EQ(Recorded(L"hit")[0].back(), L"target");
    // The bullet is used up by the hit.
    EXPECT_TRUE(Bullets().empty());
}

// With a chooser the bullet turns towards the monster it picks and hits
// it, although fired past it.
TEST_F(CBulletEmitterTest, AHomingBulletTurnsToItsTarget)
{
    // From the firing point at (8, 10) the prey is 3 tiles to the right and 5 up, about 31 degrees
    // off the shot and 5.8 tiles away. That is inside the chooser's range of 8, but far wider of a
    // straight path than the prey's radius of 0.4, so only turning can produce the hit.
    MakeActor({11.0f, 5.0f}, PHYSICAL_MONSTER, 0.4f, 0, L"prey");
    std::unique_ptr<CBulletEmitter> emitter = Emitter(
        kArrow +
        std::string("<speed value=\"4\"/>"
                    "<effect type=\"console\"><text>test-record hit $THIS</text></effect>"
                    "<target-chooser><filter value=\"monster\"/><range value=\"8\"/><angle value=\"90\"/>"
                    "</target-chooser><time-for-tracking value=\"5\"/><turning-speed value=\"180\"/>"));
    emitter->FireFrom({8.0f, 10.0f}, 0, 0.0f, {}, {});
    for (int i = 0; i < 200 && Recorded(L"hit").empty(); ++i)
        Step();
    ASSERT_EQ(Recorded(L"hit").size(), 1u);
    EXPECT_EQ(Recorded(L"hit")[0].back(), L"prey");
}

// A player's three-arrow fan on the fixture game's walled map, as the game
// shows it: the arrows are in the registry and each one paints its place
// in the window.
TEST_F(CBulletEmitterTest, AVolleyOnALoadedMapIsDrawn)
{
    GameWindow window(640, 640);
    ShowWalledMap();
    // Below the row of walls, left of the potion, above the crate.
    CActor* caster = MakeActor({6.0f, 7.0f}, PHYSICAL_PLAYER, 0.5f, 180);
    CAbility* fan =
        AbilityTest::Write("fan", "bullet",
                           std::string(kArrow) + "<speed value=\"8\"/><count value=\"3\"/>"
                                                 "<width value=\"60\"/><spread-type value=\"equal\"/>");
    ASSERT_NE(fan, nullptr);
    // Taken once the caster is in place, so that the caster's own picture does not count as a
    // change.
    const sf::Image before = Frame(window);

    CAbility::Perform(caster, fan, CExecutionContext::CreateAtLevel(caster, caster, nullptr, 1), {});
    // The arrows need some flight to draw apart before each one's place is examined.
    Step(4);
    const std::vector<CBullet*> arrows = Bullets();
    ASSERT_EQ(arrows.size(), 3u);
    const sf::Image after = Frame(window);
    for (CBullet* arrow : arrows)
    {
        ASSERT_NE(arrow->mDisplayable, nullptr);
        // Positions are in tiles and a tile is 64 pixels here, so (6, 7) lies at pixel (384, 448).
        // Each arrow must change pixels around its own place, which a single drawn arrow could not
        // do for three.
        EXPECT_GT(ChangedPixels(before, after, arrow->mPosition * 64.0f, 24), 0)
            << arrow->mPosition.x << ", " << arrow->mPosition.y;
    }
}

// A bolt is drawn pointing where it flies, whichever way that is: its
// picture faces up at rotation 0, as every physical's does.
TEST_F(CBulletEmitterTest, ABoltIsDrawnPointingWhereItFlies)
{
    GameWindow window(128, 128);
    CCamera* camera = CCamera::GetSingleton();
    camera->SetZoom(1.0f);
    std::unique_ptr<CBulletEmitter> emitter = Emitter(kArrow);
    // Rotations grow anticlockwise on the screen: 0 is up, 90 left, 180 down and 270 right. North
    // and south would look right even if the drawing turned the wrong way round; east and the
    // diagonals would not.
    const struct
    {
        const char* name;
        int facing;
    } cases[] = {{"east", 270}, {"north", 0}, {"north-west", 45}, {"south-east", 225}, {"south", 180}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        emitter->FireFrom({8.0f, 8.0f}, c.facing, 0.0f, {}, {});
        const std::vector<CBullet*> bolts = Bullets();
        ASSERT_EQ(bolts.size(), 1u);
        CBullet* bolt = bolts[0];
        ASSERT_NE(bolt->mDisplayable, nullptr);
        // Centring the view on the bolt puts it at pixel (64, 64), the middle of the square that
        // is examined below, wherever the shot started in the world.
        camera->SetViewCenter(bolt->mPosition * 64.0f);
        const sf::Image drawn = window.Render(*bolt->mDisplayable);
        const sf::Vector2f heading = BoltPicture::Heading(drawn, sf::IntRect(32, 32, 64, 64));
        // The heading is measured from drawn pixels, so it is allowed to differ a little from the
        // exact velocity.
        EXPECT_LT(BoltPicture::AngleBetween(heading, bolt->mVelocity), 10.0f)
            << "drawn pointing " << heading.x << ", " << heading.y;
        // Each facing expects to find exactly one bolt, so this one has to go before the next is
        // fired.
        CPhysicalManager::GetSingleton()->KillAll(true);
    }
}
