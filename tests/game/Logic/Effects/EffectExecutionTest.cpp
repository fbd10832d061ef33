/*
 * Runs effects loaded from XML text and checks what they do to actors and to a recording world.
 * ApplyToPhysical executes an effect once, ApplyToActor attaches it until it is removed, and
 * ApplyAtPoint runs it at a position. Whatever lasts sits in the actor's mAppliedEffects, which
 * Step advances by kStep at 40 steps to the second. Results are read from the world's lists, the
 * recorded console calls, the actor's fields and the diagnostics. The lists keep growing, so tests
 * clear them between parts.
 */
#include "Logic/CActor.h"
#include "Logic/CBullet.h"
#include "Logic/Effects/CAppliedEffect.h"
#include "Logic/Effects/CEffectSource.h"
#include "Logic/Effects/CExecutionContext.h"
#include "Logic/Effects/CFocusObject.h"
#include "Logic/Stats/EAspect.h"
#include "Logic/Stats/EDamageType.h"
#include "Utils/Random.h"
#include "support/RecordedDiagnostics.h"

#include "EffectTestSupport.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace
{
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
// Passed as a duration for effects that should not run out: taking a finite step from infinity
// leaves infinity.
constexpr float kForever = std::numeric_limits<float>::infinity();

// Gives the inner effect a limited time. std::to_string writes six decimals, so 1 second becomes
// 1.000000 in the XML.
std::string Timed(float seconds, const std::string& inner)
{
    return "<effect type=\"timed\"><time value=\"" + std::to_string(seconds) + "\"/>" + inner + "</effect>";
}

// The 10 is the whole amount when the damage is dealt once, and a rate per second when the damage
// lasts.
const std::string kDamage10 =
    "<effect type=\"damage\"><amount value=\"10\"/><damage-type value=\"fire\"/></effect>";
// $THIS becomes the name of the target, so the recorded word tells on whom the effect ran.
const std::string kRecord = "<effect type=\"console\"><text>test-record $THIS</text></effect>";

// The amount is a factor and not an addend: 1.5 turns a speed of 2 into 3.
std::string Modify(const char* aspect, float amount)
{
    return std::string("<effect type=\"modify\"><aspect value=\"") + aspect + "\"/><amount value=\"" +
           std::to_string(amount) + "\"/></effect>";
}

std::string Stun(float seconds)
{
    return Timed(seconds, "<effect type=\"stun\"/>");
}
} // namespace

// Uses one handle in both ways. ApplyToPhysical deals the full 10 at once and attaches nothing;
// ApplyToActor deals nothing at first and attaches an entry that acts in each step.
TEST_F(EffectExecutionTest, OneShotDamageHappensOnceAndLastingDamageActsPerSecondUntilRemoved)
{
    const CEffectHandle& damage = Load(kDamage10);
    CActor* monster = MakeActor();
    RefCntPtr<CEffectSource> source = CEffectSource::Init(eskActor, static_cast<CPhysical*>(monster));

    damage.ApplyToPhysical(monster, source);
    ASSERT_EQ(world.damage.size(), 1u);
    EXPECT_FLOAT_EQ(world.damage[0].amount, 10.0f);
    EXPECT_EQ(world.damage[0].type, dtFire);
    EXPECT_EQ(world.damage[0].source, source.Get());
    EXPECT_EQ(Attached(monster), 0u);

    world.damage.clear();
    damage.ApplyToActor(monster, source);
    EXPECT_TRUE(world.damage.empty()) << "a lasting damage waits for the container";
    ASSERT_EQ(Attached(monster), 1u);
    // 400 steps are 10 seconds, so 10 per second comes to 100, in 400 portions of about 0.25. The
    // comparison leaves room for rounding in the sum.
    Step(monster, 400);
    ASSERT_EQ(world.damage.size(), 400u);
    EXPECT_NEAR(world.TotalDamage(), 100.0f, 0.01f);
    // What a lasting effect deals is traced to the applied effect.
    const CAppliedEffect* applied = monster->mAppliedEffects.GetEntries()[0].effect.Get();
    EXPECT_EQ(world.damage[0].source, applied->meAsSource.Get());
    // The original cause is not lost: the applied effect's own source links to it through the
    // secondary half.
    EXPECT_EQ(applied->meAsSource->mSecondary.next.Get(), source.Get());

    // Removal goes by the source the effect was applied with, although the damage itself was
    // reported under the applied effect's own source.
    monster->mAppliedEffects.RemoveBySource(source);
    EXPECT_EQ(Attached(monster), 0u);
    Step(monster, 10);
    EXPECT_EQ(world.damage.size(), 400u);
}

