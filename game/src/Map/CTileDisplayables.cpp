#include "Map/CTileDisplayables.h"

#include "Map/CTile.h"
#include "Rendering/CDisplayable.h"
#include "Rendering/CDrawableManager.h"
#include "Utils/EngineAssert.h"

#include <algorithm>
#include <new>

namespace Map
{
namespace
{
// The least a block grows by once the grid's own block is full.
constexpr size_t kSmallestBlock = 256;
static_assert(alignof(CDisplayable) <= __STDCPP_DEFAULT_NEW_ALIGNMENT__);
} // namespace

CTileDisplayables::~CTileDisplayables()
{
    HV_ASSERT_AT(mLive == 0, "every tile displayable given back", __FILE__, __LINE__);
}

void CTileDisplayables::Reserve(size_t count)
{
    if (CDrawableManager* drawables = CDrawableManager::GetSingletonIfExists())
        drawables->ReserveLayer(CTile::kLayer, count);
    size_t room = mFree.size();
    if (!mBlocks.empty())
        room += mBlocks.back().capacity - mBlocks.back().used;
    if (room >= count)
        return;
    Block block;
    block.capacity = count - room;
    // Not zeroed: every slot is constructed before use.
    block.storage.reset(new std::byte[block.capacity * sizeof(CDisplayable)]);
    mBlocks.push_back(std::move(block));
}

void* CTileDisplayables::TakeSlot()
{
    if (!mFree.empty())
    {
        void* slot = mFree.back();
        mFree.pop_back();
        return slot;
    }
    if (mBlocks.empty() || mBlocks.back().used == mBlocks.back().capacity)
    {
        Block block;
        block.capacity = std::max(kSmallestBlock, mBlocks.empty() ? 0 : mBlocks.back().capacity / 4);
        block.storage.reset(new std::byte[block.capacity * sizeof(CDisplayable)]);
        mBlocks.push_back(std::move(block));
    }
    Block& block = mBlocks.back();
    return block.storage.get() + block.used++ * sizeof(CDisplayable);
}

CDisplayable* CTileDisplayables::Create()
{
    CDisplayable* displayable = new (TakeSlot()) CDisplayable();
    ++mLive;
    CDrawableManager::GetSingleton()->AddDrawable(displayable, CTile::kLayer);
    return displayable;
}

void CTileDisplayables::Destroy(CDisplayable* displayable)
{
    if (!displayable)
        return;
    if (CDrawableManager* drawables = CDrawableManager::GetSingletonIfExists())
        drawables->RemoveDrawable(displayable);
    displayable->~CDisplayable();
    mFree.push_back(displayable);
    --mLive;
}
} // namespace Map
