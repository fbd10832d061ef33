/*
 * Runs small XML effects on actors and checks that loops, refusals and removals in the middle of
 * an update stay contained. The tests load an effect through the base fixture, apply it and step
 * the actor's container by 0.025 seconds, then read the recorded damage, the console calls, the
 * captured diagnostics or the number of attached entries. A console command leads back into a hook
 * set by the test, which lets an effect delete its owner or ask for removals while the container
 * is updating. That hook is static state shared by the tests, so it is set before the effect runs
 * and cleared in TearDown.
 */
#include "Logic/Abilities/CAbiCodes.h"
#include "Logic/CActor.h"
#include "Logic/CPhysicalManager.h"
#include "Logic/Effects/CAppliedEffect.h"
#include "Logic/Effects/CEffectSource.h"
#include "Logic/Effects/CExecutionContext.h"
#include "Logic/Stats/EAspect.h"
#include "support/RecordedDiagnostics.h"

#include "EffectTestSupport.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>

namespace
{
const std::string kPlainDamage10 = "<effect type=\"damage\"><amount value=\"10\"/></effect>";

// What "test-call" does when an effect runs it.
std::function<void(const std::wstring&)>& OnCall()
{
    // A command entry holds a plain function pointer, which cannot capture anything, so the test's
    // lambda reaches the command through this static.
    static std::function<void(const std::wstring&)> call;
    return call;
}

void CallFromEffect(size_t argc, const std::vector<std::wstring>& argv)
{
    // Calling an empty std::function throws, so a test that sets no hook must be able to run the
    // command without effect. A missing argument arrives as an empty string.
    if (OnCall())
        OnCall()(argc > 1 ? argv[1] : L"");
}

// The row of nulls ends the table; new commands go above it.
const CommandEntry kCallCommands[] = {
    {L"test-call", "$MAN_TEST_CALL", &CallFromEffect},
    {nullptr, nullptr, nullptr},
};

class EffectFaultsTest : public EffectExecutionTest
{
protected:
    EffectFaultsTest() { ConsoleTest::RegisterTestCommands(kCallCommands); }
    void TearDown() override
    {
        // Hooks capture locals of the test body by reference, and those are gone by now, so the
        // hook is dropped before anything else can run an effect.
        OnCall() = nullptr;
        // Actors made through the physical manager are not in the fixture's own list, so clearing
        // that list would leave them and their effects behind. They have to go before the base
        // class finishes its teardown.
        CPhysicalManager::GetSingleton()->KillAll(true);
        EffectExecutionTest::TearDown();
    }
};
} // namespace

TEST_F(EffectFaultsTest, AJumpOrInjectionThatReachesItselfStopsAtTheNestingLimit)
{
    CActor* monster = MakeActor();
    RecordedDiagnostics diagnostics;
    const CEffectHandle& loop = Load("<effect type=\"list\" tag=\"again\">"
                                     "<effect type=\"console\"><text>test-record x</text></effect>"
                                     "<effect type=\"jump\"><name value=\"again\"/></effect></effect>");
    loop.ApplyToPhysical(monster);
    // The list records one call and then jumps to its own tag. The outermost run and the 32 nested
    // ones each leave a record, which makes 33.
    EXPECT_EQ(ConsoleTest::Calls().size(), static_cast<size_t>(CEffectManager::kMaxNesting + 1));
    EXPECT_THAT(diagnostics.Take(), testing::HasSubstr("nest deeper than 32"));
    loop.ApplyAtPoint(sf::Vector2f(1.0f, 1.0f));
    EXPECT_THAT(diagnostics.Take(), testing::HasSubstr("nest deeper than 32"));

    // An injection of its own tag, for a caster who knows the ability.
    CAbiCodes codes;
    // The inject element names its ability by tree and code, so this entry has to match both. The
    // 2.0 is the level, which is what makes the ability count as learnt.
    codes.mEntries.push_back({CAbiCodes::Hash("fire", "bolt"), nullptr, "fire", "bolt", 0, 2.0, ""});
    RefCntPtr<CExecutionContext> context = CExecutionContext::CreateAtLevel(monster, monster, &codes, 1);
    // The calls of the jump loop are still recorded and would be added to the count below.
    ConsoleTest::Calls().clear();
    const CEffectHandle& inject = Load("<effect type=\"list\" tag=\"inner\">"
                                       "<effect type=\"console\"><text>test-record y</text></effect>"
                                       "<effect type=\"inject\"><tree value=\"fire\"/><code value=\"bolt\"/>"
                                       "<name value=\"inner\"/></effect></effect>");
    inject.ApplyToPhysical(monster, {}, context);
    EXPECT_EQ(ConsoleTest::Calls().size(), static_cast<size_t>(CEffectManager::kMaxNesting + 1));
    EXPECT_THAT(diagnostics.Take(), testing::HasSubstr("nest deeper than 32"));

    // An ability the caster has not learnt injects nothing.
    ConsoleTest::Calls().clear();
    // The context was created earlier with a pointer to this table, and the change has to show
    // through it without a new context.
    codes.mEntries[0].level = 0.0;
    inject.ApplyToPhysical(monster, {}, context);
    // The list's own console line still runs once; only the injection adds nothing.
    EXPECT_EQ(ConsoleTest::Calls().size(), 1u);

    // A jump to no tag warns and does nothing.
    Load("<effect type=\"jump\"><name value=\"nowhere\"/></effect>").ApplyToPhysical(monster);
    EXPECT_THAT(diagnostics.Take(), testing::HasSubstr("names no tagged effect"));
}