TEST_F(EffectExecutionTest, TimedDamageActsEveryStepForItsTime)
{
    for (const float seconds : {1.0f, 2.0f, 3.0f})
    {
        SCOPED_TRACE(seconds);
        world.damage.clear();
        const CEffectHandle& effect = Load(Timed(seconds, kDamage10));
        CActor* monster = MakeActor();
        effect.ApplyToPhysical(monster);
        // Rounded, since dividing by a float step may land just below a whole number and a plain
        // cast would then lose a step.
        const int steps = static_cast<int>(std::lround(seconds / kStep));
        // One step before the end the effect must still be there. The two steps that follow pass
        // the end even if summed float time runs one step late.
        Step(monster, steps - 1);
        EXPECT_EQ(Attached(monster), 1u);
        Step(monster, 2);
        EXPECT_EQ(Attached(monster), 0u);
        // The tolerance is the damage of a single step, 10 / 40 = 0.25, plus one percent for
        // rounding.
        EXPECT_NEAR(world.TotalDamage(), 10.0f * seconds, 10.0f * kStep * 1.01f);
    }
}

TEST_F(EffectExecutionTest, TimedConsoleRunsEverySecondOnAnActorAndOnceWithoutAContainer)
{
    for (const float seconds : {1.0f, 2.0f, 3.0f})
    {
        SCOPED_TRACE(seconds);
        ConsoleTest::Calls().clear();
        const CEffectHandle& effect = Load(Timed(seconds, kRecord));
        CActor* monster = MakeActor(L"orc");
        effect.ApplyToPhysical(monster);
        EXPECT_TRUE(ConsoleTest::Calls().empty()) << "not at once";
        // Within a step of each whole second, for rounding of the steps.
        int steps = 0;
        for (int second = 1; second <= static_cast<int>(seconds); ++second)
        {
            // Stops two steps before the whole second and then goes two steps past it. For second
            // 1 that is 38 steps and 4 more, 42 in all; for second 2 it is 80 - 2 - 42 = 36 steps,
            // then 4 again.
            Step(monster, 40 * second - 2 - steps);
            EXPECT_EQ(ConsoleTest::Calls().size(), static_cast<size_t>(second - 1));
            Step(monster, 4);
            steps = 40 * second + 2;
            EXPECT_EQ(ConsoleTest::Calls().size(), static_cast<size_t>(second));
        }
        // The last run falls together with the end of the time, so the effect has both run and
        // gone by now.
        EXPECT_EQ(Attached(monster), 0u);
        EXPECT_EQ(ConsoleTest::RecordedWords().back(), L"orc");

        // A physical that cannot hold lasting effects takes them once, now.
        ConsoleTest::Calls().clear();
        CPhysical statue(L"statue");
        effect.ApplyToPhysical(&statue);
        EXPECT_EQ(ConsoleTest::RecordedWords(), std::vector<std::wstring>{L"statue"});
    }
}

// Speed starts from a base of 2, so the current value shows directly which factors are in force.
TEST_F(EffectExecutionTest, ModifiersMultiplyWhileTheyLastAndAModifierAloneLastsASecond)
{
    CActor* monster = MakeActor();
    monster->mStats.SetBaseAspect(aSpeed, 2.0f);
    const CEffectHandle& alone = Load(Modify("speed", 1.5f));
    alone.ApplyToPhysical(monster);
    EXPECT_FLOAT_EQ(monster->mStats.mCurrent.Get(aSpeed), 3.0f);
    // 39 steps stay inside the second that a lone modifier lasts, and two more pass its end
    // whichever way the rounding falls.
    Step(monster, 39);
    EXPECT_FLOAT_EQ(monster->mStats.mCurrent.Get(aSpeed), 3.0f);
    Step(monster, 2);
    EXPECT_FLOAT_EQ(monster->mStats.mCurrent.Get(aSpeed), 2.0f);

    // 1.5 for one second and 2 for two: 3x, then 2x, then the base.
    Load(Timed(1.0f, Modify("speed", 1.5f))).ApplyToPhysical(monster);
    Load(Timed(2.0f, Modify("speed", 2.0f))).ApplyToPhysical(monster);
    // 2 x 1.5 x 2 = 6: overlapping modifiers multiply with each other.
    EXPECT_FLOAT_EQ(monster->mStats.mCurrent.Get(aSpeed), 6.0f);
    // A new base keeps the modifiers.
    monster->mStats.SetBaseAspect(aSpeed, 1.0f);
    // The base 1 times the same 1.5 x 2. The new base takes effect at once, without waiting for a
    // step.
    EXPECT_FLOAT_EQ(monster->mStats.mCurrent.Get(aSpeed), 3.0f);
    // After 41 steps the one-second factor has ended and 1 x 2 remains. The next 40 make 81, past
    // the end of the two-second factor.
    Step(monster, 41);
    EXPECT_FLOAT_EQ(monster->mStats.mCurrent.Get(aSpeed), 2.0f);
    Step(monster, 40);
    EXPECT_FLOAT_EQ(monster->mStats.mCurrent.Get(aSpeed), 1.0f);
}

