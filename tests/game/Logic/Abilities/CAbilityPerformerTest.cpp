/*
 * Drives an actor's ability performer through small fixed time steps and checks what each use
 * does. A use goes from casting to delay to idle, while the ability's cooldown runs beside these
 * states. Many test abilities record a word through the console when they act, so that a test can
 * count and compare the words instead of looking at game effects. Costs, channels, passive
 * effects, cached contexts and the bonus for the next cast are checked on the same performer, and
 * tests that go through several phases reset cooldowns, mana or recorded words by hand in between.
 */
#include "Logic/Abilities/CAbilityPerformer.h"
#include "Logic/Abilities/CAbility.h"
#include "Logic/CActor.h"
#include "Logic/Effects/CFocusObject.h"
#include "Logic/Stats/CRPGCalc.h"
#include "commands/CCommands.h"
#include "game/Logic/Abilities/AbilityTestSupport.h"
#include "support/ConsoleTestSupport.h"
#include "support/RecordedDiagnostics.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
// Forty steps make a second. A time measured by counting steps can be late by up to one step, so
// the timing checks allow 1.01 of a step, the rest being room for rounding.
constexpr float kStep = 0.025f;

// An actor whose stats cannot be reached, as some physicals have none.
class StatlessActor : public CActor
{
public:
    using CActor::CActor;
    // With no stats there is neither mana nor health to draw on, so an ability's cost cannot be
    // paid at all.
    CStats* GetStats() override { return nullptr; }
};

class CAbilityPerformerTest : public testing::Test
{
protected:
    CAbilityPerformerTest()
    {
        CRPGCalc::GetSingleton();
        ConsoleTest::RegisterTestCommands();
        // The recorded calls do not belong to the fixture, so words left by an earlier test would
        // be counted in this one.
        ConsoleTest::Calls().clear();
        // The performer adds its records and animation slots to these two vectors, which lets the
        // tests read them directly after a change.
        performer.SetAbilityLists(&abilities, &slots);
    }

    // Returns the index that UseAbility takes, or -1 for a null ability. The record keeps its
    // default level of 1, on which the level checks further down build.
    int Learn(CAbility* ability, int slot = 2)
    {
        SAbilityRecord record;
        record.ability = ability;
        return performer.AddAbility(record, slot);
    }
    // A self ability recording "performed" with the given times and cost.
    CAbility* Timed(const std::string& name, float castTime, float delay, float cooldown, float cost = 0.0f)
    {
        return AbilityTest::Write(name, "self",
                                  "<trigger>" + name + "</trigger><casttime value=\"" +
                                      std::to_string(castTime) + "\"/><delay value=\"" +
                                      std::to_string(delay) + "\"/><cooldown value=\"" +
                                      std::to_string(cooldown) + "\"/><manacost value=\"" +
                                      std::to_string(cost) + "\"/>" + AbilityTest::Recording(name));
    }
    // Counts the words recorded since the last clear. An ability made by Timed records one word
    // each time it acts, so this is the number of performances.
    size_t Performed() const { return ConsoleTest::Calls().size(); }

    // Declared before the actor: the performer points at them to its end.
    std::vector<SAbilityRecord> abilities;
    std::vector<int> slots;
    CActor actor{L"caster"};
    CAbilityPerformer& performer = actor.mAbilityPerformer;
};
} // namespace

TEST_F(CAbilityPerformerTest, AUseRunsItsCastDelayAndCooldownStepByStep)
{
    struct Case
    {
        const char* what;
        // Seconds of preparation already spent, taken from the cast first and then from the delay.
        // With 0.7 s the cast of 0.5 s is over and 0.2 s of the 0.3 s delay is gone, so the actor
        // stays busy for 0.1 s.
        float prepared;
        // Seconds after the use; -1 for "at once, before any step".
        float performedAt;
        float freeAt;
    };
    const Case cases[] = {
        {"cast from the start", 0.0f, 0.5f, 0.8f},
        {"prepared past the cast: performed at once, busy for the rest", 0.7f, -1.0f, 0.1f},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        std::vector<SAbilityRecord> records;
        std::vector<int> animationSlots;
        CActor caster(L"timed");
        CAbilityPerformer& timed = caster.mAbilityPerformer;
        timed.SetAbilityLists(&records, &animationSlots);
        SAbilityRecord record;
        // The cooldown ends 2.0 + 0.3 = 2.3 s after the use in both cases: neither the cast time
        // nor the preparation moves that moment.
        record.ability = Timed("bolt", 0.5f, 0.3f, 2.0f);
        ASSERT_EQ(timed.AddAbility(record, 7), 0);
        ConsoleTest::Calls().clear();

        ASSERT_EQ(timed.UseAbility(0, c.prepared), uarStarted);
        EXPECT_EQ(timed.GetAnimationSlot(), 7);
        EXPECT_EQ(timed.GetState(),
                  c.performedAt < 0.0f ? CAbilityPerformer::stDelay : CAbilityPerformer::stCasting);
        // Here -1 means performed within the call itself and -2 means not yet performed. The loop
        // below replaces only the -2, so an ability that acted at once keeps its mark.
        float performedAt = Performed() == 1 ? -1.0f : -2.0f;
        float freeAt = -1.0f;
        float usableAt = -1.0f;
        // At most 120 steps, or 3 s, which is past the expected 2.3 s. A cooldown that failed to
        // end would fail the checks below rather than hang the test.
        for (int step = 1; step <= 120 && usableAt < 0.0f; ++step)
        {
            timed.Update(kStep);
            const float t = step * kStep;
            if (performedAt == -2.0f && Performed() == 1)
                performedAt = t;
            if (freeAt < 0.0f && timed.GetState() == CAbilityPerformer::stIdle)
                freeAt = t;
            // The exact comparison relies on the countdown stopping at zero instead of running
            // below it.
            if (timed.mEntries[0].cooldownLeft == 0.0f)
                usableAt = t;
        }
        EXPECT_EQ(Performed(), 1u);
        if (c.performedAt < 0.0f)
            EXPECT_EQ(performedAt, -1.0f);
        else
            EXPECT_NEAR(performedAt, c.performedAt, kStep * 1.01f);
        EXPECT_NEAR(freeAt, c.freeAt, kStep * 1.01f);
        // The cooldown counts from the use, over the delay.
        EXPECT_NEAR(usableAt, 2.3f, kStep * 1.01f);
        EXPECT_EQ(timed.UseAbility(0, 0.0f), uarStarted);
    }
}

