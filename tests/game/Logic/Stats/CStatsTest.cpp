/*
 * Checks the record of a creature's or object's numbers: base and current aspects, hit points and
 * mana, each with its own limits. A change of a base aspect also reaches the current one, a
 * changed maximum trims the hit points or mana, and a record with an owner passes radius, speed
 * and death on to it. The tests drive the setters on records with and without an owner and compare
 * the stored fields afterwards. Records can also be filled from XML or blended from two others.
 */
#include "Logic/Stats/CStats.h"

#include "Logic/CPhysical.h"
#include "Logic/CPhysicalManager.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>

namespace
{
// A physical that owns its stats, as actors and obstacles do, and counts
// how often it is killed.
class CBarrel : public CPhysical
{
public:
    // CPhysical is built before mStats, so the record receives a pointer to an owner whose base
    // part already exists.
    explicit CBarrel(const std::wstring& name = L"barrel") : CPhysical(name), mStats(this) {}
    CStats* GetStats() override { return &mStats; }
    // Counts every call, including one on a barrel that is already dead, and then lets the base
    // class do the real work.
    void Kill() override
    {
        ++mKills;
        CPhysical::Kill();
    }

    CStats mStats;
    int mKills = 0;
};

// Every ordered comparison with NaN is false, so a clamp made of plain comparisons can let it
// through; the cases below pin down what each setter does with it.
const float kNaN = std::numeric_limits<float>::quiet_NaN();
const float kInf = std::numeric_limits<float>::infinity();
} // namespace

TEST(CAspectBatchTest, DefaultsAndTheChangeCounter)
{
    CAspectBatch batch;
    batch.SetDefaults();
    // aspectCount also counts noAspect, so there is one flag fewer than its value.
    for (int i = 0; i < Aspects::aspectCount - 1; ++i)
    {
        const int aspect = 1 << i;
        const float expected = aspect == aSpeed                         ? 5.0f
                               : aspect == aMaxHP || aspect == aMaxMana ? 100.0f
                               : aspect == aMass                        ? 1.0f
                                                                        : 0.0f;
        EXPECT_EQ(batch.Get(aspect), expected) << i;
    }
    // Equal to the number of aspects with a default other than 0: speed, both maxima and mass.
    // Setting a value that is already there does not count as a change, as the next two lines
    // show.
    EXPECT_EQ(batch.mChanges, 4);
    batch.Set(aSpeed, 5.0f);
    EXPECT_EQ(batch.mChanges, 4);
    batch.Set(aSpeed, 6.0f);
    EXPECT_EQ(batch.mChanges, 5);
    // A combined mask stands for its highest aspect.
    EXPECT_EQ(CAspectBatch::IndexOf(aSpeed | aLevel), 6);
    // Index 0 belongs to noAspect, so a flag's index is its bit number plus one: aSpeed is bit 5
    // and has index 6.
    EXPECT_EQ(CAspectBatch::IndexOf(noAspect), 0);
    for (int i = 0; i + 1 < Aspects::aspectCount; ++i)
        EXPECT_EQ(CAspectBatch::IndexOf(1 << i), i + 1) << i;
}