TEST_F(EffectExecutionTest, OverlappingStunsHoldTheActorUntilTheLastEnds)
{
    CActor* monster = MakeActor();
    Load(Stun(1.0f)).ApplyToPhysical(monster);
    Load(Stun(2.0f)).ApplyToPhysical(monster);
    // The hold is a count and not a flag. The first stun to end takes away only its own share, so
    // the actor stays held until the count is 0.
    EXPECT_EQ(monster->mHoldCount, 2);
    Step(monster, 41);
    EXPECT_EQ(monster->mHoldCount, 1);
    Step(monster, 40);
    EXPECT_EQ(monster->mHoldCount, 0);

    // Healthcast counts the same way; a stun executed once lasts a second.
    Load("<effect type=\"healthcast\"/>").ApplyToActor(monster);
    Load("<effect type=\"stun\"/>").ApplyToPhysical(monster);
    EXPECT_EQ(monster->mHealthcastCount, 1);
    EXPECT_EQ(monster->mHoldCount, 1);
    Step(monster, 41);
    EXPECT_EQ(monster->mHoldCount, 0);
    // This healthcast was attached with ApplyToActor and has no end, so it outlasts the stun that
    // was executed once.
    EXPECT_EQ(monster->mHealthcastCount, 1);
    // Executed once, a healthcast too lasts a second rather than for good.
    Load("<effect type=\"healthcast\"/>").ApplyToPhysical(monster);
    EXPECT_EQ(monster->mHealthcastCount, 2);
    Step(monster, 41);
    EXPECT_EQ(monster->mHealthcastCount, 1);
}

// A period of 0.5 seconds is 20 steps and the time of 2 seconds is 80, so runs are due near steps
// 20, 40, 60 and 80.
TEST_F(EffectExecutionTest, RecastableRunsEachPeriodUpToItsEndAndNeverAtOnce)
{
    CActor* monster = MakeActor();
    Load("<effect type=\"recastable\"><recast value=\"0.5\"/><time value=\"2\"/>" + kRecord + "</effect>")
        .ApplyToPhysical(monster);
    EXPECT_TRUE(ConsoleTest::Calls().empty());
    std::vector<int> ranAt;
    // Steps one at a time to learn in which step each run came. Going on to step 100 would show a
    // fifth run if the effect outlived its time.
    for (int step = 1; step <= 100; ++step)
    {
        const size_t before = ConsoleTest::Calls().size();
        Step(monster);
        if (ConsoleTest::Calls().size() != before)
            ranAt.push_back(step);
    }
    ASSERT_EQ(ranAt.size(), 4u);
    for (size_t i = 0; i < ranAt.size(); ++i)
        EXPECT_NEAR(ranAt[i], 20 * static_cast<int>(i + 1), 1) << i;
    EXPECT_EQ(Attached(monster), 0u);

    // Time 0 and no time given: it repeats until removed by its source.
    ConsoleTest::Calls().clear();
    RefCntPtr<CEffectSource> source = CEffectSource::Init(eskActor, static_cast<CPhysical*>(monster));
    const CEffectHandle& endless = Load(
        "<effect type=\"recastable\"><recast value=\"0.5\"/><time value=\"0\"/>" + kRecord + "</effect>");
    manager->Execute(monster, endless.mFirstCell, source, {}, {});
    // 400 steps are 10 seconds, at two runs a second 20 runs. The 40 steps after the removal would
    // add two more if the effect were still attached.
    Step(monster, 400);
    EXPECT_EQ(ConsoleTest::Calls().size(), 20u);
    monster->mAppliedEffects.RemoveBySource(source);
    Step(monster, 40);
    EXPECT_EQ(ConsoleTest::Calls().size(), 20u);
}

TEST_F(EffectExecutionTest, RemovingBySourceLeavesEffectsOfOtherSourcesOnTheSameCells)
{
    CActor* monster = MakeActor();
    const CEffectHandle& damage = Load(kDamage10);
    // Both sources name the same actor and both effects come from the same handle, so removal has
    // to tell them apart by the source object itself.
    RefCntPtr<CEffectSource> first = CEffectSource::Init(eskActor, static_cast<CPhysical*>(monster));
    RefCntPtr<CEffectSource> second = CEffectSource::Init(eskActor, static_cast<CPhysical*>(monster));
    damage.ApplyToActor(monster, first);
    damage.ApplyToActor(monster, second);
    monster->mAppliedEffects.RemoveBySource(first);
    ASSERT_EQ(Attached(monster), 1u);
    EXPECT_EQ(monster->mAppliedEffects.GetEntries()[0].effect->mSource.Get(), second.Get());
    // An applied effect removed keeps its source alive for what it caused,
    // marked gone and chained to its cause.
    monster->mAppliedEffects.RemoveBySource(second);
    EXPECT_EQ(Attached(monster), 0u);
}

