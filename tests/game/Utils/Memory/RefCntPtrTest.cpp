/*
 * Checks that handles keep the count stored in the object right, and that the last one deletes an
 * object without a pool but passes a pooled one to its pool's Free. gDeleted is shared by the
 * tests, so each sets it to 0 before making objects.
 */
#include "Utils/Memory/RefCntPtr.h"
#include "Utils/Memory/CRefPoolable.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
int gDeleted = 0;

struct Counted : Memory::CRefPoolable
{
    ~Counted() override { ++gDeleted; }
};

struct RecordingPool : Memory::CPoolBase
{
    // Only notes the object, so a return to the pool can be told from a deletion.
    void Free(Memory::CPoolable* object) override { freed.push_back(object); }
    std::vector<Memory::CPoolable*> freed;
};
} // namespace

TEST(RefCntPtr, LastReleaseDeletesAnUnpooledObjectOnceAndClearsTheHandle)
{
    gDeleted = 0;
    RefCntPtr<Counted> first(new Counted());
    {
        RefCntPtr<Counted> second = first;
        EXPECT_EQ(first->mRefCount, 2);
        second.Release();
        EXPECT_FALSE(second);
        second.Release(); // a second release of a cleared handle touches nothing
        EXPECT_EQ(first->mRefCount, 1);
        EXPECT_EQ(gDeleted, 0);
    }
    first.Release();
    EXPECT_EQ(gDeleted, 1);
    EXPECT_FALSE(first);
}

TEST(RefCntPtr, LastReleaseReturnsAPooledObjectToItsPool)
{
    gDeleted = 0;
    RecordingPool pool;
    Counted object;
    object.SetPool(&pool);
    {
        RefCntPtr<Counted> a(&object);
        RefCntPtr<Counted> b(a);
    }
    ASSERT_EQ(pool.freed.size(), 1u);
    EXPECT_EQ(pool.freed[0], &object);
    EXPECT_EQ(gDeleted, 0);
}

TEST(RefCntPtr, NullHandlesAndMovesKeepCountsRight)
{
    RefCntPtr<Counted> empty;
    empty.Release();
    EXPECT_FALSE(empty);

    gDeleted = 0;
    RefCntPtr<Counted> a(new Counted());
    RefCntPtr<Counted> b(std::move(a));
    EXPECT_FALSE(a);
    EXPECT_EQ(b->mRefCount, 1);
    b = RefCntPtr<Counted>();
    EXPECT_EQ(gDeleted, 1);
}

TEST(RefCntPtr, ResetToTheHeldObjectKeepsIt)
{
    gDeleted = 0;
    RefCntPtr<Counted> a(new Counted());
    // With a count of 1, dropping the old reference before taking the new one would delete the
    // very object being kept.
    a.Reset(a.Get());
    ASSERT_TRUE(a);
    EXPECT_EQ(a->mRefCount, 1);
    EXPECT_EQ(gDeleted, 0);
    a.Reset();
    EXPECT_EQ(gDeleted, 1);
}