TEST_F(CAbilityPerformerTest, AnAbilityWithoutAnyTimeIsPerformedAtOnceAndLeavesTheActorFree)
{
    const int index = Learn(Timed("instant", 0.0f, 0.0f, 0.0f));
    ConsoleTest::Calls().clear();
    EXPECT_EQ(performer.UseAbility(index, 0.0f), uarStarted);
    EXPECT_EQ(ConsoleTest::RecordedWords(), std::vector<std::wstring>{L"instant"});
    EXPECT_EQ(performer.GetState(), CAbilityPerformer::stIdle);
    EXPECT_EQ(performer.GetBusyTime(), 0.0f);
    // The ability acted inside UseAbility and left no phase behind, so a later step must not
    // perform it a second time.
    performer.Update(kStep);
    EXPECT_EQ(Performed(), 1u);
    // Free, so it can be used again at once.
    EXPECT_EQ(performer.UseAbility(index, 0.0f), uarStarted);
    EXPECT_EQ(Performed(), 2u);
}

TEST_F(CAbilityPerformerTest, RefusalsSayWhy)
{
    const int bolt = Learn(Timed("bolt", 0.5f, 0.3f, 2.0f));
    const int other = Learn(Timed("other", 0.5f, 0.3f, 2.0f));
    // From here bolt is both cooling down and keeping the actor busy, while other is merely
    // blocked by the busy actor. The two refusals below thus show which test comes first.
    ASSERT_EQ(performer.UseAbility(bolt, 0.0f), uarStarted);
    // The cooldown is tested before the busy time.
    EXPECT_EQ(performer.UseAbility(bolt, 0.0f), uarCoolingDown);
    EXPECT_EQ(performer.UseAbility(other, 0.0f), uarBusy);
    // Two abilities are learnt, so the valid indices are 0 and 1; -1 and 2 are the nearest values
    // outside on either side.
    EXPECT_EQ(performer.UseAbility(-1, 0.0f), uarNoSuchAbility);
    EXPECT_EQ(performer.UseAbility(2, 0.0f), uarNoSuchAbility);
    // A record whose ability failed to load is never added.
    EXPECT_EQ(Learn(nullptr), -1);
    EXPECT_EQ(abilities.size(), 2u);
}

TEST_F(CAbilityPerformerTest, TheCostIsPaidFromManaOrHealthOrRefused)
{
    const int cheap = Learn(Timed("cheap", 0.0f, 0.0f, 0.0f, 5.0f));
    // The cost is 5: 8 mana pays once and leaves 3, which is too little for a second use. The
    // refused use must leave the 3 untouched.
    actor.mStats.mMana = 8.0f;
    EXPECT_EQ(performer.UseAbility(cheap, 0.0f), uarStarted);
    EXPECT_FLOAT_EQ(actor.mStats.mMana, 3.0f);
    EXPECT_EQ(performer.UseAbility(cheap, 0.0f), uarNotEnoughMana);
    EXPECT_FLOAT_EQ(actor.mStats.mMana, 3.0f);

    // While a healthcast effect holds, HP pays, and too little HP refuses.
    actor.mHealthcastCount = 1;
    // Mana still stands at 3, below the cost, so this use can succeed only if health pays instead:
    // 50 - 5 = 45.
    actor.mStats.mHP = 50.0f;
    EXPECT_EQ(performer.UseAbility(cheap, 0.0f), uarStarted);
    EXPECT_FLOAT_EQ(actor.mStats.mHP, 45.0f);
    EXPECT_FLOAT_EQ(actor.mStats.mMana, 3.0f);
    // Health equal to the cost is refused too: paying 5 out of 5 would leave the caster with none.
    actor.mStats.mHP = 5.0f;
    EXPECT_EQ(performer.UseAbility(cheap, 0.0f), uarNotEnoughHealth);
    EXPECT_FLOAT_EQ(actor.mStats.mHP, 5.0f);
}

