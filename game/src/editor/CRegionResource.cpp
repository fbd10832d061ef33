#include "editor/CRegionResource.h"

#include "Map/CMap.h"
#include "Map/CRegionDescriptor.h"
#include "Rendering/primitives/CPrimitivesDrawer.h"

#include <cmath>
#include <memory>

namespace
{
// Called every frame step, the outline stays on screen steadily.
constexpr float kPreviewLifetime = 0.05f;
} // namespace

CRegionResource::CRegionResource() : mKind(CPrimitivesDrawer::GetSingleton()->GetPrimitiveKind("region")) {}

void CRegionResource::UpdatePreview(CDisplayable* cursor, float x, float y, float rotation, float scale,
                                    bool foreground)
{
    // The region's reach from its centre: half the diagonal of its square.
    const float half = scale * 0.5f * std::sqrt(2.0f);
    CPrimitivesDrawer::GetSingleton()->AddRectangle(
        sf::Vector2f(x + half, y + half), sf::Vector2f(x - half, y - half), mKind, kPreviewLifetime);
}

void CRegionResource::Place(float x, float y, float rotation, float scale, bool foreground)
{
    if (Map::CMap* map = CurrentMap())
        map->AddRegion(std::make_unique<Map::CRegionDescriptor>("", scale, x, y));
}