TEST_F(EffectExecutionTest, NonCumulativeReplacesTheEarlierCopy)
{
    CActor* monster = MakeActor();
    const CEffectHandle& effect =
        Load("<effect type=\"non-cumulative\">" + Timed(3.0f, kDamage10) + "</effect>");
    effect.ApplyToPhysical(monster);
    // Ages the first copy by five steps, so that the time left tells the two copies apart.
    Step(monster, 5);
    effect.ApplyToPhysical(monster);
    ASSERT_EQ(Attached(monster), 1u);
    // The copy that stays is the new one, with its whole time before it: the
    // earlier one would end five steps sooner.
    EXPECT_FLOAT_EQ(monster->mAppliedEffects.GetEntries()[0].effect->mTimeLeft, 3.0f);
    // The new copy has 3 seconds or 120 steps, so one is left after 119. The earlier copy would
    // have ended at 115.
    Step(monster, 119);
    EXPECT_EQ(Attached(monster), 1u);
    world.damage.clear();
    // The 120th step shows the order at the end: the effect still deals its damage and only then
    // leaves the container.
    Step(monster);
    EXPECT_EQ(world.damage.size(), 1u) << "it acts in its last step";
    EXPECT_EQ(Attached(monster), 0u);
}

// Takes both ends of the range, where the outcome must not depend on the numbers drawn. The fixed
// seed only makes the runs repeatable.
TEST_F(EffectExecutionTest, ChanceZeroNeverRunsAndChanceOneAlways)
{
    CActor* monster = MakeActor();
    struct Case
    {
        const char* chance;
        size_t runs;
    };
    for (const Case& c : {Case{"0", 0u}, Case{"1", 50u}})
    {
        SCOPED_TRACE(c.chance);
        ConsoleTest::Calls().clear();
        const CEffectHandle& effect = Load(std::string("<effect type=\"chance\"><chance value=\"") +
                                           c.chance + "\"/>" + kRecord + "</effect>");
        EngineSeedRand(7);
        for (int i = 0; i < 50; ++i)
            effect.ApplyToPhysical(monster);
        EXPECT_EQ(ConsoleTest::Calls().size(), c.runs);
    }
}

TEST_F(EffectExecutionTest, KnockbackPushesActorsAwayFromTheSourceWeakerWithDistance)
{
    struct Case
    {
        float distance;
        float length;
    };
    const CEffectHandle& knockback = Load("<effect type=\"knockback\"><amount value=\"8\"/></effect>");
    CActor* pusher = MakeActor(L"pusher");
    // At distance 4 the push is 0.5, which fits 8 / (4 x 4). At 0.5 the same formula would give
    // 32, but the push stays at the full amount of 8, so closeness does not increase it further.
    for (const Case& c : {Case{4.0f, 0.5f}, Case{0.5f, 8.0f}})
    {
        SCOPED_TRACE(c.distance);
        world.knockbacks.clear();
        CActor* monster = MakeActor();
        // The target stands straight to the right of the pusher, so the whole push has to appear
        // in x and none in y.
        monster->SetPosition(sf::Vector2f(10.0f + c.distance, 5.0f));
        pusher->SetPosition(sf::Vector2f(10.0f, 5.0f));
        knockback.ApplyToPhysical(monster, CEffectSource::Init(eskActor, static_cast<CPhysical*>(pusher)));
        ASSERT_EQ(world.knockbacks.size(), 1u);
        EXPECT_NEAR(world.knockbacks[0].x, c.length, 1e-5f);
        EXPECT_NEAR(world.knockbacks[0].y, 0.0f, 1e-6f);
    }

    // Not from a source that is gone, nor on physicals that are no actors.
    world.knockbacks.clear();
    RefCntPtr<CEffectSource> gone = CEffectSource::Init(eskActor, static_cast<CPhysical*>(pusher));
    // Marks the source as gone by hand. The pusher still exists, so only this flag can prevent the
    // push.
    gone->mValid = 0;
    knockback.ApplyToPhysical(MakeActor(), gone);
    CBullet bullet(L"arrow");
    bullet.mCategory = 0x10;
    knockback.ApplyToPhysical(&bullet, CEffectSource::Init(eskActor, static_cast<CPhysical*>(pusher)));
    EXPECT_TRUE(world.knockbacks.empty());

    // A source without a position is reported with its dump.
    RecordedDiagnostics diagnostics;
    // An ability is neither a place nor an actor, so there is no direction to push in. The message
    // includes the source's dump, which tells a maintainer which effect was set up this way.
    knockback.ApplyToPhysical(MakeActor(), CEffectSource::Init(eskAbility, static_cast<CAbility*>(nullptr)));
    EXPECT_THAT(diagnostics.Text(), testing::HasSubstr("doesn't define a position"));
    EXPECT_THAT(diagnostics.Text(), testing::HasSubstr("prim: Ability: "));
}