TEST_F(CAbilityPerformerTest, AnActorWithoutStatsUsesOnlyFreeAbilities)
{
    std::vector<SAbilityRecord> records;
    std::vector<int> animationSlots;
    StatlessActor ghost(L"ghost");
    CAbilityPerformer& ghostly = ghost.mAbilityPerformer;
    ghostly.SetAbilityLists(&records, &animationSlots);
    SAbilityRecord free;
    free.ability = Timed("free", 0.0f, 0.0f, 0.0f);
    SAbilityRecord costly;
    costly.ability = AbilityTest::Write("costly", "self", "<name>Costly</name><manacost value=\"5\"/>");
    ASSERT_EQ(ghostly.AddAbility(free, 2), 0);
    ASSERT_EQ(ghostly.AddAbility(costly, 2), 1);

    RecordedDiagnostics diagnostics;
    // An ability with a cost is refused with a warning that carries the ability's name. The free
    // one afterwards starts without a warning, so missing stats matter only when there is
    // something to pay.
    EXPECT_EQ(ghostly.UseAbility(1, 0.0f), uarNotEnoughMana);
    EXPECT_EQ(diagnostics.Take(),
              "WARNING while performing ability Costly: tried to drain mana on object not "
              "having any. aborting\n");
    EXPECT_EQ(ghostly.UseAbility(0, 0.0f), uarStarted);
    EXPECT_EQ(diagnostics.Text(), "");
}

TEST_F(CAbilityPerformerTest, AChannelDrainsManaAndBreaksOnEmptyManaOrTime)
{
    // A focus cost and a longest duration make this ability a channel. It takes 3 mana a second
    // for at most 4 s, and its cooldown of 6 s is longer than the channel itself.
    CAbility* channel = AbilityTest::Write("channel", "self",
                                           "<cooldown value=\"6\"/><focus-mana-cost value=\"3\"/>"
                                           "<focus-max-duration value=\"4\"/>" +
                                               AbilityTest::Recording("channel"));
    ASSERT_NE(channel, nullptr);
    ASSERT_TRUE(channel->mFocus);
    const int index = Learn(channel);
    const int other = Learn(Timed("other", 0.0f, 0.0f, 0.0f));
    RecordedDiagnostics diagnostics;

    // Time runs out: 4 s of 3 mana a second.
    ASSERT_EQ(performer.UseAbility(index, 0.0f), uarStarted);
    ASSERT_TRUE(performer.mFocus);
    // A second reference keeps the focus object alive after the performer lets go of it, so that
    // its inactive state can still be read below.
    RefCntPtr<CFocusObject> token = performer.mFocus;
    float brokenAt = -1.0f;
    // Bounded at 200 steps, or 5 s, one second more than the channel may last. If it did not
    // break, brokenAt would stay at -1 and fail the check.
    for (int step = 1; step <= 200 && brokenAt < 0.0f; ++step)
    {
        performer.Update(kStep);
        if (!performer.mFocus)
            brokenAt = step * kStep;
    }
    EXPECT_NEAR(brokenAt, 4.0f, kStep * 1.01f);
    // The caster starts with 100 mana, and 4 s at 3 a second take 12 of it. The tolerance of 0.1
    // covers one step's drain of 0.075.
    EXPECT_NEAR(actor.mStats.mMana, 100.0f - 12.0f, 0.1f);
    EXPECT_EQ(token->mActive, 0);
    EXPECT_EQ(diagnostics.Take(), "Focus broken!\n");

    // The mana runs out: the step whose drain is not below the mana left
    // breaks the channel and takes nothing.
    performer.mEntries[index].cooldownLeft = 0.0f;
    // The cooldown had to be cleared by hand before this use: the channel broke after about 4 s,
    // with some 2 s of its 6 s still to run.
    ASSERT_EQ(performer.UseAbility(index, 0.0f), uarStarted);
    // One step drains 3 * 0.025 = 0.075. The first step leaves 0.1 - 0.075 = 0.025; the second
    // would need 0.075 again, which is more than is left, so the channel breaks and the 0.025
    // stays.
    actor.mStats.mMana = 0.1f;
    performer.Update(kStep);
    EXPECT_TRUE(performer.mFocus);
    EXPECT_NEAR(actor.mStats.mMana, 0.025f, 1e-5f);
    performer.Update(kStep);
    EXPECT_FALSE(performer.mFocus);
    EXPECT_NEAR(actor.mStats.mMana, 0.025f, 1e-5f);
    EXPECT_EQ(diagnostics.Take(), "Focus broken!\n");

    // Refusals before the start keep the channel; a start ends it.
    performer.mEntries[index].cooldownLeft = 0.0f;
    actor.mStats.mMana = 100.0f;
    ASSERT_EQ(performer.UseAbility(index, 0.0f), uarStarted);
    // Neither an unknown index nor an ability that is cooling down gets as far as starting, so the
    // running channel and its mana drain must survive both refusals.
    EXPECT_EQ(performer.UseAbility(7, 0.0f), uarNoSuchAbility);
    EXPECT_EQ(performer.UseAbility(index, 0.0f), uarCoolingDown);
    EXPECT_TRUE(performer.mFocus);
    EXPECT_EQ(diagnostics.Text(), "");
    EXPECT_EQ(performer.UseAbility(other, 0.0f), uarStarted);
    EXPECT_FALSE(performer.mFocus);
    EXPECT_EQ(diagnostics.Take(), "Focus broken!\n");
    // With no channel running there is nothing to break: the call answers false and prints no
    // second message.
    EXPECT_FALSE(performer.BreakFocus());
    EXPECT_EQ(diagnostics.Text(), "");
}

