#include "editor/CTileResource.h"

#include "Map/CMap.h"
#include "Map/CTile.h"
#include "Rendering/CDisplayable.h"
#include "editor/CActionsList.h"
#include "editor/EditorActionBuilders.h"
#include "resourcemanager/CResourceManager.h"

#include <cmath>

CTileResource::CTileResource(const std::string& path)
    : mPath(path), mImage(System::Resource::CResourceManager::GetSingleton()->GetImage(path))
{
}

void CTileResource::AttachPreview(CDisplayable* cursor)
{
    cursor->SetStaticImage(mPath, -1, 0.0f);
}

void CTileResource::UpdatePreview(CDisplayable* cursor, float x, float y, float rotation, float scale,
                                  bool foreground)
{
    cursor->SetPosition(std::floor(x) + 0.5f, std::floor(y) + 0.5f);
    cursor->mSprite.setRotation(0.0f);
    cursor->SetSize(1.0f, 1.0f);
    MoveCursorToLayer(cursor, Map::CTile::kLayer);
}

void CTileResource::Place(float x, float y, float rotation, float scale, bool foreground)
{
    Map::CMap* map = CurrentMap();
    if (!map)
        return;
    // Checked before anything changes: a click beside the grid must not even
    // add the tile type. The comparisons are false for NaN.
    if (!(x >= 0.0f && y >= 0.0f && x < static_cast<float>(map->GetWidth()) &&
          y < static_cast<float>(map->GetHeight())))
        return;
    if (!mImage)
    {
        // Its tile type would make the saved map fail to load.
        if (!mReportedMissingImage)
            ReportNotPlaced(mPath, L"its image did not load");
        mReportedMissingImage = true;
        return;
    }
    const Map::CTileType* type = map->AddTileType(mPath);
    if (!type)
        return;
    const int column = static_cast<int>(x);
    const int row = static_cast<int>(y);
    const size_t cell =
        static_cast<size_t>(row) * static_cast<size_t>(map->GetWidth()) + static_cast<size_t>(column);
    if (cell >= map->GetTiles().size())
        return;
    const std::string oldCode = map->GetTiles()[cell].GetCode();
    // A drag moves many times within one cell: it is set (and recorded) once.
    if (oldCode == type->mCode)
        return;
    CActionsList::GetSingleton()->Push(MakeSetTileAction(x, y, oldCode, type->mCode));
    map->SetTile(column, row, type->mCode);
}