TEST(CStatsTest, RangesLoadFromTheMinAndMaxAttributesAndInterpolate)
{
    TempFolder folder;
    XmlDocument document(folder.Write("stats.xml", "<root type=\"enemy\">\n"
                                                   "  <maxhp min=\"40\" max=\"60\"/>\n"
                                                   "  <strength min=\"2\" max=\"4\"/>\n"
                                                   "  <mass max=\"2\"/>\n"
                                                   "</root>"),
                         "root");
    CStats min;
    CStats max;
    // The same document fills both records; the second argument picks the attribute that is read
    // from each element.
    min.LoadFromXml(document, "min");
    max.LoadFromXml(document, "max");
    EXPECT_EQ(min.mBase.Get(aMaxHP), 40.0f);
    EXPECT_EQ(max.mBase.Get(aStrength), 4.0f);
    // A missing aspect element or attribute reads 0; mass never reaches 0.
    EXPECT_EQ(min.mBase.Get(aSpeed), 0.0f);
    // The mass element has no "min" attribute, so the base reads 0 and the current value is raised
    // to the floor of 1e-7.
    EXPECT_EQ(min.mCurrent.Get(aMass), 1e-7f);
    // Loading fills the hit points up to the loaded maximum. Without a maxmana element that
    // maximum is 0, and so is the mana.
    EXPECT_EQ(min.mHP, 40.0f);
    EXPECT_EQ(max.mHP, 60.0f);
    EXPECT_EQ(max.mMana, 0.0f);

    CStats stats;
    // A quarter of the way: 40 + 0.25 * 20 = 45 and 2 + 0.25 * 2 = 2.5. These numbers are exact in
    // binary, so EXPECT_EQ is enough.
    stats.Interpolate(min, max, 0.25f);
    EXPECT_EQ(stats.mBase.Get(aMaxHP), 45.0f);
    EXPECT_EQ(stats.mCurrent.Get(aMaxHP), 45.0f);
    EXPECT_EQ(stats.mBase.Get(aStrength), 2.5f);
    EXPECT_EQ(stats.mHP, 45.0f);
}

TEST(CStatsTest, AnOwnedRecordReachesItsOwner)
{
    CBarrel* owner = CPhysicalManager::GetSingleton()->Create<CBarrel>(L"barrel");
    CStats& stats = owner->mStats;
    stats.SetBaseAspect(aRadius, 0.75f);
    EXPECT_EQ(owner->mRadius, 0.75f);
    // The vector has length 5, equal to the default speed. Setting the speed to 2.5 has to halve
    // both parts, which keeps the direction.
    owner->mVelocity = sf::Vector2f(3.0f, 4.0f);
    stats.SetAspect(aSpeed, 2.5f);
    EXPECT_FLOAT_EQ(owner->mVelocity.x, 1.5f);
    EXPECT_FLOAT_EQ(owner->mVelocity.y, 2.0f);

    stats.SetMana(150.0f);
    EXPECT_EQ(stats.mMana, 100.0f);
    stats.SetMana(-1.0f);
    EXPECT_EQ(stats.mMana, 0.0f);

    // Exactly 0 hit points does not kill; below 0 does.
    stats.SetHP(0.0f);
    EXPECT_FALSE(owner->mDead);
    // The hit points are already 0 here, so the kill follows from the value asked for and not from
    // the clamped one that is stored.
    stats.SetHP(-1.0f);
    EXPECT_EQ(stats.mHP, 0.0f);
    EXPECT_TRUE(owner->mDead);
    EXPECT_TRUE(owner->mKilled);
}

