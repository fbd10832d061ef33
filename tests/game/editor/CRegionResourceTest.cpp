#include "editor/CRegionResource.h"

#include "Logic/CDynamicRegion.h"
#include "Logic/CPhysicalManager.h"
#include "Map/CRegionDescriptor.h"
#include "Rendering/CDisplayable.h"
#include "Rendering/CDrawableManager.h"
#include "Rendering/primitives/CPrimitivesDrawer.h"
#include "console/CConsole.h"
#include "input/Keys.h"
#include "support/EditorWorld.h"

#include <SFML/Graphics/RectangleShape.hpp>

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace
{
// The newest outline centred on the map point (region outlines are there
// too), or null; with its remaining lifetime.
const sf::RectangleShape* SquareAround(float x, float y, float* lifetime = nullptr)
{
    const sf::RectangleShape* square = nullptr;
    for (const CPrimitivesDrawer::Primitive& primitive : CPrimitivesDrawer::GetSingleton()->GetPrimitives())
    {
        const auto* shape = dynamic_cast<const sf::RectangleShape*>(primitive.shape.get());
        if (!shape)
            continue;
        const sf::Vector2f centre = shape->getPosition() + shape->getSize() * 0.5f;
        if (std::abs(centre.x - x * 64.0f) < 0.1f && std::abs(centre.y - y * 64.0f) < 0.1f)
        {
            square = shape;
            if (lifetime)
                *lifetime = primitive.lifetime;
        }
    }
    return square;
}
} // namespace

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
        float lifetime = 0.0f;
        const sf::RectangleShape* square = SquareAround(4.0f, 5.0f, &lifetime);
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

// The editor runs while the console is open, the drawer's clock does not: a
// long session with the console open must not pile up outlines, one more
// every step, for every frame to draw.
TEST(CRegionResource, ThePreviewDoesNotPileUpWhileTheConsoleIsOpen)
{
    EditorWorld world;
    CConsole::GetSingleton();
    world.editor->SelectItem("region");
    CPrimitivesDrawer* drawer = CPrimitivesDrawer::GetSingleton();
    // A frame of the canvas: a step, then the drawing, which drops what has
    // run out.
    auto frame = [&]
    {
        world.Step();
        CDrawableManager::GetSingleton()->DrawAll(&world.Window());
    };
    world.MoveToTile(4.0f, 5.0f);
    frame();
    world.TapKey(Key::F11);
    for (int i = 0; i < 100 && !world.game->mConsoleOpen; ++i)
        frame();
    ASSERT_TRUE(world.game->mConsoleOpen);
    const size_t whenOpened = drawer->GetPrimitives().size();
    // Ten seconds of steps, the mouse moving now and then.
    for (int step = 0; step < 400; ++step)
    {
        if (step % 50 == 0)
            world.MoveToTile(2.0f + static_cast<float>(step) / 100.0f, 3.0f);
        frame();
        ASSERT_LE(drawer->GetPrimitives().size(), whenOpened) << "step " << step;
    }

    // Closed again, the preview follows the mouse as before.
    world.MoveToTile(6.0f, 2.0f);
    world.TapKey(Key::F11);
    for (int i = 0; i < 100 && world.game->mConsoleOpen; ++i)
        frame();
    ASSERT_FALSE(world.game->mConsoleOpen);
    frame();
    EXPECT_NE(SquareAround(6.0f, 2.0f), nullptr);
    for (int step = 0; step < 40; ++step)
        frame();
    EXPECT_LE(drawer->GetPrimitives().size(), whenOpened + 2);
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
    {
        const CEditor::CHostReplacesMap closing;
        Map::CMapManager::GetSingleton()->UnloadMap();
    }
    world.editor->mRegion->Place(4.0f, 5.0f, 0.0f, 1.0f, false);
    EXPECT_EQ(Map::CMapManager::GetSingleton()->GetCurrentMap(), nullptr);
}