// The area gives the length of the ray and the offset moves its start ahead of the shooter, both
// turned with the shooter's rotation.
TEST_F(EffectExecutionTest, ARayRunsFromItsOffsetAlongTheFacingOfItsShooter)
{
    CActor* shooter = MakeActor(L"archer");
    shooter->SetPosition(sf::Vector2f(4.0f, 10.0f));
    CActor* struck = MakeActor(L"struck");
    // The recording world does no geometry of its own here: the test decides who is struck, and
    // the segment asked for is checked separately.
    world.crossed = {struck};
    const CEffectHandle& ray =
        Load("<effect type=\"ray\"><area value=\"5\"/><filter value=\"monster\"/><offset-x value=\"0\"/>"
             "<offset-y value=\"1\"/>" +
             kRecord + "</effect>");
    struct Case
    {
        int rotation;
        sf::Vector2f a;
        sf::Vector2f b;
    };
    // From (4, 10) with rotation 0 the ray faces towards smaller y: it starts 1 ahead at y 9 and
    // runs 5 further to y 4. With 270 it faces larger x, from 5 to 10.
    for (const Case& c : {Case{0, {4.0f, 9.0f}, {4.0f, 4.0f}}, Case{270, {5.0f, 10.0f}, {10.0f, 10.0f}}})
    {
        SCOPED_TRACE(c.rotation);
        world.segments.clear();
        ConsoleTest::Calls().clear();
        shooter->SetRotation(c.rotation);
        ray.ApplyToPhysical(shooter);
        ASSERT_EQ(world.segments.size(), 1u);
        EXPECT_NEAR(world.segments[0].a.x, c.a.x, 1e-5f);
        EXPECT_NEAR(world.segments[0].a.y, c.a.y, 1e-5f);
        EXPECT_NEAR(world.segments[0].b.x, c.b.x, 1e-5f);
        EXPECT_NEAR(world.segments[0].b.y, c.b.y, 1e-5f);
        EXPECT_FLOAT_EQ(world.segments[0].width, 0.1f);
        // The mask comes from the monster filter in the XML and limits what the ray may hit.
        EXPECT_EQ(world.segments[0].mask, 0x4u);
        // The inner effect runs on the struck actor and not on the shooter it was applied to.
        EXPECT_EQ(ConsoleTest::RecordedWords(), std::vector<std::wstring>{L"struck"});
    }
}

TEST_F(EffectExecutionTest, ConsoleLinesSeeThePositionAndTheTargetAndRunAtDataTrust)
{
    ConsoleTest::StartConsole();
    CActor* monster = MakeActor(L"ogre");
    monster->SetPosition(sf::Vector2f(3.0f, 4.5f));
    Load("<effect type=\"console\"><text>test-record $X $Y $THIS</text></effect>").ApplyToPhysical(monster);
    ASSERT_EQ(ConsoleTest::Calls().size(), 1u);
    // The coordinates are filled in without trailing zeros, so 4.5 arrives as 4.5 and not as
    // 4.500000.
    EXPECT_EQ(ConsoleTest::Calls()[0], (std::vector<std::wstring>{L"test-record", L"3", L"4.5", L"ogre"}));

    // Remembers how much console output exists already, so that only the lines written from here
    // on are examined.
    const size_t mark = ConsoleTest::OutputMark();
    // Each line of the text is a command of its own. The first two are refused, but the third
    // still runs, so a refusal does not end the effect.
    Load("<effect type=\"console\"><text>quit\nsave-map x.xml\ntest-record after</text></effect>")
        .ApplyAtPoint(sf::Vector2f(1.0f, 1.0f));
    const std::wstring output = ConsoleTest::Joined(ConsoleTest::OutputSince(mark));
    EXPECT_THAT(output, testing::HasSubstr(L"error: not allowed here: quit"));
    EXPECT_THAT(output, testing::HasSubstr(L"error: not allowed here: save-map"));
    EXPECT_EQ(ConsoleTest::RecordedWords().back(), L"after");
    // The error text alone would not prove that the command was held back, so the missing file is
    // checked too.
    EXPECT_FALSE(std::filesystem::exists("x.xml"));
}

TEST_F(EffectExecutionTest, TheNextAbilityLevelBonusIsTheAmountTruncated)
{
    CActor* caster = MakeActor();
    // Starts from a bonus that is not zero to show that the effect replaces it: the result is 2
    // and not 7.
    caster->mPendingLevelBonus = 5;
    Load("<effect type=\"increase-next-ability-level\"><amount value=\"2.9\"/></effect>")
        .ApplyToPhysical(caster);
    EXPECT_EQ(caster->mPendingLevelBonus, 2);
}

// The damage itself is dealt in every step, but the bleeder is told only about once a second, with
// the sum of what was dealt in between.
TEST_F(EffectExecutionTest, LastingDamageReachesTheBleederAsOneSumPerSecond)
{
    CActor* monster = MakeActor();
    Load(kDamage10).ApplyToActor(monster);
    int firstReport = 0;
    // Stops at the first report, so that firstReport holds its step and TotalDamage covers just
    // the steps up to it. The bound of 100 ends the loop if no report comes.
    for (int step = 1; step <= 100 && world.bleeding.empty(); ++step)
    {
        Step(monster);
        firstReport = step;
    }
    ASSERT_EQ(world.bleeding.size(), 1u);
    // One second is 40 steps and the report follows once that is passed, hence 41 with one step of
    // leeway.
    EXPECT_NEAR(firstReport, 41, 1);
    EXPECT_NEAR(world.bleeding[0].amount, world.TotalDamage(), 1e-3f);
    EXPECT_EQ(world.bleeding[0].source, monster->mAppliedEffects.GetEntries()[0].effect->meAsSource.Get());
    int secondReport = 0;
    for (int step = 1; step <= 100 && world.bleeding.size() < 2; ++step)
    {
        Step(monster);
        secondReport = step;
    }
    ASSERT_EQ(world.bleeding.size(), 2u);
    EXPECT_NEAR(secondReport, 41, 1);
    // The two sums together equal all the damage so far, so no portion is lost or counted twice
    // where one second meets the next.
    EXPECT_NEAR(world.bleeding[0].amount + world.bleeding[1].amount, world.TotalDamage(), 1e-3f);
}

