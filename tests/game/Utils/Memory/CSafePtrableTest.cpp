/*
 * Checks pointers that link themselves to their target and become null when it is destroyed. A
 * pointer may join by construction, copy or assignment and leave by destruction or reassignment
 * without disturbing the others; IsAlone shows that it is linked to nothing.
 */
#include "Utils/Memory/CSafePtrable.h"

#include <gtest/gtest.h>

#include <memory>

namespace
{
struct Target : Memory::CSafePtrable<Target>
{
    int value = 7;
};
} // namespace

TEST(CSafePtr, DestroyingTheTargetClearsEverySafePointer)
{
    auto target = std::make_unique<Target>();
    CSafePtrNode<Target> a(target.get());
    CSafePtrNode<Target> b(a);
    CSafePtrNode<Target> c;
    c = target.get();
    EXPECT_EQ(b->value, 7);

    target.reset();
    for (CSafePtrNode<Target>* p : {&a, &b, &c})
    {
        EXPECT_EQ(p->Get(), nullptr);
        EXPECT_TRUE(p->IsAlone());
    }
}

TEST(CSafePtr, AnUnlinkedPointerLeavesTheOthersAlone)
{
    auto target = std::make_unique<Target>();
    CSafePtrNode<Target> a(target.get());
    auto b = std::make_unique<CSafePtrNode<Target>>(target.get());
    CSafePtrNode<Target> c(target.get());
    // b joined between a and c, so its leaving must not cut either off; a pointer cut off would
    // still hold the old address after the target goes.
    b.reset();
    EXPECT_EQ(a.Get(), target.get());
    EXPECT_EQ(c.Get(), target.get());
    target.reset();
    EXPECT_EQ(a.Get(), nullptr);
    EXPECT_EQ(c.Get(), nullptr);
}

TEST(CSafePtr, PointersOutlivingTargetsCanBeRepointed)
{
    CSafePtrNode<Target> p;
    {
        Target first;
        p = &first;
    }
    EXPECT_EQ(p.Get(), nullptr);
    Target second;
    p = &second;
    EXPECT_EQ(p.Get(), &second);
}

TEST(CSafePtr, PointingAgainAtTheSameTargetKeepsOneLinkToIt)
{
    auto target = std::make_unique<Target>();
    CSafePtrNode<Target> a(target.get());
    CSafePtrNode<Target> b(a);
    CSafePtrNode<Target> c;
    c = target.get();
    // Assigning the same target again, from a raw pointer or another safe pointer, must not link a
    // pointer twice or lose it.
    for (int i = 0; i < 3; ++i)
    {
        a = target.get();
        b = a;
        c = b;
    }
    // Each pointer still leaves on its own, and the rest are still cleared.
    {
        CSafePtrNode<Target> d(target.get());
        d = target.get();
    }
    b = nullptr;
    EXPECT_TRUE(b.IsAlone());
    EXPECT_EQ(a.Get(), target.get());
    target.reset();
    for (CSafePtrNode<Target>* p : {&a, &b, &c})
    {
        EXPECT_EQ(p->Get(), nullptr);
        EXPECT_TRUE(p->IsAlone());
    }
}
