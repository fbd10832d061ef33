/*
 * Checks how obstacles are built from XML templates and how they come to their end. The template
 * tests fetch a template through the resource manager, either written into a temporary folder or
 * the sample crate, and let it create the obstacle. Kill, or hit points set below zero, marks an
 * obstacle destroyed. It is dead at once without a death animation, otherwise only when later
 * Update calls have covered the animation's length, and the physical manager's FrameStarted then
 * removes it.
 */
#include "Logic/CObstacle.h"

#include "CRand.h"
#include "Logic/CObstacleTemplate.h"
#include "Logic/CPhysicalManager.h"
#include "Logic/PhysicalCategory.h"
#include "Rendering/CDisplayable.h"
#include "Rendering/animations/AnimationState.h"
#include "Rendering/animations/CAnimationManager.h"
#include "resourcemanager/CResourceManager.h"
#include "support/FixtureData.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

using System::Resource::CResourceManager;

namespace
{
CObstacleTemplate* LoadObstacles(const TempFolder& folder, const std::string& name, const std::string& body)
{
    // The cast yields null for no template or one of another kind, so callers assert the result
    // before using it.
    return dynamic_cast<CObstacleTemplate*>(CResourceManager::GetSingleton()->GetTemplate(
        folder.Write(name, "<root type=\"obstacle\">" + body + "</root>")));
}
} // namespace

TEST(CObstacleTest, TheTemplateGivesStatsSizeAndColourFromOneFactor)
{
    TempFolder folder;
    CObstacleTemplate* barrels = LoadObstacles(folder, "barrel.xml",
                                               "<genre>barrel</genre>"
                                               "<scale min=\"1\" max=\"2\"/><radius min=\"0.2\" max=\"0.4\"/>"
                                               "<maxhp min=\"10\" max=\"20\"/>"
                                               "<def-anim>crate</def-anim><die-anim></die-anim>"
                                               "<color r=\"0.5\" g=\"0.25\" b=\"1\" a=\"1\"/>");
    ASSERT_NE(barrels, nullptr);
    EXPECT_EQ(barrels->mDieAnim, nullptr);
    // A fixed seed makes the drawn factor the same on every run.
    CRand::GetSingleton()->Seed(3);
    auto* barrel = dynamic_cast<CObstacle*>(barrels->CreatePhysical(L"barrel"));
    ASSERT_NE(barrel, nullptr);
    EXPECT_EQ(barrel->mCategory, PHYSICAL_OBSTACLE);
    EXPECT_EQ(barrel->mLayer, CObstacle::kLayer);
    EXPECT_EQ(barrel->mGenre, L"barrel");
    EXPECT_EQ(barrel->mAnimation, CAnimationManager::GetSingleton()->CreateAnimationState("crate"));
    EXPECT_EQ(barrel->mColor, (std::array<float, 4>{0.5f, 0.25f, 1.0f, 1.0f}));
    // Hit points, radius and size all lie at the same point of their ranges.
    const float f = barrel->GetStats()->mBase.Get(aMaxHP) / 10.0f - 1.0f;
    // With hit points from 10 to 20, f recovers the factor: 15 hit points would mean 0.5, a radius
    // of 0.3 and a size of 1.5. The strict bounds rule out a factor stuck at either end.
    EXPECT_GT(f, 0.0f);
    EXPECT_LT(f, 1.0f);
    EXPECT_FLOAT_EQ(barrel->GetStats()->mHP, 10.0f + 10.0f * f);
    EXPECT_FLOAT_EQ(barrel->mRadius, 0.2f + 0.2f * f);
    ASSERT_NE(barrel->mDisplayable, nullptr);
    EXPECT_FLOAT_EQ(barrel->mDisplayable->GetSizeX(), 1.0f + f);
}

TEST(CObstacleTest, WithoutADeathAnimationItIsDeadAtOnce)
{
    // Created straight from the manager, with no template to give it a death animation.
    CObstacle* obstacle = CPhysicalManager::GetSingleton()->Create<CObstacle>(L"rock");
    obstacle->Kill();
    EXPECT_TRUE(obstacle->mDestroyed);
    EXPECT_TRUE(obstacle->mDead);
    EXPECT_TRUE(obstacle->mKilled);
}

// The sample crate breaks in 0.6 s: it lies broken until then and is gone in
// the first sweep after.
TEST(CObstacleTest, ItDiesAfterItsDeathAnimation)
{
    FixtureData::InstallGame();
    auto* crates = dynamic_cast<CObstacleTemplate*>(
        CResourceManager::GetSingleton()->GetTemplate("data/physicals/obstacles/crate.xml"));
    ASSERT_NE(crates, nullptr);
    ASSERT_NE(crates->mDieAnim, nullptr);
    // The steps below are chosen around this length, so a changed sample stops the test here.
    ASSERT_FLOAT_EQ(crates->mDieAnim->GetLength(), 0.6f);
    CPhysicalManager* physicals = CPhysicalManager::GetSingleton();
    auto* crate = dynamic_cast<CObstacle*>(crates->CreatePhysical(L"crate"));
    ASSERT_NE(crate, nullptr);

    // A whole second is longer than the animation; had it counted, the crate would be gone too
    // early below.
    crate->Update(1.0f);
    EXPECT_FALSE(crate->mDead) << "an intact crate does not count";
    crate->GetStats()->SetHP(-5.0f);
    EXPECT_TRUE(crate->mDestroyed);
    EXPECT_FALSE(crate->mDead);
    EXPECT_EQ(crate->mAnimation, crates->mDieAnim);
    ASSERT_NE(crate->mDisplayable->GetAnimationState(), nullptr);
    EXPECT_FALSE(crate->mDisplayable->GetAnimationState()->looping);

    // Two steps make 0.5 s, still short of 0.6, so the sweep must leave the crate findable. The
    // third makes 0.75 s and sets mDead, but removal waits for the next FrameStarted.
    crate->Update(0.25f);
    crate->Update(0.25f);
    physicals->FrameStarted(0.0f);
    EXPECT_EQ(physicals->FindPhysical(L"crate"), crate);
    crate->Update(0.25f);
    EXPECT_TRUE(crate->mDead);
    physicals->FrameStarted(0.0f);
    EXPECT_EQ(physicals->FindPhysical(L"crate"), nullptr);
}
