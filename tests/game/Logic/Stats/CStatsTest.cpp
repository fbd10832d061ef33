#include "Logic/Stats/CStats.h"

#include "Logic/CPhysical.h"
#include "Logic/CPhysicalManager.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

TEST(CAspectBatchTest, DefaultsAndTheChangeCounter)
{
    CAspectBatch batch;
    batch.SetDefaults();
    for (int i = 0; i < Aspects::aspectCount - 1; ++i)
    {
        const int aspect = 1 << i;
        const float expected = aspect == aSpeed                         ? 5.0f
                               : aspect == aMaxHP || aspect == aMaxMana ? 100.0f
                               : aspect == aMass                        ? 1.0f
                                                                        : 0.0f;
        EXPECT_EQ(batch.Get(aspect), expected) << i;
    }
    EXPECT_EQ(batch.mChanges, 4);
    batch.Set(aSpeed, 5.0f);
    EXPECT_EQ(batch.mChanges, 4);
    batch.Set(aSpeed, 6.0f);
    EXPECT_EQ(batch.mChanges, 5);
    // A combined mask stands for its highest aspect.
    EXPECT_EQ(CAspectBatch::IndexOf(aSpeed | aLevel), 6);
    EXPECT_EQ(CAspectBatch::IndexOf(noAspect), 0);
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
    min.LoadFromXml(document, "min");
    max.LoadFromXml(document, "max");
    EXPECT_EQ(min.mBase.Get(aMaxHP), 40.0f);
    EXPECT_EQ(max.mBase.Get(aStrength), 4.0f);
    // A missing aspect element or attribute reads 0; mass never reaches 0.
    EXPECT_EQ(min.mBase.Get(aSpeed), 0.0f);
    EXPECT_EQ(min.mCurrent.Get(aMass), 1e-7f);
    EXPECT_EQ(min.mHP, 40.0f);
    EXPECT_EQ(max.mHP, 60.0f);
    EXPECT_EQ(max.mMana, 0.0f);

    CStats stats;
    stats.Interpolate(min, max, 0.25f);
    EXPECT_EQ(stats.mBase.Get(aMaxHP), 45.0f);
    EXPECT_EQ(stats.mCurrent.Get(aMaxHP), 45.0f);
    EXPECT_EQ(stats.mBase.Get(aStrength), 2.5f);
    EXPECT_EQ(stats.mHP, 45.0f);
}

TEST(CStatsTest, AnOwnedRecordReachesItsOwner)
{
    CPhysical* owner = CPhysicalManager::GetSingleton()->Create<CPhysical>(L"barrel");
    CStats stats(owner);
    stats.SetBaseAspect(aRadius, 0.75f);
    EXPECT_EQ(owner->mRadius, 0.75f);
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
    stats.SetHP(-1.0f);
    EXPECT_EQ(stats.mHP, 0.0f);
    EXPECT_TRUE(owner->mDead);
    EXPECT_TRUE(owner->mKilled);
}
