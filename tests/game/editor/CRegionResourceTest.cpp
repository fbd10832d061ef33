#include "editor/CRegionResource.h"

#include "Logic/CDynamicRegion.h"
#include "Logic/CPhysicalManager.h"
#include "Map/CRegionDescriptor.h"
#include "Rendering/CDisplayable.h"
#include "Rendering/primitives/CPrimitivesDrawer.h"
#include "support/EditorWorld.h"

#include <SFML/Graphics/RectangleShape.hpp>

#include <gtest/gtest.h>

#include <cmath>
#include <string>

// Its preview is the square the region would cover, drawn every step: at
// scale 1 its half side is half the diagonal of a tile.
TEST(CRegionResource, ThePreviewIsTheSquareARegionWouldCover)
{
    EditorWorld world;
    CEditor* editor = world.editor;
    editor->SelectItem("region");
    for (float scale : {1.0f, 2.0f})
    {
        SCOPED_TRACE(scale);
        editor->mScale = scale;
        world.MoveToTile(4.0f, 5.0f);
        world.Step();
        EXPECT_FALSE(editor->GetCursor()->GetVisible());
        // The newest square around the point (region outlines are there too).
        const sf::RectangleShape* square = nullptr;
        float lifetime = 0.0f;
        for (const CPrimitivesDrawer::Primitive& primitive :
             CPrimitivesDrawer::GetSingleton()->GetPrimitives())
        {
            const auto* shape = dynamic_cast<const sf::RectangleShape*>(primitive.shape.get());
            if (!shape)
                continue;
            const sf::Vector2f centre = shape->getPosition() + shape->getSize() * 0.5f;
            if (std::abs(centre.x - 4.0f * 64.0f) < 0.1f && std::abs(centre.y - 5.0f * 64.0f) < 0.1f)
            {
                square = shape;
                lifetime = primitive.lifetime;
            }
        }
        ASSERT_NE(square, nullptr);
        const float half = 0.7071f * scale;
        EXPECT_NEAR(square->getPosition().x, (4.0f - half) * 64.0f, 0.05f);
        EXPECT_NEAR(square->getPosition().y, (5.0f - half) * 64.0f, 0.05f);
        EXPECT_NEAR(square->getSize().x, 2.0f * half * 64.0f, 0.1f);
        EXPECT_NEAR(square->getSize().y, 2.0f * half * 64.0f, 0.1f);
        EXPECT_EQ(square->getOutlineColor(),
                  CPrimitivesDrawer::GetSingleton()->GetPrimitiveKind("region")->color);
        // Short-lived: the preview is added again every step (and the step
        // may already have counted it down once).
        EXPECT_GT(lifetime, 0.0f);
        EXPECT_LE(lifetime, 0.05f);
    }
}

// The frame places regions through it: an unnamed region, spawned and
// outlined at once.
TEST(CRegionResource, PlacingAddsAnUnnamedOutlinedRegion)
{
    EditorWorld world;
    const size_t regions = world.Map()->GetRegions().size();
    world.editor->mRegion->Place(4.0f, 5.0f, 30.0f, 1.5f, true);
    ASSERT_EQ(world.Map()->GetRegions().size(), regions + 1);
    const Map::CRegionDescriptor& region = *world.Map()->GetRegions().back();
    EXPECT_EQ(region.mName, "region" + std::to_string(region.mSerial));
    EXPECT_EQ(region.mScale, 1.5f);
    EXPECT_EQ(sf::Vector2f(region.mX, region.mY), sf::Vector2f(4.0f, 5.0f));
    EXPECT_EQ(region.mRotation, 0.0f);
    auto* physical = dynamic_cast<CDynamicRegion*>(
        CPhysicalManager::GetSingleton()->FindPhysical(L"region" + std::to_wstring(region.mSerial)));
    ASSERT_NE(physical, nullptr);
    EXPECT_EQ(physical->mOutline, CDynamicRegion::EOutline::WhileEditing);
    EXPECT_EQ(physical->mPosition, sf::Vector2f(4.0f, 5.0f));

    // Without a map nothing happens.
    Map::CMapManager::GetSingleton()->UnloadMap();
    world.editor->mRegion->Place(4.0f, 5.0f, 0.0f, 1.0f, false);
    EXPECT_EQ(Map::CMapManager::GetSingleton()->GetCurrentMap(), nullptr);
}
