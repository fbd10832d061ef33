/*
 * Follows a single physical through its state and through the objects that hang on it: the main
 * sprite, the shadow and the scene node. The physical manager creates it, and its setters work
 * both before and after the sprites exist. SetImage, SetAnimation and CheckDisplayable make the
 * sprites, which then sit in layers of the drawable manager. Removal takes sprites and scene node
 * along, either at once through UnregisterPhysical or through Kill followed by the manager's
 * FrameStarted.
 */
#include "Logic/CPhysical.h"

#include "Logic/CPhysicalManager.h"
#include "Map/CMapManager.h"
#include "Map/CPhysicalQuadTree.h"
#include "Map/SceneNode.h"
#include "Rendering/CDisplayable.h"
#include "Rendering/CDrawableManager.h"
#include "Rendering/animations/AnimationState.h"
#include "Rendering/animations/SAnimation.h"
#include "support/LayerTestSupport.h"
#include "support/RecordedDiagnostics.h"
#include "support/TestImages.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace
{
class CPhysicalTest : public testing::Test
{
protected:
    CPhysical* Create(const std::wstring& name = L"") { return registry->Create<CPhysical>(name); }

    CPhysicalManager* registry = CPhysicalManager::GetSingleton();
    TempFolder folder;
    // Has to stay below folder: members are initialised in the order of declaration, and the
    // picture is written into that folder.
    const std::string image = TestImages::WriteSolid(folder, "red.png", 8, 8, sf::Color::Red);
};
} // namespace

TEST_F(CPhysicalTest, ShapesMovesAndTheStepKeepPositionsApart)
{
    CPhysical* physical = Create();
    EXPECT_EQ(physical->mRadius, 0.5f);
    physical->SetBox(sf::Vector2f(3.0f, 4.0f));
    EXPECT_EQ(physical->mShape, 1);
    // The radius becomes half the diagonal of the box: the root of 9 + 16 is 5, and half of it
    // 2.5.
    EXPECT_EQ(physical->mRadius, 2.5f);
    physical->SetRadius(0.25f);
    EXPECT_EQ(physical->mShape, 0);
    // In the other direction the box follows the radius, with sides of twice 0.25.
    EXPECT_EQ(physical->mBoxSize, sf::Vector2f(0.5f, 0.5f));

    physical->SetPosition(sf::Vector2f(1.0f, 2.0f), true);
    physical->mVelocity = sf::Vector2f(2.0f, 0.0f);
    // The step first keeps the old position as the previous one and then moves by velocity times
    // time, 2.0 * 0.5 = 1 tile.
    physical->Update(0.5f);
    EXPECT_EQ(physical->mPrevPosition, sf::Vector2f(1.0f, 2.0f));
    EXPECT_EQ(physical->mPosition, sf::Vector2f(2.0f, 2.0f));
    // With false the previous position stays behind; with true it is moved along, so that no
    // movement remains between the two.
    physical->SetPosition(sf::Vector2f(5.0f, 5.0f), false);
    EXPECT_EQ(physical->mPrevPosition, sf::Vector2f(1.0f, 2.0f));
    physical->SetPosition(sf::Vector2f(6.0f, 5.0f), true);
    EXPECT_EQ(physical->mPrevPosition, sf::Vector2f(6.0f, 5.0f));
}

TEST_F(CPhysicalTest, SpritesAreMadeOnDemandWhereThePhysicalStands)
{
    CPhysical* physical = Create();
    // Position, rotation and colour are set while no sprite exists; the sprites made later must
    // pick them up from the physical.
    physical->mHasShadow = true;
    physical->SetPosition(sf::Vector2f(2.0f, 3.0f));
    physical->SetRotation(90);
    physical->SetColor(0.0f, 1.0f, 0.0f, 1.0f);
    EXPECT_EQ(physical->mDisplayable, nullptr);

    physical->SetImage(image);
    CDisplayable* sprite = physical->mDisplayable;
    CDisplayable* shadow = physical->mShadow;
    ASSERT_NE(sprite, nullptr);
    ASSERT_NE(shadow, nullptr);
    EXPECT_TRUE(IsInLayer(sprite, CPhysical::kDefaultLayer));
    EXPECT_TRUE(IsInLayer(shadow, CPhysical::kShadowLayer));
    // Positions are in tiles and sprites in pixels, 64 to a tile: 2 and 3 become 128 and 192. The
    // shadow lies 0.1 tile further on both axes.
    EXPECT_EQ(sprite->mSprite.getPosition(), sf::Vector2f(128.0f, 192.0f));
    EXPECT_FLOAT_EQ(shadow->mSprite.getPosition().x, 2.1f * 64.0f);
    EXPECT_FLOAT_EQ(shadow->mSprite.getPosition().y, 3.1f * 64.0f);
    // Engine degrees turn counter-clockwise, the library's clockwise.
    EXPECT_EQ(sprite->mSprite.getRotation(), 270.0f);
    // 90 engine degrees are -90 for SFML, which reports angles from 0 up to 360 and so gives 270.
    EXPECT_EQ(shadow->mSprite.getRotation(), 270.0f);
    EXPECT_EQ(sprite->GetStaticImageName(), image);
    EXPECT_EQ(shadow->GetStaticImageName(), image);
    EXPECT_EQ(sprite->mSprite.getColor(), sf::Color(0, 255, 0, 255));
    EXPECT_EQ(shadow->mSprite.getColor(), sf::Color(0, 0, 0, 63));

    // Later changes follow; the shadow keeps its own colour.
    physical->SetPosition(sf::Vector2f(1.0f, 1.0f));
    physical->SetColor(1.0f, 0.0f, 0.0f, 0.5f);
    EXPECT_EQ(sprite->mSprite.getPosition(), sf::Vector2f(64.0f, 64.0f));
    // An alpha of 0.5 is 127.5 of 255 and loses its fraction.
    EXPECT_EQ(sprite->mSprite.getColor(), sf::Color(255, 0, 0, 127));
    EXPECT_EQ(shadow->mSprite.getColor(), sf::Color(0, 0, 0, 63));

    physical->SetLayer(70);
    EXPECT_TRUE(IsInLayer(sprite, 70));
    EXPECT_FALSE(IsInLayer(sprite, CPhysical::kDefaultLayer));

    // Both sprites leave their layers with the physical, so the raw pointers above are not used
    // after this. The checks look at whole layers and need them free of other sprites.
    registry->UnregisterPhysical(physical);
    EXPECT_TRUE(CDrawableManager::GetSingleton()->GetLayer(70).empty());
    EXPECT_TRUE(CDrawableManager::GetSingleton()->GetLayer(CPhysical::kShadowLayer).empty());
}