TEST_F(CAbilityPerformerTest, BreakingAChannelEndsTheEffectsItStarted)
{
    // Both last 10 s on the caster; only the channel's hold its focus.
    const std::string lasting = "<effect type=\"timed\"><time value=\"10\"/>"
                                "<effect type=\"restore-mana\"><amount value=\"1\"/></effect></effect>";
    const int channel = Learn(AbilityTest::Write(
        "channel", "self", "<focus-mana-cost value=\"1\"/><focus-max-duration value=\"8\"/>" + lasting));
    const int plain = Learn(AbilityTest::Write("plain", "self", lasting));
    RecordedDiagnostics diagnostics;

    ASSERT_EQ(performer.UseAbility(channel, 0.0f), uarStarted);
    // The whole actor is stepped here, not just the performer, because the effects under test are
    // held in the actor's own list.
    actor.Update(kStep);
    ASSERT_EQ(actor.mAppliedEffects.GetEntries().size(), 1u);
    ASSERT_TRUE(actor.mAppliedEffects.GetEntries()[0].effect->mFocus);

    // A use of another ability breaks the channel; the channel's effect ends
    // in the next step, the other ability's stays.
    ASSERT_EQ(performer.UseAbility(plain, 0.0f), uarStarted);
    EXPECT_EQ(diagnostics.Take(), "Focus broken!\n");
    actor.Update(kStep);
    // One entry again, but a different one: it has no focus, so the channel's effect has gone and
    // the other ability's has been attached.
    ASSERT_EQ(actor.mAppliedEffects.GetEntries().size(), 1u);
    EXPECT_FALSE(actor.mAppliedEffects.GetEntries()[0].effect->mFocus);
    // One more second, well inside the 10 s the effect lasts. An effect without a focus must not
    // be swept away later by the broken channel.
    for (int step = 0; step < 40; ++step)
        actor.Update(kStep);
    EXPECT_EQ(actor.mAppliedEffects.GetEntries().size(), 1u);
}

TEST_F(CAbilityPerformerTest, ReadyAbilitiesAreThoseNotCoolingDown)
{
    Learn(Timed("one", 0.0f, 0.0f, 1.0f));
    const int two = Learn(Timed("two", 0.0f, 0.0f, 1.0f));
    Learn(Timed("three", 0.0f, 0.0f, 1.0f));
    ASSERT_EQ(performer.UseAbility(two, 0.0f), uarStarted);
    // The list starts with a value of its own to show that indices are appended and nothing is
    // cleared. The result 3 matches the length of the whole list, not the two indices added.
    std::vector<int> ready{42};
    EXPECT_EQ(performer.GetReadyAbilities(ready), 3);
    EXPECT_EQ(ready, (std::vector<int>{42, 0, 2}));
}

TEST_F(CAbilityPerformerTest, TheDefaultAttackIsPickedAmongUsableAbilitiesOnly)
{
    CAbility* passive = AbilityTest::Write("tough", "passive", "");
    CAbility* spark = AbilityTest::Write("spark", "export", "");
    CAbility* strike = Timed("strike", 0.0f, 0.0f, 0.0f);
    Learn(passive);
    Learn(spark);
    // Set to the export ability on purpose. Neither learnt ability can serve as an attack, so the
    // choice must stay as it is and print nothing.
    performer.mDefaultAttack = 1;
    RecordedDiagnostics diagnostics;
    performer.RandomizeDefaultAttack();
    EXPECT_EQ(performer.mDefaultAttack, 1);
    EXPECT_EQ(diagnostics.Text(), "");

    // Now there is exactly one candidate, at index 2, so the random pick has a certain outcome and
    // the test can name it.
    Learn(strike);
    performer.RandomizeDefaultAttack();
    EXPECT_EQ(performer.mDefaultAttack, 2);
    EXPECT_EQ(diagnostics.Text(), "Ability set to abilities/strike.xml\n");
}

