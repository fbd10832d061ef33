/*
 * Checks the execution context made for a cast: a copy of the caster's aspects with the level set
 * for that cast. Create adds the caster's pending level bonus to a given level and uses the bonus
 * up, while CreateAtLevel leaves it alone. IsCurrent then tells whether an existing context still
 * fits a level and a caster whose aspects have not changed since. The tests build contexts from
 * actors with known aspects, or from a physical without stats, and compare levels, copied values
 * and change counts.
 */
#include "Logic/Effects/CExecutionContext.h"

#include "Logic/CActor.h"
#include "support/EffectCountersCheck.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace
{
class CExecutionContextTest : public EffectCountersCheck
{
protected:
    // The caster's own level 1 differs from the cast levels 3 and 4, so the results show which one
    // was used. Strength is a second aspect that has to arrive unaltered.
    CExecutionContextTest()
    {
        caster.mStats.SetBaseAspect(aLevel, 1.0f);
        caster.mStats.SetBaseAspect(aStrength, 12.0f);
    }

    CActor caster{L"caster"};
};
} // namespace

TEST_F(CExecutionContextTest, AContextCopiesTheCasterAtTheLevelOfTheCast)
{
    struct SCase
    {
        const char* name;
        int bonus;
        std::function<RefCntPtr<CExecutionContext>(CActor&)> make;
        float level;
        int bonusAfter;
    };
    // Create takes the level by pointer, with null meaning that none is given, so the value needs
    // a variable to point at.
    const int three = 3;
    // With level 3, a bonus of 2 gives 5 and a bonus of -1 gives 2, and the bonus is then 0. In
    // the last row no caster actor is passed, so the bonus is not used, yet the aspects are still
    // copied from the physical.
    const SCase cases[] = {
        {"level 3, bonus 2", 2, [&](CActor& a) { return CExecutionContext::Create(&a, &a, nullptr, &three); },
         5.0f, 0},
        {"level 3, no bonus", 0,
         [&](CActor& a) { return CExecutionContext::Create(&a, &a, nullptr, &three); }, 3.0f, 0},
        {"a negative bonus", -1,
         [&](CActor& a) { return CExecutionContext::Create(&a, &a, nullptr, &three); }, 2.0f, 0},
        {"no level: the caster's, bonus kept", 2,
         [&](CActor& a) { return CExecutionContext::Create(&a, &a, nullptr, nullptr); }, 1.0f, 2},
        {"at level 4: bonus kept", 2,
         [&](CActor& a) { return CExecutionContext::CreateAtLevel(&a, &a, nullptr, 4); }, 4.0f, 2},
        {"no caster actor: bonus kept", 2,
         [&](CActor& a) { return CExecutionContext::Create(nullptr, &a, nullptr, &three); }, 3.0f, 2},
    };
    for (const SCase& c : cases)
    {
        // Set again for each row, because the row before may have used the bonus up.
        caster.mPendingLevelBonus = c.bonus;
        RefCntPtr<CExecutionContext> context = c.make(caster);
        EXPECT_EQ(context->mAspects.Get(aLevel), c.level) << c.name;
        EXPECT_EQ(caster.mPendingLevelBonus, c.bonusAfter) << c.name;
        EXPECT_EQ(context->mAspects.Get(aStrength), 12.0f) << c.name;
        EXPECT_EQ(context->mCasterPhysical, &caster) << c.name;
        // Writing the cast level into the copy must not move its change count away from the
        // caster's, because the two have to match while the caster stays unchanged.
        EXPECT_EQ(context->mAspects.mChanges, caster.mStats.mCurrent.mChanges) << c.name;
    }
}

TEST_F(CExecutionContextTest, TheBonusServesOnlyTheNextContext)
{
    const int three = 3;
    caster.mPendingLevelBonus = 2;
    RefCntPtr<CExecutionContext> first = CExecutionContext::Create(&caster, &caster, nullptr, &three);
    // The same arguments as before, but the first context took 3 + 2 = 5 and cleared the bonus, so
    // this one stays at 3.
    RefCntPtr<CExecutionContext> second = CExecutionContext::Create(&caster, &caster, nullptr, &three);
    EXPECT_EQ(first->mAspects.Get(aLevel), 5.0f);
    EXPECT_EQ(second->mAspects.Get(aLevel), 3.0f);
    EXPECT_EQ(caster.mPendingLevelBonus, 0);
}

