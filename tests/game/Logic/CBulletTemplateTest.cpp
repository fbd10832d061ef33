/*
 * Writes small bullet templates as XML into a temporary folder, loads them through
 * CResourceManager and checks the bullets that CreatePhysical makes from them. One template sets
 * ranges, effects, an animation and an image; the other has an animation alone, to show that the
 * image decides whether there is a sprite.
 */
#include "Logic/CBulletTemplate.h"

#include "CRand.h"
#include "Logic/CBullet.h"
#include "Logic/CPhysicalManager.h"
#include "Logic/PhysicalCategory.h"
#include "Rendering/CDisplayable.h"
#include "Rendering/animations/CAnimationManager.h"
#include "resourcemanager/CResourceManager.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

using System::Resource::CResourceManager;

namespace
{
// Gives null when the loaded template is not a CBulletTemplate, so callers assert the result
// before using it.
CBulletTemplate* LoadBullets(const TempFolder& folder, const std::string& name, const std::string& body)
{
    return dynamic_cast<CBulletTemplate*>(CResourceManager::GetSingleton()->GetTemplate(
        folder.Write(name, "<root type=\"bullet\">" + body + "</root>")));
}
} // namespace

TEST(CBulletTemplateTest, ABulletIsAnUnnamedPhysicalOfTheTemplatesSizeAndPicture)
{
    TempFolder folder;
    // The repeated "effect" elements are collected in document order, apart from "destroyEffect",
    // which has its own list.
    CBulletTemplate* bolts = LoadBullets(folder, "bolt.xml",
                                         "<scale min=\"0.5\" max=\"1.5\"/><radius min=\"0.1\" max=\"0.3\"/>"
                                         "<damage min=\"4\" max=\"6\"/><anim name=\"arrow-flight\"/>"
                                         "<image filename=\"data/physicals/sample/arrow.png\"/>"
                                         "<effect name=\"burn\"/><effect name=\"slow\"/>"
                                         "<destroyEffect name=\"spark\"/>");
    ASSERT_NE(bolts, nullptr);
    EXPECT_EQ(bolts->mDamageMin, 4.0f);
    EXPECT_EQ(bolts->mDamageMax, 6.0f);
    EXPECT_EQ(bolts->mEffects, (std::vector<std::string>{"burn", "slow"}));
    EXPECT_EQ(bolts->mDestroyEffects, std::vector<std::string>{"spark"});
    EXPECT_FALSE(bolts->AlwaysSpawn());

    // A fixed seed makes the random size the same in each run.
    CRand::GetSingleton()->Seed(5);
    CPhysical* bolt = bolts->CreatePhysical(L"bolt");
    ASSERT_NE(dynamic_cast<CBullet*>(bolt), nullptr);
    // The name handed to CreatePhysical is dropped, so the manager cannot find the bullet by it
    // either.
    EXPECT_EQ(bolt->mName, L"");
    EXPECT_EQ(CPhysicalManager::GetSingleton()->FindPhysical(L"bolt"), nullptr);
    EXPECT_EQ(bolt->mCategory, PHYSICAL_BULLET);
    EXPECT_EQ(bolt->mAnimation, CAnimationManager::GetSingleton()->CreateAnimationState("arrow-flight"));
    ASSERT_NE(bolt->mDisplayable, nullptr);
    // Size and radius at the same point of their ranges.
    const float f = bolt->mDisplayable->GetSizeX() - 0.5f;
    // The size range is 1 wide, so f is the fraction of the way through it: a size of 1.1 gives f
    // = 0.6 and a radius of 0.1 + 0.2 x 0.6 = 0.22.
    EXPECT_FLOAT_EQ(bolt->mRadius, 0.1f + 0.2f * f);
    EXPECT_EQ(bolt->mDisplayable->GetSizeY(), bolt->mDisplayable->GetSizeX());
}

TEST(CBulletTemplateTest, WithoutImagesABulletHasNoSpriteEvenWithAnAnimation)
{
    TempFolder folder;
    CBulletTemplate* sparks = LoadBullets(folder, "spark.xml", "<anim name=\"arrow-flight\"/>");
    ASSERT_NE(sparks, nullptr);
    CPhysical* spark = sparks->CreatePhysical(L"");
    EXPECT_FALSE(spark->mHasDisplayable);
    EXPECT_EQ(spark->mDisplayable, nullptr);
    EXPECT_EQ(spark->mCategory, PHYSICAL_BULLET);
}
