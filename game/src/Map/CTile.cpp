#include "Map/CTile.h"

#include "Map/CTileType.h"
#include "Rendering/CDisplayable.h"
#include "Rendering/CDrawableManager.h"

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

CTile::CTile(CTile&& other) noexcept
    : mDisplayable(std::exchange(other.mDisplayable, nullptr)), mCode(std::move(other.mCode))
{
}

CTile& CTile::operator=(CTile&& other) noexcept
{
    if (this != &other)
    {
        DestroyDisplayable();
        mDisplayable = std::exchange(other.mDisplayable, nullptr);
        mCode = std::move(other.mCode);
    }
    return *this;
}

void CTile::DestroyDisplayable()
{
    if (!mDisplayable)
        return;
    if (CDrawableManager* drawables = CDrawableManager::GetSingletonIfExists())
        drawables->DestroyDrawable(mDisplayable);
    else
        delete mDisplayable;
    mDisplayable = nullptr;
}

void CTile::CreateDisplayable(const CTileType& type, int column, int row)
{
    if (!mDisplayable)
        mDisplayable = CDrawableManager::GetSingleton()->CreateDisplayable(kLayer);
    if (!mDisplayable)
        return;
    mDisplayable->SetStaticImage(type.mImage, type.mIndex, 0.0f);
    mDisplayable->SetVisible(false);
    mDisplayable->SetUniformSize(kTileOverlap);
    mDisplayable->SetPosition(static_cast<float>(column) + 0.5f, static_cast<float>(row) + 0.5f);
}

void CTile::SetVisible(bool visible)
{
    if (mDisplayable)
        mDisplayable->SetVisible(visible);
}
} // namespace Map