TEST_F(CAbilityPerformerTest, PassiveEffectsActFromTheStartAndAgainAtEachLevel)
{
    // A lasting console effect speaks once a second while it is attached.
    auto second = [this]
    {
        // 41 steps are 1.025 s: enough to pass one full second despite rounding, and too short for
        // a second word.
        for (int step = 0; step < 41; ++step)
            actor.mAppliedEffects.Update(kStep);
    };
    CAbility* aura = AbilityTest::Write("aura", "passive", AbilityTest::Recording("aura"));
    const int index = Learn(aura);
    second();
    EXPECT_EQ(ConsoleTest::RecordedWords(), std::vector<std::wstring>{L"aura"});
    EXPECT_TRUE(performer.mAbilitiesChanged);
    // The source tells where the effect comes from: the ability first, then the actor who has it.
    ASSERT_TRUE(performer.mEntries[index].source);
    EXPECT_EQ(performer.mEntries[index].source->mPrimary.kind, eskAbility);
    EXPECT_EQ(performer.mEntries[index].source->mPrimary.ability, aura);
    EXPECT_EQ(performer.mEntries[index].source->mSecondary.kind, eskActor);
    EXPECT_EQ(performer.mEntries[index].source->mSecondary.object.Get(), &actor);
    EXPECT_EQ(performer.mEntries[index].context->mAspects.Get(aLevel), 1.0f);

    // The next level replaces the effect rather than adding a second one.
    performer.IncreaseAbilityLevel(index);
    // The context is remade at the new level as well. If the old effect had stayed attached beside
    // the new one, the next second would record two more words instead of one.
    EXPECT_EQ(abilities[index].level, 2);
    EXPECT_EQ(performer.mEntries[index].context->mAspects.Get(aLevel), 2.0f);
    second();
    EXPECT_EQ(ConsoleTest::RecordedWords(), (std::vector<std::wstring>{L"aura", L"aura"}));
    // Passive and export abilities do nothing when used.
    ConsoleTest::Calls().clear();
    // The use is accepted rather than refused, yet no word is recorded: a passive acts through its
    // attached effect and not through being used.
    EXPECT_EQ(performer.UseAbility(index, 0.0f), uarStarted);
    EXPECT_TRUE(ConsoleTest::Calls().empty());
}

TEST_F(CAbilityPerformerTest, SettingByTriggerReplacesTheAbilityOfThatTriggerOrAddsIt)
{
    CAbility* first = Timed("aa", 0.0f, 0.0f, 0.0f);
    CAbility* second = AbilityTest::Write("second", "self", "<trigger>aa</trigger>");
    CAbility* third = AbilityTest::Write("third", "self", "<trigger>ab</trigger>");
    // Learnt with slot 4, so that the check below can tell a slot kept from the old ability from
    // one set anew.
    Learn(first, 4);
    // Learning has raised this flag already; it is lowered so that the check below sees only what
    // the replacement does.
    performer.mAbilitiesChanged = false;

    SAbilityRecord record;
    record.ability = second;
    record.level = 3;
    performer.SetAbilityByTrigger(record, "aa");
    ASSERT_EQ(abilities.size(), 1u);
    EXPECT_EQ(abilities[0].ability, second);
    // The replacement does not take over slot 4: an ability set by trigger gets slot 1, as does
    // the one added further down.
    EXPECT_EQ(slots[0], 1);
    EXPECT_TRUE(performer.mAbilitiesChanged);
    EXPECT_EQ(performer.mEntries[0].source->mPrimary.ability, second);
    EXPECT_EQ(performer.mEntries[0].context->mAspects.Get(aLevel), 3.0f);

    record.ability = third;
    performer.SetAbilityByTrigger(record, "ab");
    ASSERT_EQ(abilities.size(), 2u);
    EXPECT_EQ(abilities[1].ability, third);
    EXPECT_EQ(slots, (std::vector<int>{1, 1}));
    EXPECT_EQ(performer.FindAbilityIndex(third), 1);
    // The replaced ability can no longer be found, while the new one with another trigger was
    // appended at index 1.
    EXPECT_EQ(performer.FindAbilityIndex(first), -1);
}

TEST_F(CAbilityPerformerTest, AReplacedPassiveTakesItsEffectAlong)
{
    CAbility* tough = AbilityTest::Write("tough", "passive",
                                         "<effect type=\"modify\"><aspect value=\"maxhp\"/>"
                                         "<amount value=\"1.2\"/></effect>");
    ASSERT_NE(tough, nullptr);
    const float base = actor.mStats.mCurrent.Get(aMaxHP);
    SAbilityRecord record;
    record.ability = tough;
    performer.SetAbilityByTrigger(record, "");
    // The value with one copy of the effect is the mark. Setting the same passive twice more must
    // come back to it, which holds only if each replacement removes the old effect before or as it
    // adds its own.
    const float once = actor.mStats.mCurrent.Get(aMaxHP);
    EXPECT_GT(once, base);
    performer.SetAbilityByTrigger(record, "");
    performer.SetAbilityByTrigger(record, "");
    EXPECT_EQ(abilities.size(), 1u);
    EXPECT_FLOAT_EQ(actor.mStats.mCurrent.Get(aMaxHP), once);
}

