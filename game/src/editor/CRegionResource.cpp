#include "editor/CRegionResource.h"

#include "CGame.h"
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
    CPrimitivesDrawer* drawer = CPrimitivesDrawer::GetSingleton();
    // The editor runs in every state, the drawer ages outlines only in the
    // steps it runs in: while it stands still (the console open) an outline
    // added each step would stay, one more every step. The last one stays on
    // screen meanwhile, as the world does.
    if (const CGame* game = CGame::GetSingletonIfExists(); game && !game->RunsNow(*drawer))
        return;
    // The region's reach from its centre: half the diagonal of its square.
    const float half = scale * 0.5f * std::sqrt(2.0f);
    drawer->AddRectangle(sf::Vector2f(x + half, y + half), sf::Vector2f(x - half, y - half), mKind,
                         kPreviewLifetime);
}

void CRegionResource::Place(float x, float y, float rotation, float scale, bool foreground)
{
    if (Map::CMap* map = CurrentMap())
        map->AddRegion(std::make_unique<Map::CRegionDescriptor>("", scale, x, y));
}