TEST_F(EffectExecutionTest, AStepLongerThanThePeriodAppliesAsOftenAsThePeriodFits)
{
    CActor* monster = MakeActor();
    Load("<effect type=\"recastable\"><recast value=\"0.1\"/><time value=\"100\"/>" + kDamage10 + "</effect>")
        .ApplyToPhysical(monster);
    // Calls Update directly to choose a step of 0.3 seconds, three times the period of 0.1. Ten
    // updates cover 3 seconds and should give 30 applications, with one more or less allowed for
    // rounding.
    for (int i = 0; i < 10; ++i)
        monster->mAppliedEffects.Update(0.3f);
    EXPECT_NEAR(static_cast<double>(world.damage.size()), 30.0, 1.0);
    // 10 per second times the period of 0.1 is 1 each time. The length of the update must not
    // enter into the amount.
    for (const RecordingEffectWorld::Damage& d : world.damage)
        EXPECT_NEAR(d.amount, 1.0f, 1e-5f) << "amounts per second, times the period";
}

TEST_F(EffectExecutionTest, ABrokenFocusEndsItsEffectsInTheNextUpdate)
{
    CActor* monster = MakeActor();
    RefCntPtr<CFocusObject> focus = CFocusObject::Create();
    // Only the damage is tied to the focus. The speed modifier gets none and serves as the effect
    // that has to survive.
    manager->ExecuteOnActor(monster, Load(kDamage10).mFirstCell, kForever, {}, {}, focus);
    manager->ExecuteOnActor(monster, Load(Modify("speed", 2.0f)).mFirstCell, kForever, {}, {}, {});
    Step(monster, 3);
    EXPECT_EQ(Attached(monster), 2u);
    // Clearing the flag removes nothing by itself; the container notices it when it is next
    // updated.
    focus->mActive = 0;
    Step(monster);
    ASSERT_EQ(Attached(monster), 1u);
    EXPECT_EQ(monster->mAppliedEffects.GetEntries()[0].effect->mFocus.Get(), nullptr);
}

// A delay of 3 seconds is 120 steps, so 118 stay short of it and 122 are past it. The damage then
// comes as one full 10, not as a rate.
TEST_F(EffectExecutionTest, DelayedDamageDealsItsAmountOnceWhenTheDelayHasPassed)
{
    CActor* monster = MakeActor();
    Load("<effect type=\"delayed\"><time value=\"3\"/>" + kDamage10 + "</effect>").ApplyToPhysical(monster);
    Step(monster, 118);
    EXPECT_TRUE(world.damage.empty());
    Step(monster, 4);
    ASSERT_EQ(world.damage.size(), 1u);
    EXPECT_FLOAT_EQ(world.damage[0].amount, 10.0f);
    EXPECT_EQ(Attached(monster), 0u);
}

TEST_F(EffectExecutionTest, CountersComeBackWhenAnActorWithARunningStunIsDestroyed)
{
    CActor* monster = MakeActor();
    Load(Stun(5.0f)).ApplyToPhysical(monster);
    Load(kDamage10).ApplyToActor(monster);
    // The recastable starts a new timed damage in each period, so after 30 steps the actor also
    // holds an effect that was started by another one.
    Load("<effect type=\"recastable\"><recast value=\"0.5\"/><time value=\"9\"/>" + Timed(2.0f, kDamage10) +
         "</effect>")
        .ApplyToPhysical(monster);
    Step(monster, 30);
    EXPECT_EQ(monster->mHoldCount, 1);
    EXPECT_GT(gEffectCounters.appliedEffects, mBaseline.appliedEffects);
    // Destroys the actor while its effects are still running. Both counters must return to the
    // values noted before the test, so neither an applied effect nor a source may be left behind.
    actors.clear();
    EXPECT_EQ(gEffectCounters.appliedEffects, mBaseline.appliedEffects);
    EXPECT_EQ(gEffectCounters.sources, mBaseline.sources);
}