TEST_F(CAbilityPerformerTest, HoldingIsOnlyForAnIdleActorAndTheTimesOfTheLastAbilityStay)
{
    const int index = Learn(Timed("bolt", 0.5f, 0.3f, 2.0f));
    // Only the address counts: the test compares the pointer with what the performer returns and
    // does not read through it.
    const SAnimation* pose = reinterpret_cast<const SAnimation*>(&actor);
    float cooldown = 0.0f;
    float delay = 0.0f;
    float castTime = 0.0f;
    // Before the first use there are no times to report, so the call answers false.
    EXPECT_FALSE(performer.GetCurrentAbilityTimes(cooldown, delay, castTime));

    performer.SetHolding(pose);
    EXPECT_EQ(performer.GetState(), CAbilityPerformer::stHolding);
    EXPECT_EQ(performer.GetHoldingAnimation(), pose);
    performer.SetHolding(nullptr);
    EXPECT_EQ(performer.GetState(), CAbilityPerformer::stIdle);

    // A holding actor starts at once; a casting one does not hold.
    performer.SetHolding(pose);
    ASSERT_EQ(performer.UseAbility(index, 0.0f), uarStarted);
    // Clearing the hold must not force the state to idle here, as that would cut off the cast now
    // under way.
    performer.SetHolding(nullptr);
    EXPECT_EQ(performer.GetState(), CAbilityPerformer::stCasting);
    ASSERT_TRUE(performer.GetCurrentAbilityTimes(cooldown, delay, castTime));
    EXPECT_FLOAT_EQ(cooldown, 2.0f);
    EXPECT_FLOAT_EQ(delay, 0.3f);
    EXPECT_FLOAT_EQ(castTime, 0.5f);
    // 40 steps are 1 s, more than the 0.5 s cast and 0.3 s delay together.
    for (int step = 0; step < 40; ++step)
        performer.Update(kStep);
    EXPECT_EQ(performer.GetState(), CAbilityPerformer::stIdle);
    // After the delay the times of the last ability are still there.
    EXPECT_TRUE(performer.GetCurrentAbilityTimes(cooldown, delay, castTime));
}

TEST_F(CAbilityPerformerTest, ContextsAreRemadeWhenTheOwnerChangesOrABonusWaits)
{
    const int index = Learn(Timed("bolt", 0.0f, 0.0f, 0.0f));
    // The reference held here keeps the first context alive. Without it a new context might be
    // created at the freed address, and comparing the pointers further down would prove nothing.
    RefCntPtr<CExecutionContext> first = performer.GetContext(index);
    EXPECT_EQ(performer.GetContext(index).Get(), first.Get());

    // Changing the owner's strength makes the cached context stale, so the next request must build
    // another one that carries the new value.
    actor.mStats.SetAspect(aStrength, 30.0f);
    RefCntPtr<CExecutionContext> changed = performer.GetContext(index);
    EXPECT_NE(changed.Get(), first.Get());
    EXPECT_EQ(changed->mAspects.Get(aStrength), 30.0f);

    actor.mPendingLevelBonus = 2;
    // The record's level 1 plus the waiting bonus of 2 gives 3. Asking for the context takes the
    // bonus, so a further request would not add it again.
    RefCntPtr<CExecutionContext> boosted = performer.GetContext(index);
    EXPECT_EQ(boosted->mAspects.Get(aLevel), 3.0f);
    EXPECT_EQ(actor.mPendingLevelBonus, 0);

    // An index without an ability still yields a usable context with the actor as its caster, not
    // null.
    RefCntPtr<CExecutionContext> none = performer.GetContext(-1);
    ASSERT_TRUE(none);
    EXPECT_EQ(none->mCaster.Get(), &actor);
}

