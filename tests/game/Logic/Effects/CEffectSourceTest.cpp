/*
 * Checks how an effect source remembers what caused an effect: which actor stands behind it, what
 * its dump prints and what its halves keep alive. A source has a primary and a secondary half,
 * each with a kind that says whether it refers to an object, an applied effect or a further
 * source. GetPhysical follows chained halves until it reaches an actor. The tests build sources
 * through the factories or the fixture's helpers and read results from return values, recorded
 * diagnostics and the global effect counters. Causes in a chain are held by reference count,
 * whereas an actor is only referred to.
 */
#include "Logic/Effects/CEffectSource.h"

#include "Logic/Abilities/CAbility.h"
#include "Logic/CActor.h"
#include "Logic/CBullet.h"
#include "support/EffectCountersCheck.h"
#include "support/RecordedDiagnostics.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <memory>
#include <string>

namespace
{
// What GetPhysical is expected to log when both halves yield an actor. Tests compare the whole
// recorded text, so the newline is part of it.
const char* const kConfused = "ah! confused while determining physical source!\n";

// The printed form of %p differs between C libraries, so expected dumps are built with the running
// platform's own form, for null as well.
std::string PointerText(const void* pointer)
{
    // snprintf cuts the text at the buffer's size and still terminates it, so a longer form would
    // be shortened, not overrun.
    char text[64];
    std::snprintf(text, sizeof text, "%p", pointer);
    return text;
}

// The actors, the bullet and the ability are members, so they outlive the sources that a test body
// holds in local variables.
class CEffectSourceTest : public EffectCountersCheck
{
protected:
    CEffectSourceTest()
    {
        // The coordinates are exact in binary, so the dumps show them without rounding noise, 4.5
        // as 4.500000 and 0.25 as 0.250000.
        archer.SetPosition(sf::Vector2f(3.0f, 4.5f));
        mage.SetPosition(sf::Vector2f(-1.0f, 0.25f));
        arrow.SetPosition(sf::Vector2f(1.0f, 2.0f));
        fireball.mName = "data/abilities/fireball.xml";
    }

    RefCntPtr<CEffectSource> ActorSource(CActor& actor) { return CEffectSource::Init(eskActor, &actor); }
    // The new source has nothing of its own: its primary half only links to the cause, so whatever
    // GetPhysical finds has come through the link. A null cause is allowed and leaves a chained
    // half without a next source.
    RefCntPtr<CEffectSource> ChainedTo(const RefCntPtr<CEffectSource>& cause)
    {
        RefCntPtr<CEffectSource> source(new CEffectSource());
        CEffectSource::SetChained(source->mPrimary, cause);
        return source;
    }

    CActor archer{L"archer"};
    CActor mage{L"mage"};
    CBullet arrow{L"arrow"};
    CAbility fireball;
};
} // namespace

// The kind of a half decides, not the real type of its object: the archer stored as
// eskGenericPhysical gives null, while the same archer stored as eskActor is found. Chained halves
// pass the question on, here through up to two links.
TEST_F(CEffectSourceTest, OnlyActorsCountAsThePhysicalBehindASource)
{
    struct SCase
    {
        const char* name;
        // A callable rather than a finished source, so that each source exists only during its own
        // pass of the loop.
        std::function<RefCntPtr<CEffectSource>()> make;
        CActor* expected;
        std::string errors;
    };
    const SCase cases[] = {
        {"actor", [&] { return ActorSource(archer); }, &archer, ""},
        {"chained to an actor", [&] { return ChainedTo(ActorSource(mage)); }, &mage, ""},
        {"chained twice", [&] { return ChainedTo(ChainedTo(ActorSource(archer))); }, &archer, ""},
        {"chained to nothing", [&] { return ChainedTo(RefCntPtr<CEffectSource>()); }, nullptr, ""},
        {"bullet", [&] { return CEffectSource::CEffectSourceFromBullet(&arrow); }, nullptr, ""},
        {"actor as a generic physical", [&] { return CEffectSource::Init(eskGenericPhysical, &archer); },
         nullptr, ""},
        {"ability", [&] { return CEffectSource::Init(eskAbility, &fireball); }, nullptr, ""},
        {"bullet chained to an actor",
         [&]
         {
             // The bullet in the primary half offers no actor, so the secondary alone answers with
             // the mage and nothing is logged.
             RefCntPtr<CEffectSource> source = CEffectSource::CEffectSourceFromBullet(&arrow);
             source->SetSecondaryChained(ActorSource(mage));
             return source;
         },
         &mage, ""},
        {"both halves: the secondary wins",
         [&]
         {
             // The primary half answers with the archer and the secondary with the mage.
             // GetPhysical logs the conflict but still returns a result, the mage.
             RefCntPtr<CEffectSource> source = ActorSource(archer);
             source->SetSecondaryChained(ActorSource(mage));
             return source;
         },
         &mage, kConfused},
    };
    for (const SCase& c : cases)
    {
        RefCntPtr<CEffectSource> source = c.make();
        // Recording starts once the source is built, so only the output of GetPhysical is
        // compared. An empty errors text demands silence.
        RecordedDiagnostics recorded;
        CActor* physical = source->GetPhysical();
        EXPECT_EQ(recorded.Text(), c.errors) << c.name;
        EXPECT_EQ(physical, c.expected) << c.name;
    }
}