TEST(CStatsTest, HitPointsAreClampedAndBelow0KillTheOwnerOnce)
{
    struct SCase
    {
        const char* name;
        float hp;
        // The setters return nothing, so their lambdas use the comma operator to yield true; only
        // the ConsumeHP cases return a result of their own.
        std::function<bool(CStats&)> change;
        float expectedHP;
        bool expectedResult;
        int expectedKills;
    };
    // ConsumeHP pays only if something is left afterwards: 49 of 50 leaves 1, while 50 of 50 is
    // refused and changes nothing. SubtractHP has no such guard and may reach 0 or go past it,
    // which kills.
    const SCase cases[] = {
        {"SetHP -1", 50.0f, [](CStats& s) { return s.SetHP(-1.0f), true; }, 0.0f, true, 1},
        {"SetHP 0", 50.0f, [](CStats& s) { return s.SetHP(0.0f), true; }, 0.0f, true, 0},
        {"SetHP over the maximum", 50.0f, [](CStats& s) { return s.SetHP(150.0f), true; }, 100.0f, true, 0},
        {"SetHP NaN", 50.0f, [](CStats& s) { return s.SetHP(kNaN), true; }, 50.0f, true, 0},
        {"SetHP +inf", 50.0f, [](CStats& s) { return s.SetHP(kInf), true; }, 100.0f, true, 0},
        {"SetHP -inf", 50.0f, [](CStats& s) { return s.SetHP(-kInf), true; }, 0.0f, true, 1},
        {"AddHP", 50.0f, [](CStats& s) { return s.AddHP(30.0f), true; }, 80.0f, true, 0},
        {"AddHP NaN", 50.0f, [](CStats& s) { return s.AddHP(kNaN), true; }, 50.0f, true, 0},
        {"SubtractHP to exactly 0", 50.0f, [](CStats& s) { return s.SubtractHP(50.0f), true; }, 0.0f, true,
         0},
        {"SubtractHP below 0", 50.0f, [](CStats& s) { return s.SubtractHP(60.0f), true; }, 0.0f, true, 1},
        {"ConsumeHP below the hit points", 50.0f, [](CStats& s) { return s.ConsumeHP(49.0f); }, 1.0f, true,
         0},
        {"ConsumeHP of all the hit points", 50.0f, [](CStats& s) { return s.ConsumeHP(50.0f); }, 50.0f, false,
         0},
        {"ConsumeHP NaN", 50.0f, [](CStats& s) { return s.ConsumeHP(kNaN); }, 50.0f, false, 0},
    };
    for (const SCase& c : cases)
    {
        // Each case gets its own barrel, so the kill count starts at 0 and no earlier death
        // carries over.
        CBarrel owner;
        owner.mStats.SetHP(c.hp);
        EXPECT_EQ(c.change(owner.mStats), c.expectedResult) << c.name;
        EXPECT_EQ(owner.mStats.mHP, c.expectedHP) << c.name;
        EXPECT_EQ(owner.mKills, c.expectedKills) << c.name;
    }
    // A record without an owner clamps the same and kills nobody.
    CStats alone;
    alone.SetHP(-1.0f);
    EXPECT_EQ(alone.mHP, 0.0f);
}

TEST(CStatsTest, ManaIsClampedByItsOwnRules)
{
    struct SCase
    {
        const char* name;
        float mana;
        std::function<bool(CStats&)> change;
        float expectedMana;
        bool expectedResult;
    };
    // Only AddMana lacks a lower limit: 40 - 50 stays at -10, while SetMana and DrainMana stop at
    // 0. ConsumeMana refuses a cost equal to the mana, just as ConsumeHP does. NaN leaves the mana
    // unchanged in all of these calls.
    const SCase cases[] = {
        {"SetMana over the maximum", 40.0f, [](CStats& s) { return s.SetMana(150.0f), true; }, 100.0f, true},
        {"SetMana below 0", 40.0f, [](CStats& s) { return s.SetMana(-5.0f), true; }, 0.0f, true},
        {"SetMana NaN", 40.0f, [](CStats& s) { return s.SetMana(kNaN), true; }, 40.0f, true},
        {"AddMana", 40.0f, [](CStats& s) { return s.AddMana(15.0f), true; }, 55.0f, true},
        {"AddMana over the maximum", 40.0f, [](CStats& s) { return s.AddMana(80.0f), true; }, 100.0f, true},
        // No lower clamp.
        {"AddMana below 0", 40.0f, [](CStats& s) { return s.AddMana(-50.0f), true; }, -10.0f, true},
        {"AddMana NaN", 40.0f, [](CStats& s) { return s.AddMana(kNaN), true; }, 40.0f, true},
        {"AddMana +inf", 40.0f, [](CStats& s) { return s.AddMana(kInf), true; }, 100.0f, true},
        {"DrainMana", 40.0f, [](CStats& s) { return s.DrainMana(15.0f), true; }, 25.0f, true},
        {"DrainMana below 0", 40.0f, [](CStats& s) { return s.DrainMana(50.0f), true; }, 0.0f, true},
        {"DrainMana NaN", 40.0f, [](CStats& s) { return s.DrainMana(kNaN), true; }, 40.0f, true},
        {"DrainMana +inf", 40.0f, [](CStats& s) { return s.DrainMana(kInf), true; }, 0.0f, true},
        {"ConsumeMana below the mana", 40.0f, [](CStats& s) { return s.ConsumeMana(39.5f); }, 0.5f, true},
        {"ConsumeMana of exactly the mana", 40.0f, [](CStats& s) { return s.ConsumeMana(40.0f); }, 40.0f,
         false},
        {"ConsumeMana NaN", 40.0f, [](CStats& s) { return s.ConsumeMana(kNaN); }, 40.0f, false},
    };
    for (const SCase& c : cases)
    {
        // No owner is needed here; a new record already has the default maximum of 100, which the
        // upper clamp relies on.
        CStats stats;
        stats.SetMana(c.mana);
        EXPECT_EQ(c.change(stats), c.expectedResult) << c.name;
        EXPECT_EQ(stats.mMana, c.expectedMana) << c.name;
    }
}