// "increase-next-ability-level" raises the level of the next cast, whatever
// its times: the cast that takes the bonus acts at the raised level, once.
TEST_F(CAbilityPerformerTest, TheNextCastBonusServesTheNextCastOnce)
{
    CAbility* charge = AbilityTest::Write(
        "charge", "self", "<effect type=\"increase-next-ability-level\"><amount value=\"2\"/></effect>");
    ASSERT_NE(charge, nullptr);
    const int chargeIndex = Learn(charge);
    struct Case
    {
        float castTime;
        float delay;
    };
    // The four pairs cover each way through a use: cast alone, cast and delay, delay alone, and
    // acting at once. The bonus must not be lost or doubled at any of these transitions.
    for (const Case& c : {Case{0.2f, 0.0f}, Case{0.2f, 0.1f}, Case{0.0f, 0.1f}, Case{0.0f, 0.0f}})
    {
        SCOPED_TRACE("cast time " + std::to_string(c.castTime) + ", delay " + std::to_string(c.delay));
        // Level 1, so the check passes only at the raised level 3.
        CAbility* boosted = AbilityTest::Write(
            "boosted-" + std::to_string(c.castTime) + "-" + std::to_string(c.delay), "self",
            "<casttime value=\"" + std::to_string(c.castTime) + "\"/><delay value=\"" +
                std::to_string(c.delay) + "\"/><effect type=\"list\">" + AbilityTest::Recording("cast") +
                "<effect type=\"check-level\"><amount value=\"3\"/>" + AbilityTest::Recording("boosted") +
                "</effect></effect>");
        ASSERT_NE(boosted, nullptr);
        const int index = Learn(boosted);
        // A failed ASSERT in here leaves only the lambda; the test itself goes on. The loop is
        // bounded at 100 steps, or 2.5 s, far more than the longest case of 0.3 s.
        auto castToTheEnd = [&](int ability)
        {
            ASSERT_EQ(performer.UseAbility(ability, 0.0f), uarStarted);
            for (int step = 0; step < 100 && performer.GetState() != CAbilityPerformer::stIdle; ++step)
                performer.Update(kStep);
            ASSERT_EQ(performer.GetState(), CAbilityPerformer::stIdle);
        };
        castToTheEnd(chargeIndex);
        // The charging ability is a use too, and it must not spend the bonus it has just given.
        EXPECT_EQ(actor.mPendingLevelBonus, 2);
        ConsoleTest::Calls().clear();
        castToTheEnd(index);
        EXPECT_EQ(ConsoleTest::RecordedWords(), (std::vector<std::wstring>{L"cast", L"boosted"}));
        EXPECT_EQ(actor.mPendingLevelBonus, 0);
        // Used up: the cast after it is at the ability's own level.
        ConsoleTest::Calls().clear();
        // Without the bonus the level is 1 again, so the check for 3 fails and only the first
        // effect of the list speaks.
        castToTheEnd(index);
        EXPECT_EQ(ConsoleTest::RecordedWords(), std::vector<std::wstring>{L"cast"});
    }
}

TEST_F(CAbilityPerformerTest, CastTimeAndDelayEffectsActInTheirPhases)
{
    // The cast slows the caster to half, the delay to a quarter; each lasts
    // only through its own phase.
    CAbility* bolt = AbilityTest::Write(
        "phased", "self",
        "<casttime value=\"0.1\"/><delay value=\"0.1\"/>" + AbilityTest::Recording("hit") +
            "<cast-time-effect type=\"modify\"><aspect value=\"speed\"/><amount value=\"0.5\"/>"
            "</cast-time-effect><delay-effect type=\"modify\"><aspect value=\"speed\"/>"
            "<amount value=\"0.25\"/></delay-effect>");
    ASSERT_NE(bolt, nullptr);
    const int index = Learn(bolt);
    const float speed = actor.mStats.mCurrent.Get(aSpeed);
    auto step = [this]
    {
        // Effects are stepped before the performer, so an effect the performer attaches or ends in
        // this step is not stepped until the next one.
        actor.mAppliedEffects.Update(kStep);
        performer.Update(kStep);
    };
    ASSERT_EQ(performer.UseAbility(index, 0.0f), uarStarted);
    step();
    EXPECT_FLOAT_EQ(actor.mStats.mCurrent.Get(aSpeed), speed * 0.5f);
    EXPECT_TRUE(ConsoleTest::RecordedWords().empty());
    // The delay begins as the cast ends, just as the ability acts.
    while (performer.GetState() == CAbilityPerformer::stCasting)
        step();
    ASSERT_EQ(performer.GetState(), CAbilityPerformer::stDelay);
    EXPECT_EQ(ConsoleTest::RecordedWords(), std::vector<std::wstring>{L"hit"});
    // Exactly a quarter, not an eighth: had the cast's halving still been attached, the speed
    // would be 0.5 * 0.25 = 0.125 of the base.
    EXPECT_FLOAT_EQ(actor.mStats.mCurrent.Get(aSpeed), speed * 0.25f);
    // Eight steps are 0.2 s, twice the delay of 0.1 s. Both effects must then be gone and the
    // speed back at its first value.
    for (int i = 0; i < 8; ++i)
        step();
    EXPECT_EQ(performer.GetState(), CAbilityPerformer::stIdle);
    EXPECT_FLOAT_EQ(actor.mStats.mCurrent.Get(aSpeed), speed);

    // Prepared past the cast: no cast phase, the delay at once.
    ConsoleTest::Calls().clear();
    performer.mEntries[index].cooldownLeft = 0.0f;
    // Of the 0.15 s prepared, 0.1 s covers the whole cast and 0.05 s goes off the delay, so the
    // ability acts within this call and the actor is already slowed when it returns.
    ASSERT_EQ(performer.UseAbility(index, 0.15f), uarStarted);
    EXPECT_EQ(ConsoleTest::RecordedWords(), std::vector<std::wstring>{L"hit"});
    EXPECT_EQ(performer.GetState(), CAbilityPerformer::stDelay);
    EXPECT_FLOAT_EQ(actor.mStats.mCurrent.Get(aSpeed), speed * 0.25f);
}