// The source does not own the actor it names. When the actor is destroyed the reference reads null
// instead of dangling, also when it is reached through a chain.
TEST_F(CEffectSourceTest, ASourceOutlivingItsActorFindsNoPhysical)
{
    auto doomed = std::make_unique<CActor>(L"doomed");
    RefCntPtr<CEffectSource> source = ChainedTo(CEffectSource::Init(eskActor, doomed.get()));
    EXPECT_EQ(source->GetPhysical(), doomed.get());
    doomed.reset();
    EXPECT_EQ(source->GetPhysical(), nullptr);

    RecordedDiagnostics recorded;
    source->Dump(0);
    // The half keeps its kind after its object has gone, so the line still says Actor, with a null
    // pointer, an empty name and zero coordinates.
    EXPECT_EQ(recorded.Text(), "prim: Next: \n\tprim: Actor: " + PointerText(nullptr) +
                                   " () at 0.000000, 0.000000\n\tsec:  NONE\nsec:  NONE\n");
}

TEST_F(CEffectSourceTest, KindsThatHoldAPhysical)
{
    const struct
    {
        EEffectSourceKind kind;
        bool has;
    } cases[] = {{eskNone, false},          {eskChained, true},          {eskBullet, true},
                 {eskAbility, false},       {eskDetector, true},         {eskAppliedEffect, false},
                 {eskActor, true},          {eskDelayingAbility, false}, {eskCastingAbility, false},
                 {eskGenericPhysical, true}};
    for (const auto& c : cases)
    {
        // Only the kind is filled in. A chained half with no next source still counts as holding a
        // physical, so HasPhysical answers from the kind alone.
        CEffectSourceHalf half;
        half.kind = c.kind;
        EXPECT_EQ(CEffectSource::HasPhysical(half), c.has) << c.kind;
    }
}

TEST_F(CEffectSourceTest, ADumpOfAChainedSourceIndentsTheCauseOneTabFurther)
{
    RefCntPtr<CEffectSource> source = CEffectSource::CEffectSourceFromBullet(&arrow);
    source->SetSecondaryChained(ActorSource(archer));
    RecordedDiagnostics recorded;
    source->Dump(0);
    // The nested source prints both its halves one level deeper. The actor's address is taken as a
    // CPhysical pointer to match the dump, since a base part need not share the address of the
    // whole object.
    EXPECT_EQ(recorded.Text(), "prim: Bullet: " + PointerText(&arrow) +
                                   " at 1.000000, 2.000000\n"
                                   "sec:  Next: \n"
                                   "\tprim: Actor: " +
                                   PointerText(static_cast<CPhysical*>(&archer)) +
                                   " (archer) at 3.000000, 4.500000\n"
                                   "\tsec:  NONE\n");
}

// Each row fills only the primary half, so the line for the secondary is the same throughout.
// Dump(2) must put two tabs before both lines.
TEST_F(CEffectSourceTest, EachKindOfHalfDumpsItsOwnLine)
{
    RefCntPtr<CAppliedEffect> effect = CAppliedEffect::Create();
    // A recognisable value, which shows that the dump identifies an applied effect by its mOffset.
    effect->mOffset = 17;
    struct SCase
    {
        std::function<RefCntPtr<CEffectSource>()> make;
        std::string primary;
    };
    // Ability kinds print the ability's mName, and the generic physical row ends after the name,
    // without the position that the actor row shows.
    const SCase cases[] = {
        {[&] { return RefCntPtr<CEffectSource>(new CEffectSource()); }, "NONE\n"},
        {[&] { return ChainedTo(RefCntPtr<CEffectSource>()); }, "Next: NULL\n"},
        {[&] { return CEffectSource::Init(eskAbility, &fireball); },
         "Ability: data/abilities/fireball.xml\n"},
        {[&] { return CEffectSource::Init(eskDetector, &arrow); },
         "Detector/explosion: " + PointerText(&arrow) + " at 1.000000, 2.000000\n"},
        {[&] { return CEffectSource::CEffectSourceFromAppliedEffect(effect); }, "AE for offset 17\n"},
        {[&] { return ActorSource(mage); },
         "Actor: " + PointerText(static_cast<CPhysical*>(&mage)) + " (mage) at -1.000000, 0.250000\n"},
        {[&] { return CEffectSource::Init(eskDelayingAbility, &fireball); },
         "Delaying ability: data/abilities/fireball.xml\n"},
        {[&] { return CEffectSource::Init(eskCastingAbility, &fireball); },
         "Casting ability: data/abilities/fireball.xml\n"},
        {[&] { return CEffectSource::Init(eskGenericPhysical, &archer); },
         "Generic physical: " + PointerText(static_cast<CPhysical*>(&archer)) + " (archer)\n"},
    };
    for (const SCase& c : cases)
    {
        RefCntPtr<CEffectSource> source = c.make();
        RecordedDiagnostics recorded;
        source->Dump(2);
        EXPECT_EQ(recorded.Text(), "\t\tprim: " + c.primary + "\t\tsec:  NONE\n");
    }
}