TEST_F(EffectFaultsTest, ANegativeOrTinyPeriodActsEveryStepOrIsCut)
{
    CActor* monster = MakeActor();
    Load("<effect type=\"recastable\"><recast value=\"-1\"/><time value=\"1\"/>" + kPlainDamage10 +
         "</effect>")
        .ApplyToPhysical(monster);
    // With a negative period the damage acts once in each step, so ten steps give ten records.
    Step(monster, 10);
    ASSERT_EQ(world.damage.size(), 10u);
    // Acting every step, the amount counts as a rate per second: 10 * 0.025 = 0.25 for one step.
    EXPECT_FLOAT_EQ(world.damage[0].amount, 10.0f * kStep);
    // The one second lasts 40 steps, and 50 have now run, so the effect must have detached itself.
    Step(monster, 40);
    EXPECT_EQ(Attached(monster), 0u);

    world.damage.clear();
    RecordedDiagnostics diagnostics;
    Load("<effect type=\"recastable\"><recast value=\"0.000001\"/><time value=\"1\"/>" + kPlainDamage10 +
         "</effect>")
        .ApplyToPhysical(monster);
    Step(monster, 3);
    // A period of 0.000001 would fit about 25,000 times into one step of 0.025. The container cuts
    // that to its limit in each update, so three steps give three times the limit.
    EXPECT_EQ(world.damage.size(), 3u * CAppliedEffectContainer::kMaxReapplicationsPerUpdate);
    EXPECT_THAT(diagnostics.Text(), testing::HasSubstr("repeats every"));
    EXPECT_EQ(diagnostics.Lines().size(), 1u) << "reported once";
}

TEST_F(EffectFaultsTest, EffectsAttachedDuringAnUpdateStartInTheNext)
{
    CActor* monster = MakeActor();
    // Every half second a new two-second damage joins the container while
    // it updates.
    Load("<effect type=\"recastable\"><recast value=\"0.5\"/><time value=\"3\"/>"
         "<effect type=\"timed\"><time value=\"2\"/>" +
         kPlainDamage10 + "</effect></effect>")
        .ApplyToPhysical(monster);
    // The last damage can join at about 3 seconds and lasts 2 more, so everything is over after
    // about 5 seconds, or 200 steps. The 210 steps leave a margin for rounding.
    for (int step = 0; step < 210; ++step)
    {
        size_t damaging = 0;
        // The repeating effect is attached as a carrier and deals no damage itself, so only
        // entries without a carrier are counted. The count is taken before the step, because
        // entries that join during it must not act yet.
        for (const CAppliedEffectContainer::Entry& entry : monster->mAppliedEffects.GetEntries())
            damaging += entry.effect->mCarrier ? 0u : 1u;
        world.damage.clear();
        Step(monster);
        // Damage in this step came only from the entries there before it.
        EXPECT_EQ(world.damage.size(), damaging) << step;
    }
    EXPECT_EQ(Attached(monster), 0u);
}

