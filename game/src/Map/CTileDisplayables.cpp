#include "Map/CTileDisplayables.h"

#include "Map/CTile.h"
#include "Rendering/CDisplayable.h"
#include "Rendering/CDrawableManager.h"
#include "Utils/EngineAssert.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <new>

#ifdef __linux__
#include <sys/mman.h>
#endif

namespace Map
{
namespace
{
// The least a block grows by once the grid's own block is full.
constexpr size_t kSmallestBlock = 256;
[[maybe_unused]] constexpr size_t kHugePage = size_t(2) << 20;
[[maybe_unused]] constexpr uintptr_t kPage = 4096;
static_assert(alignof(CDisplayable) <= __STDCPP_DEFAULT_NEW_ALIGNMENT__);
} // namespace

CTileDisplayables::Block CTileDisplayables::MakeBlock(size_t capacity)
{
    Block block;
    block.capacity = capacity;
    const size_t bytes = capacity * sizeof(CDisplayable);
    // Not zeroed: every slot is constructed before use.
    block.storage.reset(static_cast<std::byte*>(std::malloc(bytes)));
    if (!block.storage)
        throw std::bad_alloc();
#ifdef __linux__
    // A large map's grid is tens of megabytes written once, slot by slot: in
    // huge pages that is a few faults instead of thousands. The advice
    // covers the whole pages inside the block.
    if (bytes >= kHugePage)
    {
        const uintptr_t start = reinterpret_cast<uintptr_t>(block.storage.get());
        const uintptr_t first = (start + kPage - 1) / kPage * kPage;
        const uintptr_t end = (start + bytes) / kPage * kPage;
        if (end > first)
            madvise(reinterpret_cast<void*>(first), end - first, MADV_HUGEPAGE);
    }
#endif
    return block;
}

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
    mBlocks.push_back(MakeBlock(count - room));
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
        mBlocks.push_back(
            MakeBlock(std::max(kSmallestBlock, mBlocks.empty() ? 0 : mBlocks.back().capacity / 4)));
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