TEST_F(CExecutionContextTest, AContextWithoutACasterKeepsTheDefaultAspects)
{
    CPhysical statue(L"statue");
    RefCntPtr<CExecutionContext> context = CExecutionContext::CreateAtLevel(nullptr, &statue, nullptr, 2);
    CAspectBatch defaults;
    defaults.SetDefaults();
    // Aspects are single bits, so shifting left by one moves from each to the next.
    for (int aspect = aScale; aspect <= Aspects::lastAspect; aspect <<= 1)
        EXPECT_EQ(context->mAspects.Get(aspect), defaults.Get(aspect)) << aspect;
    // The level comes from the argument even though there are no stats to copy.
    EXPECT_EQ(context->mAspects.Get(aLevel), 2.0f);
    EXPECT_FALSE(context->mCaster);
}

TEST_F(CExecutionContextTest, ACurrentContextIsOneOfTheLevelWhoseCasterHasNotChanged)
{
    struct SCase
    {
        const char* name;
        int contextLevel;
        std::function<void(CActor&)> change;
        int level;
        bool current;
    };
    // The context is made at the first number, the actor is changed, and IsCurrent is asked about
    // the second number. Strength starts at 12, so writing 13 outdates the context, and so does a
    // new base speed.
    const SCase cases[] = {
        {"untouched", 3, [](CActor&) {}, 3, true},
        {"another level", 3, [](CActor&) {}, 4, false},
        // The copy's level differs from the caster's; writing it must not
        // hide the caster's next change.
        {"a real change", 3, [](CActor& a) { a.mStats.SetAspect(aStrength, 13.0f); }, 3, false},
        {"a base change", 3, [](CActor& a) { a.mStats.SetBaseAspect(aSpeed, 7.0f); }, 3, false},
        // At the caster's own level the copy's level is the caster's.
        {"a real change at the caster's level", 1, [](CActor& a) { a.mStats.SetAspect(aStrength, 13.0f); }, 1,
         false},
        // Storing the same value is no change.
        {"the same value again", 3, [](CActor& a) { a.mStats.SetAspect(aStrength, 12.0f); }, 3, true},
        {"hit points are no aspect", 3, [](CActor& a) { a.mStats.SetHP(10.0f); }, 3, true},
    };
    for (const SCase& c : cases)
    {
        // A fresh actor for each row keeps one row's changes out of the next.
        CActor actor(L"actor");
        actor.mStats.SetBaseAspect(aLevel, 1.0f);
        actor.mStats.SetBaseAspect(aStrength, 12.0f);
        RefCntPtr<CExecutionContext> context =
            CExecutionContext::Create(&actor, &actor, nullptr, &c.contextLevel);
        c.change(actor);
        EXPECT_EQ(CExecutionContext::IsCurrent(&actor, context.Get(), c.level), c.current) << c.name;
    }
}

// A physical without stats has nothing that could change, so a matching level is enough, even with
// a null physical. Without a context the answer is false whatever the level.
TEST_F(CExecutionContextTest, WithoutStatsOrContextOnlyTheLevelCounts)
{
    CPhysical statue(L"statue");
    RefCntPtr<CExecutionContext> context = CExecutionContext::CreateAtLevel(nullptr, &statue, nullptr, 2);
    EXPECT_TRUE(CExecutionContext::IsCurrent(&statue, context.Get(), 2));
    EXPECT_TRUE(CExecutionContext::IsCurrent(nullptr, context.Get(), 2));
    EXPECT_FALSE(CExecutionContext::IsCurrent(&statue, context.Get(), 1));
    EXPECT_FALSE(CExecutionContext::IsCurrent(&statue, nullptr, 2));
}

// The context does not keep its caster alive, so code that uses mCaster later has to expect null.
TEST_F(CExecutionContextTest, TheCasterReadsNullOnceItIsGone)
{
    auto doomed = std::make_unique<CActor>(L"doomed");
    RefCntPtr<CExecutionContext> context =
        CExecutionContext::CreateAtLevel(doomed.get(), doomed.get(), nullptr, 1);
    EXPECT_EQ(context->mCaster.Get(), doomed.get());
    doomed.reset();
    EXPECT_EQ(context->mCaster.Get(), nullptr);
}
