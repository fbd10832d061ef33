/*
 * Drives a pool whose pages hold 1024 slots through allocation, freeing and growth, and checks
 * objects that reference-counting handles give back. Slots are told apart by their index in the
 * pool, which counts on from page to page. Destructor runs are counted in one static counter, so a
 * test can tell a destroyed object from one merely left behind.
 */
#include "Utils/Memory/CPool.h"
#include "Utils/Memory/CRefPoolable.h"
#include "Utils/Memory/RefCntPtr.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
struct Pooled : Memory::CRefPoolable
{
    explicit Pooled(int v = 0) : value(v) {}
    ~Pooled() override { ++destroyed; }

    // Shared by all Pooled objects, whichever pool or scope they live in.
    static inline int destroyed = 0;
    int value;
};

class CPoolTest : public testing::Test
{
protected:
    // The test library builds a fresh fixture for each test, so the count starts at 0 although it
    // is static.
    CPoolTest() { Pooled::destroyed = 0; }

    std::vector<Pooled*> AllocateMany(size_t count)
    {
        std::vector<Pooled*> objects;
        for (size_t i = 0; i < count; ++i)
            objects.push_back(pool.Allocate(static_cast<int>(i)));
        return objects;
    }

    Memory::CPool<Pooled> pool;
};
} // namespace

TEST_F(CPoolTest, SlotsGoOutInOrderAndASecondPageComesWithThe1025thObject)
{
    EXPECT_EQ(pool.GetPageCount(), 1u);
    const std::vector<Pooled*> objects = AllocateMany(1024);
    for (uint32_t i = 0; i < 1024; ++i)
    {
        ASSERT_EQ(pool.IndexOf(objects[i]), i);
        EXPECT_EQ(objects[i]->mRefCount, 0);
        EXPECT_EQ(objects[i]->mPool, &pool);
    }
    EXPECT_EQ(pool.GetPageCount(), 1u);
    Pooled* next = pool.Allocate(7);
    EXPECT_EQ(pool.GetPageCount(), 2u);
    EXPECT_EQ(pool.IndexOf(next), 1024u);
    EXPECT_EQ(next->value, 7);
}

TEST_F(CPoolTest, FreedSlotsComeBackAfterEverySlotThatWasFreeBefore)
{
    const std::vector<Pooled*> objects = AllocateMany(10);
    pool.Free(objects[5]);
    pool.Free(objects[2]);
    EXPECT_EQ(Pooled::destroyed, 2);

    std::vector<uint32_t> order;
    // Slots 10 to 1023 are the 1014 never used; then come 5 and 2 in the order they were freed,
    // and the last call opens a second page at 1024.
    for (int i = 0; i < 1014 + 3; ++i)
        order.push_back(pool.IndexOf(pool.Allocate()));
    EXPECT_EQ(order[0], 10u);
    EXPECT_EQ(order[1013], 1023u);
    EXPECT_EQ(order[1014], 5u);
    EXPECT_EQ(order[1015], 2u);
    EXPECT_EQ(order[1016], 1024u);
}

TEST_F(CPoolTest, WithEverySlotLiveAFreedSlotIsReusedWithoutGrowing)
{
    const std::vector<Pooled*> objects = AllocateMany(1024);
    pool.Free(objects[300]);
    Pooled* again = pool.Allocate();
    EXPECT_EQ(again, objects[300]);
    EXPECT_EQ(pool.GetPageCount(), 1u);
    // The list ran empty twice; growth and reuse still work afterwards.
    pool.Free(objects[1]);
    EXPECT_EQ(pool.Allocate(), objects[1]);
    // All 1024 slots are live again, so this object has to come from a new page.
    EXPECT_EQ(pool.IndexOf(pool.Allocate()), 1024u);
}

TEST_F(CPoolTest, TheLastReferenceReturnsTheObjectToItsPoolExactlyOnce)
{
    Pooled* object = pool.Allocate(3);
    const uint32_t freeBefore = pool.GetFreeCount();
    {
        RefCntPtr<Pooled> first(object);
        {
            RefCntPtr<Pooled> second(first);
            RefCntPtr<Pooled> third(second);
            third = third;
            EXPECT_EQ(object->mRefCount, 3);
        }
        EXPECT_EQ(Pooled::destroyed, 0);
        EXPECT_EQ(pool.GetFreeCount(), freeBefore);
    }
    EXPECT_EQ(Pooled::destroyed, 1);
    EXPECT_EQ(pool.GetFreeCount(), freeBefore + 1);
    // The slot is handed out again next after the others that were free,
    // before the pool grows.
    for (uint32_t i = 0; i < freeBefore; ++i)
        ASSERT_NE(pool.Allocate(), object) << i;
    EXPECT_EQ(pool.Allocate(), object);
    EXPECT_EQ(pool.GetPageCount(), 1u);
}

TEST_F(CPoolTest, LiveObjectsAreNotDestroyedWithThePool)
{
    {
        Memory::CPool<Pooled> other;
        Pooled* live = other.Allocate();
        ASSERT_NE(live, nullptr);
    }
    // The pool runs no destructors for objects still out; those that need one must be freed first.
    EXPECT_EQ(Pooled::destroyed, 0);
}

// Handing a pool an object it did not give out is a programming error: it
// would be neither destroyed nor reused.
TEST_F(CPoolTest, FreeingAnObjectOfNoPageStopsTheProgram)
{
    Memory::CPool<Pooled> other;
    Pooled* stranger = other.Allocate();
    Pooled onTheStack;
    // Each death check runs in a child process, so the pool here is unchanged for the next one.
    EXPECT_DEATH(pool.Free(stranger), "obj in a page of its pool");
    EXPECT_DEATH(pool.Free(&onTheStack), "obj in a page of its pool");
}
