#include "editor/CPhysicalResource.h"

#include "Logic/CPhysical.h"
#include "Map/CMap.h"
#include "Rendering/CDisplayable.h"
#include "Utils/MathsFunc.h"
#include "resourcemanager/CResourceManager.h"

namespace
{
// The otherwise invisible wall needs a picture to be placed by.
const char* const kInvisibleWallImage = "data/physicals/walls/invisible-wall.png";
} // namespace

CPhysicalResource::CPhysicalResource(const std::string& path)
    : mPath(path), mTemplate(System::Resource::CResourceManager::GetSingleton()->GetTemplate(path))
{
}

void CPhysicalResource::AttachPreview(CDisplayable* cursor)
{
    // The cursor starts as a physical's own picture does, one tile across:
    // nothing of the last item's picture stays, its scale least of all, which
    // a picture given no size of its own kept (a potion's then covered the
    // canvas).
    cursor->ClearImage();
    cursor->SetSize(1.0f, 1.0f);
    cursor->SetColor(1.0f, 1.0f, 1.0f, 1.0f);
    MoveCursorToLayer(cursor, CPhysical::kDefaultLayer);
    CPhysicalTemplate* physicalTemplate = mTemplate.Get();
    if (!physicalTemplate)
        return;
    const std::array<float, 4>& color = physicalTemplate->mColor;
    cursor->SetColor(color[0], color[1], color[2], color[3]);
    if (physicalTemplate->IsInvisibleWall())
        physicalTemplate->OverrideImage(kInvisibleWallImage);
    // The template dresses and sizes it as it does the physicals it makes.
    physicalTemplate->SetupPreview(cursor);
}

void CPhysicalResource::UpdatePreview(CDisplayable* cursor, float x, float y, float rotation, float scale,
                                      bool foreground)
{
    cursor->SetPosition(x, y);
    cursor->mSprite.setRotation(IsInvisibleWall() ? 0.0f : ToSfmlRotation(rotation));
}

void CPhysicalResource::Place(float x, float y, float rotation, float scale, bool foreground)
{
    Map::CMap* map = CurrentMap();
    if (!map)
        return;
    if (!mTemplate)
    {
        // The map's object types are its templates: there is nothing the
        // object could be saved as.
        ReportNotPlaced(mPath, L"its template did not load");
        return;
    }
    const Map::CObjectType* type = map->AddObjectType(mTemplate.Get());
    if (!type)
        return;
    map->AddObject(type->mCode, x, y, IsInvisibleWall() ? 0.0f : rotation, "");
}