TEST_F(EffectFaultsTest, AnEffectRemovingItsOwnerStopsTheUpdate)
{
    // The actor belongs to the physical manager and not to the fixture, so that it can be deleted
    // by name and is not destroyed a second time in TearDown.
    CActor* monster = CPhysicalManager::GetSingleton()->Create<CActor>(L"victim");
    OnCall() = [](const std::wstring& name) { CPhysicalManager::GetSingleton()->DeletePhysical(name); };
    // The order of the three applications matters: one damage stands before the effect that
    // deletes the owner and one after it, which shows where the update stops.
    Load(kPlainDamage10).ApplyToActor(monster);
    Load("<effect type=\"timed\"><time value=\"3\"/><effect type=\"console\"><text>test-call "
         "$THIS</text></effect>"
         "</effect>")
        .ApplyToPhysical(monster);
    Load(kPlainDamage10).ApplyToActor(monster);
    for (int step = 0; step < 60; ++step)
    {
        // Cleared in each round, so that after the break the list holds only what the last update
        // did.
        world.damage.clear();
        monster->mAppliedEffects.Update(kStep);
        // The lookup goes by name because the actor may be gone after the update, and its pointer
        // must not be followed then.
        if (!CPhysicalManager::GetSingleton()->FindPhysical(L"victim"))
            break;
        ASSERT_EQ(world.damage.size(), 2u) << "both damages act while the owner lives";
    }
    EXPECT_EQ(CPhysicalManager::GetSingleton()->FindPhysical(L"victim"), nullptr);
    // In the update that removed it, the first damage acted before the owner
    // went; the update stopped there, so the damage after the effect that
    // removed it never acted on what was left of it.
    ASSERT_EQ(world.damage.size(), 1u);
    // Only the addresses are compared; the actor no longer exists.
    EXPECT_EQ(world.damage[0].actor, monster);
}

TEST_F(EffectFaultsTest, RemovalsAskedForDuringAnUpdateWaitForItsEnd)
{
    CActor* monster = MakeActor();
    RefCntPtr<CEffectSource> source = CEffectSource::Init(eskActor, static_cast<CPhysical*>(monster));
    // All three effects are applied with this one source, so a single call asks for the removal of
    // them all, including the one that is running.
    OnCall() = [&](const std::wstring&) { monster->mAppliedEffects.RemoveBySource(source); };
    const CEffectHandle& damage = Load(kPlainDamage10);
    damage.ApplyToActor(monster, source);
    Load("<effect type=\"recastable\"><recast value=\"0.5\"/><time value=\"0\"/>"
         "<effect type=\"console\"><text>test-call</text></effect></effect>")
        .ApplyToActor(monster, source);
    damage.ApplyToActor(monster, source);
    // The period of 0.5 seconds is 20 steps, so after 19 the command has not run yet and all three
    // are still attached.
    Step(monster, 19);
    EXPECT_EQ(Attached(monster), 3u);
    const size_t before = world.damage.size();
    // The command runs in the 20th step, where the first damage adds one record and the second
    // none. The step after it finds nothing attached and adds nothing.
    Step(monster, 2);
    EXPECT_EQ(Attached(monster), 0u);
    // The first damage acted before the removal was asked for; the second,
    // asked to end, no longer acts.
    EXPECT_EQ(world.damage.size(), before + 1);
}