TEST(CStatsTest, AspectsKeepHitPointsManaAndMassInBounds)
{
    CBarrel owner;
    CStats& stats = owner.mStats;
    stats.SetHP(80.0f);
    stats.SetMana(70.0f);
    // Lowering a maximum below the value lowers the value; raising it later
    // does not raise it back.
    stats.SetBaseAspect(aMaxHP, 30.0f);
    // The maximum of mana is changed through the current aspect and that of the hit points through
    // the base, so both routes are shown to trim the value.
    stats.SetAspect(aMaxMana, 20.0f);
    EXPECT_EQ(stats.mHP, 30.0f);
    EXPECT_EQ(stats.mMana, 20.0f);
    stats.SetBaseAspect(aMaxHP, 200.0f);
    stats.SetAspect(aMaxMana, 200.0f);
    EXPECT_EQ(stats.mHP, 30.0f);
    EXPECT_EQ(stats.mMana, 20.0f);
    EXPECT_EQ(stats.mCurrent.Get(aMaxHP), 200.0f);
    // Losing hit points to a lowered maximum, here 80 to 30, is no kill.
    EXPECT_EQ(owner.mKills, 0);

    for (const float mass : {-3.0f, 0.0f})
    {
        stats.SetBaseAspect(aMass, mass);
        // The base keeps the raw number, even a negative one; only the current mass is held above
        // 0.
        EXPECT_EQ(stats.mBase.Get(aMass), mass);
        EXPECT_EQ(stats.mCurrent.Get(aMass), 1e-7f);
    }
}

TEST(CStatsTest, InterpolationFactorsOutsideTheRangeStayAtItsEnds)
{
    CStats min;
    CStats max;
    min.SetBaseAspect(aStrength, 2.0f);
    max.SetBaseAspect(aStrength, 6.0f);
    // Both values lie below the default maximum of 100, so SetHP stores them unclamped.
    min.SetHP(40.0f);
    max.SetHP(60.0f);
    struct
    {
        float f;
        float strength;
        float hp;
    } const cases[] = {{-1.0f, 2.0f, 40.0f}, {0.0f, 2.0f, 40.0f}, {0.5f, 4.0f, 50.0f},  {1.0f, 6.0f, 60.0f},
                       {1.5f, 6.0f, 60.0f},  {kNaN, 2.0f, 40.0f}, {-kInf, 2.0f, 40.0f}, {kInf, 6.0f, 60.0f}};
    // Factors below 0 act as 0 and those above 1 as 1; NaN takes the lower end.
    for (const auto& c : cases)
    {
        CStats stats;
        stats.Interpolate(min, max, c.f);
        EXPECT_EQ(stats.mBase.Get(aStrength), c.strength) << c.f;
        EXPECT_EQ(stats.mCurrent.Get(aStrength), c.strength) << c.f;
        // The hit points are blended from the two records' own hit points and not refilled to the
        // maximum: a factor of 0.5 gives 50, although the maximum is 100 in both.
        EXPECT_EQ(stats.mHP, c.hp) << c.f;
    }
}
