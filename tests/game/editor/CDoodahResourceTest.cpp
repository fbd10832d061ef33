/*
 * Checks that the preview under the mouse and the sprite a click leaves agree, for the background
 * and then the foreground. A round selects the item, sets side, turn and scale, moves the mouse
 * and reads the cursor; then it clicks and compares the map's newest sprite descriptor with the
 * scene node the quad tree finds there.
 */
#include "editor/CDoodahResource.h"

#include "Map/CPhysicalQuadTree.h"
#include "Map/CSpriteDescriptor.h"
#include "Rendering/CDisplayable.h"
#include "input/Keys.h"
#include "support/EditorWorld.h"

#include <gtest/gtest.h>

TEST(CDoodahResource, PreviewAndSpriteLieInTheLayerOfTheirSide)
{
    EditorWorld world;
    CEditor* editor = world.editor;
    struct Case
    {
        bool foreground;
        int previewLayer;
        int spriteLayer;
    };
    const Case cases[] = {{false, 51, 52}, {true, 34, 35}};
    float x = 2.0f;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.foreground);
        editor->SelectItem("data/maps/doodahs/bush.png");
        if (c.foreground)
            world.TapKey(Key::Z);
        // Set after SelectItem, which puts turn, scale and side back to their defaults.
        editor->mRotation = 30.0f;
        editor->mScale = 1.5f;
        world.MoveToTile(x, 3.25f);
        world.Step();
        const CDisplayable* cursor = editor->GetCursor();
        EXPECT_EQ(cursor->GetZIndex(), c.previewLayer);
        EXPECT_EQ(cursor->mSprite.getPosition(), sf::Vector2f(x * 64.0f, 3.25f * 64.0f));
        // The drawn angle runs opposite to the stored one: a turn of 30 is drawn as 360 - 30 =
        // 330.
        EXPECT_EQ(cursor->mSprite.getRotation(), 330.0f);

        world.ClickTile(x, 3.25f);
        const Map::CSpriteDescriptor& sprite = *world.Map()->GetSprites().back();
        EXPECT_EQ(sprite.mFile, "data/maps/doodahs/bush.png");
        EXPECT_EQ(sf::Vector2f(sprite.mX, sprite.mY), sf::Vector2f(x, 3.25f));
        EXPECT_EQ(sprite.mLayer, c.spriteLayer);
        EXPECT_EQ(sprite.mRotation, 30.0f);
        EXPECT_EQ(sprite.mScale, 1.5f);
        const SceneNode* node =
            Map::CMapManager::GetSingleton()->GetQuadTree()->FindSpriteAt(sf::Vector2f(x, 3.25f));
        ASSERT_NE(node, nullptr);
        EXPECT_EQ(node->mSpriteSerial, sprite.mSerial);
        EXPECT_EQ(node->mDisplayable->GetZIndex(), c.spriteLayer);
        // The preview showed the sprite at the size it has.
        EXPECT_EQ(cursor->GetSizeX(), node->mDisplayable->GetSizeX());
        // The second round works at x = 5, clear of the first sprite, so FindSpriteAt cannot
        // return the earlier one.
        x += 3.0f;
    }
}