TEST_F(EffectFaultsTest, NonCumulativeDoesNotReplaceWhileItsContainerUpdates)
{
    CActor* monster = MakeActor();
    // Each second the sub-effect asks to replace itself from inside the
    // update: refused, so it never stacks and never runs twice at once.
    Load("<effect type=\"recastable\"><recast value=\"1\"/><time value=\"3\"/>"
         "<effect type=\"non-cumulative\"><effect type=\"timed\"><time value=\"5\"/>" +
         kPlainDamage10 + "</effect></effect></effect>")
        .ApplyToPhysical(monster);
    // 130 steps are 3.25 seconds. The outer effect has ended at 3, while the inner one, attached
    // at about 1, still has more than 2 seconds to run. Stacking would show as more than one
    // entry.
    Step(monster, 130);
    EXPECT_EQ(Attached(monster), 1u);
}

TEST_F(EffectFaultsTest, AnAppliedEffectWithATimeButNoSourceOfItsOwnIsRefused)
{
    CActor* monster = MakeActor();
    RefCntPtr<CAppliedEffect> effect = CAppliedEffect::Create();
    // The record is built by hand, pointing at the compiled damage by its first cell, because
    // applying the handle to an actor would give it a source of its own.
    effect->mOffset = Load(kPlainDamage10).mFirstCell;
    effect->mTimeLeft = 1.0f;
    RecordedDiagnostics diagnostics;
    manager->Reapply(monster, effect, 1.0f);
    EXPECT_TRUE(world.damage.empty());
    const std::vector<std::string> lines = diagnostics.Lines();
    // Stops the test here if the count differs, since the lines are indexed below.
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0], "ERROR: AppliedEffect is attached to actor, but it's meAsSource field is NULL");
    EXPECT_THAT(lines[1], testing::StartsWith("DEBUG data: actor: "));
    EXPECT_THAT(lines[1], testing::HasSubstr("et: damage,reapply: 0.000000"));
    EXPECT_EQ(lines[2], "ABORTING EXECUTION (happily)");
}

TEST_F(EffectFaultsTest, ADetachedEffectsSourceReportsItsCauseGone)
{
    CActor* monster = MakeActor();
    RefCntPtr<CEffectSource> cause = CEffectSource::Init(eskActor, static_cast<CPhysical*>(monster));
    Load(kPlainDamage10).ApplyToActor(monster, cause);
    // Taken before the removal, which empties the entry list. The reference keeps the source
    // readable after the container has let go of the effect.
    RefCntPtr<CEffectSource> standsFor = monster->mAppliedEffects.GetEntries()[0].effect->meAsSource;
    monster->mAppliedEffects.RemoveBySource(cause);
    EXPECT_EQ(standsFor->mValid, 0);
    // The source stays linked to the cause it was applied with, even though it no longer counts as
    // valid itself.
    EXPECT_EQ(standsFor->mSecondary.kind, eskChained);
    EXPECT_EQ(standsFor->mSecondary.next.Get(), cause.Get());
    EXPECT_EQ(standsFor->mPrimary.effect->mAlive, 0);
}

// A repeated or delayed lasting type runs as an effect of its own each time,
// which undoes itself: counts and modifiers come back when all have ended.
TEST_F(EffectFaultsTest, RepeatedLastingTypesUndoThemselves)
{
    CActor* monster = MakeActor();
    monster->mStats.SetBaseAspect(aSpeed, 2.0f);
    Load("<effect type=\"recastable\"><recast value=\"0.5\"/><time value=\"2\"/><effect "
         "type=\"stun\"/></effect>")
        .ApplyToPhysical(monster);
    Load("<effect type=\"delayed\"><time value=\"1\"/><effect type=\"modify\"><aspect value=\"speed\"/>"
         "<amount value=\"3\"/></effect></effect>")
        .ApplyToPhysical(monster);
    // 45 steps are 1.125 seconds, past the delay of 1 second and past the stuns due at 0.5 and
    // 1.0.
    Step(monster, 45);
    EXPECT_GT(monster->mHoldCount, 0);
    // The modifier multiplies: 2 * 3 = 6, where adding would give 5.
    EXPECT_FLOAT_EQ(monster->mStats.mCurrent.Get(aSpeed), 6.0f);
    Step(monster, 200);
    EXPECT_EQ(monster->mHoldCount, 0);
    EXPECT_FLOAT_EQ(monster->mStats.mCurrent.Get(aSpeed), 2.0f);
    EXPECT_EQ(Attached(monster), 0u);
}