// Attaching starts the graphic at once, and the handle the world gave for it is the one that has
// to be stopped when the effect ends.
TEST_F(EffectExecutionTest, GraphicalEffectsFollowTheirTargetAndStopWithTheirEffect)
{
    CActor* monster = MakeActor();
    Load("<effect type=\"graphical-effect\"><time value=\"2\"/><name value=\"glow\"/></effect>")
        .ApplyToActor(monster);
    ASSERT_EQ(world.graphics.size(), 1u);
    EXPECT_EQ(world.graphics[0].name, "glow");
    EXPECT_EQ(world.graphics[0].on, monster);
    // The graphic's time is the effect's.
    Step(monster, 79);
    EXPECT_TRUE(world.stopped.empty());
    Step(monster, 2);
    EXPECT_EQ(world.stopped, std::vector<uint64_t>{world.graphics[0].handle});

    // Linked from the source's physical to the target; at a point, from the
    // source's physical to the point.
    CActor* caster = MakeActor(L"caster");
    const CEffectHandle& linked =
        Load("<effect type=\"linked-graphical-effect\"><offset-x value=\"0.5\"/><offset-y value=\"1\"/>"
             "<time value=\"1\"/><name value=\"beam\"/></effect>");
    linked.ApplyToPhysical(monster, CEffectSource::Init(eskActor, static_cast<CPhysical*>(caster)));
    linked.ApplyAtPoint(sf::Vector2f(2.0f, 3.0f),
                        CEffectSource::Init(eskActor, static_cast<CPhysical*>(caster)));
    ASSERT_EQ(world.graphics.size(), 3u);
    EXPECT_EQ(world.graphics[1].on, caster);
    EXPECT_EQ(world.graphics[1].linkedTo, monster);
    EXPECT_FLOAT_EQ(world.graphics[1].offsetX, 0.5f);
    EXPECT_EQ(world.graphics[2].on, caster);
    // At a point there is no physical to link to, so linkedTo stays null and the end of the link
    // is given by the point.
    EXPECT_EQ(world.graphics[2].linkedTo, nullptr);
    EXPECT_EQ(world.graphics[2].point, sf::Vector2f(2.0f, 3.0f));

    RecordedDiagnostics diagnostics;
    // Without a source there is no physical for the link to start from, so the effect gives up
    // with a message.
    linked.ApplyToPhysical(monster);
    EXPECT_EQ(diagnostics.Text(), "linked graphical effect with damaged source; aborting\n");
}

TEST_F(EffectExecutionTest, SoundsArePickedByTheGeneratorAndPlayAtTheTarget)
{
    CActor* monster = MakeActor();
    monster->SetPosition(sf::Vector2f(2.0f, 7.0f));
    const CEffectHandle& sound = Load("<effect type=\"sound\"><name value=\"a.wav\"/><name value=\"b.wav\"/>"
                                      "<name value=\"c.wav\"/></effect>");
    // Works out the expected names first with the same generator, one draw modulo 3 for each
    // sound. Seeding again with 3 then repeats the sequence, so an extra draw inside the effect
    // would shift the names and fail the test.
    EngineSeedRand(3);
    std::vector<std::string> expected;
    for (int i = 0; i < 6; ++i)
        expected.push_back(std::string(1, static_cast<char>('a' + EngineRand() % 3)) + ".wav");
    EngineSeedRand(3);
    for (int i = 0; i < 6; ++i)
        sound.ApplyToPhysical(monster);
    ASSERT_EQ(world.sounds.size(), 6u);
    for (size_t i = 0; i < expected.size(); ++i)
        EXPECT_EQ(world.sounds[i].name, expected[i]);
    EXPECT_EQ(world.sounds[0].point, sf::Vector2f(2.0f, 7.0f));
    // With no names to pick from, nothing is played.
    Load("<effect type=\"sound\"/>").ApplyToPhysical(monster);
    EXPECT_EQ(world.sounds.size(), 6u);
}

TEST_F(EffectExecutionTest, HealingTransfersAndManaReachTheirActors)
{
    CActor* monster = MakeActor();
    CActor* caster = MakeActor(L"caster");
    RefCntPtr<CEffectSource> source = CEffectSource::Init(eskActor, static_cast<CPhysical*>(caster));
    // Set to 50 so that the first heal has a definite result of 55. That heal changes the stats
    // directly and does not appear in world.heals.
    monster->mStats.SetHP(50.0f);
    Load("<effect type=\"heal\"><amount value=\"5\"/></effect>").ApplyToPhysical(monster, source);
    EXPECT_FLOAT_EQ(monster->mStats.mHP, 55.0f) << "no amount shown: straight to the stats";
    Load("<effect type=\"heal\"><amount value=\"5\"/><show-amount/></effect>")
        .ApplyToPhysical(monster, source);
    Load("<effect type=\"heal-target\"><amount value=\"4\"/></effect>").ApplyToPhysical(monster, source);
    Load("<effect type=\"transfer-life\"><amount value=\"6\"/></effect>").ApplyToPhysical(monster, source);
    // The entries are the heal that shows its amount, the heal on the target and the caster's gain
    // from the life transfer. The loss on the monster's side of that transfer is the one damage
    // recorded.
    ASSERT_EQ(world.heals.size(), 3u);
    EXPECT_EQ(world.heals[0].actor, monster);
    EXPECT_FLOAT_EQ(world.heals[1].x, 4.0f);
    EXPECT_EQ(world.heals[2].actor, caster);
    EXPECT_FLOAT_EQ(world.heals[2].x, 6.0f);
    ASSERT_EQ(world.damage.size(), 1u);
    EXPECT_EQ(world.damage[0].type, dtVorpal);

    monster->mStats.SetMana(50.0f);
    caster->mStats.SetMana(50.0f);
    Load("<effect type=\"transfer-mana\"><amount value=\"10\"/></effect>").ApplyToPhysical(monster, source);
    Load("<effect type=\"drain-mana\"><amount value=\"5\"/></effect>").ApplyToPhysical(monster, source);
    Load("<effect type=\"restore-mana\"><amount value=\"1\"/></effect>").ApplyToPhysical(caster, source);
    // The monster loses 10 to the transfer and 5 to the drain, 50 - 15 = 35. The caster gains 10
    // and then 1, making 61, so drained mana goes to nobody.
    EXPECT_FLOAT_EQ(monster->mStats.mMana, 35.0f);
    EXPECT_FLOAT_EQ(caster->mStats.mMana, 61.0f);
}