// Recovering ends the delay after an ability, with its effect, and hands
// back the cooldown of the use the world interrupted (a strike that began a
// conversation), once: every other cooldown goes on from where it stood. A
// cast under way goes on and acts, its ability still cooling down.
TEST_F(CAbilityPerformerTest, RecoveringEndsTheDelayAndOnlyTheInterruptedCooldown)
{
    CAbility* strike = AbilityTest::Write("strike", "self",
                                          "<delay value=\"0.3\"/><cooldown value=\"0.5\"/>" +
                                              AbilityTest::Recording("strike") +
                                              "<delay-effect type=\"modify\"><aspect value=\"speed\"/>"
                                              "<amount value=\"0.25\"/></delay-effect>");
    CAbility* bolt = Timed("bolt", 0.3f, 0.1f, 2.0f);
    CAbility* mend = Timed("mend", 0.0f, 0.0f, 4.0f);
    ASSERT_NE(strike, nullptr);
    ASSERT_NE(bolt, nullptr);
    ASSERT_NE(mend, nullptr);
    const auto struck = static_cast<size_t>(Learn(strike));
    const auto cast = static_cast<size_t>(Learn(bolt));
    const auto mended = static_cast<size_t>(Learn(mend));
    const float speed = actor.mStats.mCurrent.Get(aSpeed);
    // This ability has no cast or delay, so it leaves the actor free and serves only as a long
    // cooldown of 4 s that the recoveries below must not touch.
    ASSERT_EQ(performer.UseAbility(static_cast<int>(mended), 0.0f), uarStarted);
    performer.Update(kStep);
    ASSERT_GT(performer.mEntries[mended].cooldownLeft, 3.0f);

    struct Case
    {
        const char* what;
        bool interrupted;
    };
    const Case cases[] = {
        {"the world stopped in the strike's delay", false},
        {"the strike began a conversation", true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        performer.mEntries[struck].cooldownLeft = 0.0f;
        ASSERT_EQ(performer.UseAbility(static_cast<int>(struck), 0.0f), uarStarted);
        ASSERT_EQ(performer.GetState(), CAbilityPerformer::stDelay);
        ASSERT_FLOAT_EQ(actor.mStats.mCurrent.Get(aSpeed), speed * 0.25f);
        // One step makes the cooldown differ from its starting value, 0.5 + 0.3 = 0.8 s, so that a
        // recovery which set it back to the full time would be noticed.
        performer.Update(kStep);
        const float strikeLeft = performer.mEntries[struck].cooldownLeft;
        const float mendLeft = performer.mEntries[mended].cooldownLeft;
        ASSERT_GT(strikeLeft, 0.5f);
        if (c.interrupted)
            performer.MarkInterrupted(strike);
        performer.Recover();
        EXPECT_EQ(performer.GetState(), CAbilityPerformer::stIdle);
        EXPECT_FLOAT_EQ(actor.mStats.mCurrent.Get(aSpeed), speed);
        // Exact values can be compared because recovering lets no time pass: the cooldown either
        // stays at what it was or is set to zero.
        EXPECT_EQ(performer.mEntries[struck].cooldownLeft, c.interrupted ? 0.0f : strikeLeft);
        EXPECT_EQ(performer.mEntries[mended].cooldownLeft, mendLeft) << "another ability's cooldown";
        EXPECT_EQ(performer.UseAbility(static_cast<int>(mended), 0.0f), uarCoolingDown);
    }
    // The interruption is handed back once.
    performer.mEntries[struck].cooldownLeft = 0.4f;
    // No new mark was made since the last recovery, so the strike's cooldown of 0.4 s must stay.
    performer.Recover();
    EXPECT_EQ(performer.mEntries[struck].cooldownLeft, 0.4f);

    // An interrupted cast goes on, and keeps its cooldown.
    ConsoleTest::Calls().clear();
    performer.mEntries[struck].cooldownLeft = 0.0f;
    ASSERT_EQ(performer.UseAbility(static_cast<int>(cast), 0.0f), uarStarted);
    ASSERT_EQ(performer.GetState(), CAbilityPerformer::stCasting);
    performer.MarkInterrupted(bolt);
    // The mark names the ability being cast, but recovering ends only a delay. The cast keeps its
    // state, and its cooldown is not handed back since the ability is still going to act.
    performer.Recover();
    EXPECT_EQ(performer.GetState(), CAbilityPerformer::stCasting);
    EXPECT_GT(performer.mEntries[cast].cooldownLeft, 0.0f);
    for (int i = 0; i < 20 && Performed() == 0; ++i)
        performer.Update(kStep);
    // The wait allows 20 steps, or 0.5 s, against a cast of 0.3 s, and the recovery must not have
    // kept the cast from acting.
    EXPECT_EQ(Performed(), 1u);
}
