#include "support/DisplayPointer.h"

#include "support/Unprivileged.h"

#include <gtest/gtest.h>

// Every test process on a display shares its pointer, whichever user runs
// it: a process of another user takes the lock a process of this one made,
// once it is free, rather than failing its test.
TEST(DisplayPointerTest, AnotherUserTakesTheLockThisOneMade)
{
    {
        const DisplayPointer made;
        ASSERT_FALSE(testing::Test::HasFailure());
    }
    const std::optional<bool> taken = RunUnprivileged(
        []
        {
            const DisplayPointer pointer;
            return !testing::Test::HasFailure();
        });
    ASSERT_TRUE(taken.has_value()) << "the other user's process did not run";
    EXPECT_TRUE(*taken);
}