// Takes one half through several kinds in turn. Each setter must release what the former kind
// held, or a counter would stay too high.
TEST_F(CEffectSourceTest, SettingAHalfLetsGoOfWhatItsNewKindDoesNotUse)
{
    // The counters are global, so later values are compared with this starting point and not with
    // zero.
    const int32_t sources = gEffectCounters.sources;
    RefCntPtr<CEffectSource> source = CEffectSource::Init(eskActor, &archer);
    EXPECT_EQ(source->mValid, 1);
    EXPECT_EQ(source->mPrimary.kind, eskActor);
    EXPECT_EQ(source->mSecondary.kind, eskNone);
    EXPECT_EQ(gEffectCounters.sources, sources + 1);

    // Chained: the cause is held; the actor is no longer the half's object.
    CEffectSource::SetChained(source->mPrimary, ActorSource(mage));
    // One is the source itself, the other its new cause. The temporary pointer to the cause has
    // gone by now, so the half is its only owner.
    EXPECT_EQ(gEffectCounters.sources, sources + 2);
    EXPECT_EQ(source->mPrimary.kind, eskChained);
    EXPECT_EQ(source->mPrimary.object.Get(), nullptr);
    EXPECT_EQ(source->GetPhysical(), &mage);

    // An applied effect: the cause goes.
    {
        RefCntPtr<CAppliedEffect> effect = CAppliedEffect::Create();
        CEffectSource::SetAppliedEffect(source->mPrimary, effect);
        // The local pointer and the half each hold one reference. After the block only the half's
        // remains.
        EXPECT_EQ(effect->mRefCount, 2);
    }
    EXPECT_EQ(gEffectCounters.sources, sources + 1);
    EXPECT_EQ(source->mPrimary.kind, eskAppliedEffect);
    EXPECT_EQ(source->mPrimary.effect->mRefCount, 1);

    // A bullet: the applied effect goes.
    const int32_t effects = gEffectCounters.appliedEffects;
    // The half is the sole owner here, so replacing its content destroys the applied effect and
    // the counter drops by one.
    CEffectSource::SetBullet(source->mPrimary, &arrow);
    EXPECT_EQ(gEffectCounters.appliedEffects, effects - 1);
    EXPECT_EQ(source->mPrimary.kind, eskBullet);
    EXPECT_EQ(source->mPrimary.object.Get(), &arrow);
    EXPECT_FALSE(source->mPrimary.effect);
    EXPECT_FALSE(source->mPrimary.next);

    // A chained half that gives way to a bullet lets go of its cause.
    CEffectSource::SetChained(source->mSecondary, ActorSource(mage));
    // The primary half is a bullet by now and holds no source, so the second one counted is the
    // secondary's cause.
    EXPECT_EQ(gEffectCounters.sources, sources + 2);
    CEffectSource::SetBullet(source->mSecondary, &arrow);
    EXPECT_EQ(gEffectCounters.sources, sources + 1);
}

TEST_F(CEffectSourceTest, AChainKeepsItsCausesAliveUntilItsLastReferenceGoes)
{
    const int32_t sources = gEffectCounters.sources;
    RefCntPtr<CEffectSource> cause = ActorSource(archer);
    RefCntPtr<CEffectSource> derived = CEffectSource::CEffectSourceFromBullet(&arrow);
    derived->SetSecondaryChained(cause);
    RefCntPtr<CEffectSource> last = ChainedTo(derived);
    // The links run from last to derived to cause. With the two local pointers released, each
    // earlier source is held only by the one chained to it, so all three still count; releasing
    // last then frees the whole chain.
    cause.Release();
    derived.Release();
    EXPECT_EQ(gEffectCounters.sources, sources + 3);
    EXPECT_EQ(last->GetPhysical(), &archer);
    last.Release();
    EXPECT_EQ(gEffectCounters.sources, sources);
}
