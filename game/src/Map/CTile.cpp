/*
 * Ties a tile's displayable to the storage it came from. Both pointers are set, moved and cleared
 * together, so a non-null displayable always has a storage to go back to. Destruction and move
 * assignment return it through DestroyDisplayable.
 */
#include "Map/CTile.h"

#include "Map/CTileDisplayables.h"
#include "Map/CTileType.h"
#include "Rendering/CDisplayable.h"

#include <utility>

namespace Map
{
namespace
{
constexpr float kTileOverlap = 1.01f;
}

CTile::~CTile()
{
    DestroyDisplayable();
}

// The source is left with null pointers, so its destructor gives nothing back.
CTile::CTile(CTile&& other) noexcept
    : mDisplayable(std::exchange(other.mDisplayable, nullptr)),
      mStorage(std::exchange(other.mStorage, nullptr)), mCode(other.mCode)
{
}

CTile& CTile::operator=(CTile&& other) noexcept
{
    if (this != &other)
    {
        DestroyDisplayable();
        mDisplayable = std::exchange(other.mDisplayable, nullptr);
        mStorage = std::exchange(other.mStorage, nullptr);
        mCode = other.mCode;
    }
    return *this;
}

void CTile::DestroyDisplayable()
{
    if (!mDisplayable)
        return;
    mStorage->Destroy(mDisplayable);
    mDisplayable = nullptr;
    mStorage = nullptr;
}

void CTile::CreateDisplayable(const CTileType& type, int column, int row, CTileDisplayables& storage)
{
    // A later call keeps the displayable and only changes what it shows.
    if (!mDisplayable)
    {
        mDisplayable = storage.Create();
        mStorage = &storage;
    }
    mDisplayable->SetStaticImage(type.mImage, type.mIndex, 0.0f);
    mDisplayable->SetVisible(false);
    mDisplayable->SetUniformSize(kTileOverlap);
    // Column 3, row 7 gives the centre (3.5, 7.5).
    mDisplayable->SetPosition(static_cast<float>(column) + 0.5f, static_cast<float>(row) + 0.5f);
}

void CTile::SetVisible(bool visible)
{
    if (mDisplayable)
        mDisplayable->SetVisible(visible);
}
} // namespace Map
