#ifndef CPOOL_H
#define CPOOL_H

#include "Utils/EngineAssert.h"
#include "Utils/Memory/CPoolBase.h"
#include "Utils/Memory/CPoolable.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <new>
#include <utility>
#include <vector>

namespace Memory
{
// Hands out objects of T from pages of 1024 slots that never move and are
// only freed with the pool. Free slots form one first-in, first-out list by
// global index (page * 1024 + slot): a slot given back is handed out again
// only after every slot that was free before it, and a new page is added
// only when no slot is free. Destroying the pool frees its pages without
// running the destructors of objects still out.
template <typename T>
class CPool : public CPoolBase
{
public:
    static constexpr uint32_t kPageSize = 1024;

    CPool() { Grow(); }
    ~CPool() override = default;
    CPool(const CPool&) = delete;
    CPool& operator=(const CPool&) = delete;

    // A new object with reference count 0 whose pool is this one.
    template <typename... Args>
    T* Allocate(Args&&... args)
    {
        if (mFreeCount == 0)
            Grow();
        const uint32_t index = mFirst;
        HV_ASSERT_AT(GoodNode(index), "GoodNode(mFirst)", __FILE__, __LINE__);
        mFirst = mLinks[index];
        --mFreeCount;
        T* object = new (SlotAddress(index)) T(std::forward<Args>(args)...);
        object->SetPool(this);
        return object;
    }

    // Takes an object of this pool back: runs its destructor and queues its
    // slot behind every free one. An object of no page of this pool is a
    // programming error (it would never be destroyed, nor its slot reused).
    void Free(CPoolable* object) override
    {
        HV_ASSERT_AT(object != nullptr, "obj!=NULL", __FILE__, __LINE__);
        T* typed = static_cast<T*>(object);
        const uint32_t index = IndexOf(typed);
        HV_ASSERT_AT(GoodNode(index), "obj in a page of its pool", __FILE__, __LINE__);
        typed->~T();
        ReleaseSlot(index);
    }

    size_t GetPageCount() const { return mPages.size(); }
    uint32_t GetCapacity() const { return static_cast<uint32_t>(mPages.size()) * kPageSize; }
    uint32_t GetFreeCount() const { return mFreeCount; }
    // The global index of an object of this pool; the capacity when it is none.
    uint32_t IndexOf(const T* object) const
    {
        const auto address = reinterpret_cast<uintptr_t>(object);
        for (size_t page = 0; page < mPages.size(); ++page)
        {
            const auto first = reinterpret_cast<uintptr_t>(mPages[page].get());
            if (address < first || (address - first) % sizeof(T) != 0)
                continue;
            const uintptr_t slot = (address - first) / sizeof(T);
            if (slot < kPageSize)
                return static_cast<uint32_t>(page * kPageSize + slot);
        }
        return GetCapacity();
    }

private:
    // Raw storage of one page, zero-filled when it is made.
    struct alignas(T) Slot
    {
        std::byte bytes[sizeof(T)];
    };

    bool GoodNode(uint32_t index) const { return index < GetCapacity(); }

    void* SlotAddress(uint32_t index) { return &mPages[index / kPageSize][index % kPageSize]; }

    void Grow()
    {
        const uint32_t base = GetCapacity();
        mPages.push_back(std::make_unique<Slot[]>(kPageSize));
        mLinks.resize(GetCapacity());
        for (uint32_t j = 0; j < kPageSize; ++j)
            mLinks[base + j] = base + j + 1;
        // The new page's slots join the free list behind whatever is free.
        if (mFreeCount == 0)
            mFirst = base;
        else
            mLinks[mLast] = base;
        mLast = base + kPageSize - 1;
        mFreeCount += kPageSize;
    }

    void ReleaseSlot(uint32_t index)
    {
        if (mFreeCount == 0)
            mFirst = index;
        else
        {
            HV_ASSERT_AT(GoodNode(mLast), "GoodNode(mLast)", __FILE__, __LINE__);
            mLinks[mLast] = index;
        }
        mLinks[index] = GetCapacity();
        mLast = index;
        ++mFreeCount;
    }

    std::vector<std::unique_ptr<Slot[]>> mPages;
    // The next free slot of every free slot, by global index.
    std::vector<uint32_t> mLinks;
    uint32_t mFirst = 0;
    uint32_t mLast = 0;
    uint32_t mFreeCount = 0;
};
} // namespace Memory

#endif
