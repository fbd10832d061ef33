/*
 * Previews one palette image at the cursor and adds it to the current map as a sprite; both go by
 * the path, while the image held here only gives the preview its size.
 */
#include "editor/CDoodahResource.h"

#include "Map/CMap.h"
#include "Map/CSpriteDescriptor.h"
#include "Rendering/CDisplayable.h"
#include "Utils/MathsFunc.h"
#include "Utils/Units.h"
#include "resourcemanager/CResourceManager.h"

CDoodahResource::CDoodahResource(const std::string& path)
    : mPath(path), mImage(System::Resource::CResourceManager::GetSingleton()->GetImage(path))
{
}

void CDoodahResource::AttachPreview(CDisplayable* cursor)
{
    cursor->SetStaticImage(mPath, -1, 0.0f);
}

void CDoodahResource::UpdatePreview(CDisplayable* cursor, float x, float y, float rotation, float scale,
                                    bool foreground)
{
    cursor->SetPosition(x, y);
    cursor->mSprite.setRotation(ToSfmlRotation(rotation));
    // The image at its own size, scaled, as the placed sprite shows it.
    if (mImage)
    {
        const sf::Vector2u size = mImage->GetTexture().getSize();
        // Pixels become tiles: an image two tiles wide at scale 0.5 gives a width of 1.
        cursor->SetSize(static_cast<float>(size.x) * scale / kTileSize,
                        static_cast<float>(size.y) * scale / kTileSize);
    }
    // Set on each update, since the Z key can flip the layer with the item in hand.
    MoveCursorToLayer(cursor, foreground ? kForegroundPreviewLayer : kBackgroundPreviewLayer);
}

void CDoodahResource::Place(float x, float y, float rotation, float scale, bool foreground)
{
    Map::CMap* map = CurrentMap();
    if (!map)
        return;
    // CEditor::RecordPlacement notices the grown sprite list and pushes the undo, so none is
    // pushed here.
    map->AddSprite(mPath, x, y,
                   foreground ? Map::CSpriteDescriptor::kForegroundLayer
                              : Map::CSpriteDescriptor::kBackgroundLayer,
                   rotation, scale);
}