// An actor asks for its animation every frame: asked again for the one its
// sprites show, a physical lets them play on; once a sprite shows something
// else (a still image), or a wanted sprite is missing, it shows it again.
TEST_F(CPhysicalTest, AskedAgainForItsAnimationThePhysicalLetsItPlayOn)
{
    // The animation states point at this local object, which is why the physical is unregistered
    // before the test ends.
    SAnimation walk;
    walk.name = "walk";
    walk.frames.push_back({1.0f, AnimationFrame{image, 0, 0, 8, 8, 0, 0, 0, 0, false}});
    CPhysical* physical = Create();
    physical->mHasShadow = true;
    physical->SetAnimation(&walk);
    ASSERT_NE(physical->mDisplayable, nullptr);
    ASSERT_NE(physical->mShadow, nullptr);
    AnimationState* playing = physical->mDisplayable->GetAnimationState();
    ASSERT_NE(playing, nullptr);
    // Moving the time on by hand makes a restart visible, since a fresh state would not stand at
    // 0.5.
    playing->time = 0.5f;

    physical->SetAnimation(&walk);
    EXPECT_EQ(physical->mDisplayable->GetAnimationState(), playing);
    EXPECT_EQ(playing->time, 0.5f);

    // A still image drops the animation state, so playing must not be read from here on.
    physical->SetImage(image);
    EXPECT_EQ(physical->mDisplayable->GetAnimationState(), nullptr);
    physical->SetAnimation(&walk);
    ASSERT_NE(physical->mDisplayable->GetAnimationState(), nullptr);
    EXPECT_EQ(physical->mDisplayable->GetAnimationState()->animation, &walk);
    ASSERT_NE(physical->mShadow->GetAnimationState(), nullptr);
    EXPECT_EQ(physical->mShadow->GetAnimationState()->animation, &walk);
    registry->UnregisterPhysical(physical);
}

TEST_F(CPhysicalTest, WithoutAMainSpriteOnlyTheShadowShowsTheImage)
{
    CPhysical* physical = Create();
    // The two flags are independent: without a main sprite the shadow is still made and given the
    // image.
    physical->mHasDisplayable = false;
    physical->mHasShadow = true;
    physical->SetImage(image);
    EXPECT_EQ(physical->mDisplayable, nullptr);
    ASSERT_NE(physical->mShadow, nullptr);
    EXPECT_EQ(physical->mShadow->GetStaticImageName(), image);
}

TEST_F(CPhysicalTest, ALayerOutsideTheRangeLeavesThePhysicalWithoutSpriteAndSays)
{
    CPhysical* physical = Create();
    physical->mLayer = 101;
    RecordedDiagnostics diagnostics;
    physical->CheckDisplayable();
    EXPECT_THAT(diagnostics.Text(),
                testing::HasSubstr("error: CPhysical::CheckDisplayable, mDisplayable null, returning\n"));
    EXPECT_EQ(physical->mDisplayable, nullptr);
    // The failed attempt leaves nothing behind that blocks a later one: with a valid layer the
    // same call makes the sprite.
    physical->mLayer = 60;
    physical->CheckDisplayable();
    EXPECT_NE(physical->mDisplayable, nullptr);
}

TEST_F(CPhysicalTest, ThePhysicalIsFiledInTheCurrentMapAndItsSceneNodeGoesWithIt)
{
    CPhysicalQuadTree* tree = Map::CMapManager::GetSingleton()->GetQuadTree();
    // The tree is shared, so it is reset before the physical is created; only then can the total
    // be exactly 1.
    tree->Reset(16, 16);
    CPhysical* physical = Create(L"crate");
    SceneNode* node = physical->mSceneNode.get();
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(node->mPhysical.Get(), physical);
    // Created at (0, 0): its box reaches out of the map, so the root holds it.
    EXPECT_EQ(node->mNodeIndex, 0);
    EXPECT_EQ(tree->GetTotalCount(), 1);
    EXPECT_EQ(node->mObjectSerial, -1);
    EXPECT_EQ(node->mSpriteSerial, -1);

    // A holder of the scene node (the editor's selection) reads null once the
    // physical has gone.
    CSafePtrNode<SceneNode> selection(node);
    // Kill is followed by the manager's FrameStarted, and the scene node is checked after both.
    physical->Kill();
    registry->FrameStarted(0.0f);
    EXPECT_EQ(selection.Get(), nullptr);
    EXPECT_EQ(tree->GetTotalCount(), 0);
    // The root's own list is looked at as well as the total, since the node was filed there.
    EXPECT_TRUE(tree->GetNodes()[0].statics.empty());
}