TEST_F(EffectExecutionTest, AnnihilationRemovesAnythingButAPlayer)
{
    const CEffectHandle& annihilate = Load("<effect type=\"annihilate\"/>");
    CActor* monster = MakeActor();
    annihilate.ApplyToPhysical(monster);
    EXPECT_TRUE(monster->mDead);
    CActor* player = MakeActor(L"player0", 0x2);
    RecordedDiagnostics diagnostics;
    // The refusal is reported with the player's name rather than passed over in silence.
    annihilate.ApplyToPhysical(player);
    EXPECT_FALSE(player->mDead);
    EXPECT_THAT(diagnostics.Text(), testing::HasSubstr("does not remove the player player0"));
}

TEST_F(EffectExecutionTest, CheckLevelReadsTheCastLevelAndCountsNoCastAsLevelZero)
{
    CActor* monster = MakeActor();
    struct Case
    {
        const char* amount;
        bool withContext;
        size_t runs;
    };
    // At cast level 3 an amount of 3 passes and 4 does not, so a level equal to the amount is
    // enough. Without a context the level counts as 0, which passes 0 but not 1.
    for (const Case& c :
         {Case{"3", true, 1u}, Case{"4", true, 0u}, Case{"0", false, 1u}, Case{"1", false, 0u}})
    {
        SCOPED_TRACE(std::string(c.amount) + (c.withContext ? " with a cast" : " without"));
        ConsoleTest::Calls().clear();
        const CEffectHandle& effect = Load(std::string("<effect type=\"check-level\"><amount value=\"") +
                                           c.amount + "\"/>" + kRecord + "</effect>");
        // Stays null in the rows without a cast; the effect has to accept that.
        RefCntPtr<CExecutionContext> context;
        if (c.withContext)
            context = CExecutionContext::CreateAtLevel(nullptr, nullptr, nullptr, 3);
        effect.ApplyToPhysical(monster, {}, context);
        EXPECT_EQ(ConsoleTest::Calls().size(), c.runs);
    }
}

TEST_F(EffectExecutionTest, ListsPassTheirTimeAndRunAtPoints)
{
    CActor* monster = MakeActor();
    // The list hands its 2 seconds to the damage, while the stun keeps the 1 second of its own
    // timed wrapper. One entry is therefore left after 41 steps and none after 81.
    Load(Timed(2.0f, "<effect type=\"list\">" + kDamage10 + Stun(1.0f) + "</effect>"))
        .ApplyToPhysical(monster);
    EXPECT_EQ(Attached(monster), 2u);
    Step(monster, 41);
    EXPECT_EQ(Attached(monster), 1u);
    Step(monster, 40);
    EXPECT_EQ(Attached(monster), 0u);
    // 10 per second for 2 seconds, with a little more than one step's 0.25 as tolerance.
    EXPECT_NEAR(world.TotalDamage(), 20.0f, 0.3f);

    // At a point no actor is there to hold the effects, so each member of the list runs at once
    // and receives the same position.
    Load("<effect type=\"list\"><effect type=\"console\"><text>test-record $X</text></effect>"
         "<effect type=\"sound\"><name value=\"a.wav\"/></effect>"
         "<effect type=\"graphical-effect\"><time value=\"1\"/><name value=\"puff\"/></effect></effect>")
        .ApplyAtPoint(sf::Vector2f(6.0f, 1.0f));
    EXPECT_EQ(ConsoleTest::RecordedWords(), std::vector<std::wstring>{L"6"});
    ASSERT_EQ(world.sounds.size(), 1u);
    ASSERT_EQ(world.graphics.size(), 1u);
    EXPECT_EQ(world.graphics[0].point, sf::Vector2f(6.0f, 1.0f));
}
