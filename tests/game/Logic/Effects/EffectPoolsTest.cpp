/*
 * Checks that applied effects, execution contexts and focus objects are taken from their pools and
 * return when the last reference goes, and that the live counters follow. One typed test covers
 * the three classes, with template specialisations supplying the counter and the way to create
 * each. A second test links the records to each other and compares the formatted counter lines.
 * Pools and counters are global, so the expectations are relative to values read at the start.
 */
#include "Logic/Effects/CAppliedEffect.h"
#include "Logic/Effects/CEffectSource.h"
#include "Logic/Effects/CExecutionContext.h"
#include "Logic/Effects/CFocusObject.h"
#include "Logic/Effects/SEffectCounters.h"
#include "support/EffectCountersCheck.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
template <typename T>
class EffectPoolTest : public EffectCountersCheck
{
};

// Declared without a general definition, so a class added to the type list without its own
// specialisation fails to link.
template <typename T>
int32_t& LiveCount();
template <>
int32_t& LiveCount<CAppliedEffect>()
{
    return gEffectCounters.appliedEffects;
}
template <>
int32_t& LiveCount<CExecutionContext>()
{
    return gEffectCounters.contexts;
}
template <>
int32_t& LiveCount<CFocusObject>()
{
    return gEffectCounters.focusObjects;
}

// Each class has its own factory with its own arguments, so the typed test creates objects through
// this one name.
template <typename T>
RefCntPtr<T> Make();
template <>
RefCntPtr<CAppliedEffect> Make()
{
    return CAppliedEffect::Create();
}
template <>
RefCntPtr<CExecutionContext> Make()
{
    return CExecutionContext::CreateAtLevel(nullptr, nullptr, nullptr, 1);
}
template <>
RefCntPtr<CFocusObject> Make()
{
    return CFocusObject::Create();
}

using PooledClasses = testing::Types<CAppliedEffect, CExecutionContext, CFocusObject>;
TYPED_TEST_SUITE(EffectPoolTest, PooledClasses);
} // namespace

TYPED_TEST(EffectPoolTest, ObjectsComeFromTheirPoolAndGoBackWithTheLastReference)
{
    Memory::CPool<TypeParam>& pool = TypeParam::GetPool();
    const int32_t live = LiveCount<TypeParam>();
    RefCntPtr<TypeParam> first = Make<TypeParam>();
    // Read while the first object is out of the pool, so its return must raise the number by
    // exactly one. Reading it earlier would go wrong if creating the object had made the pool
    // grow.
    const uint32_t free = pool.GetFreeCount();
    EXPECT_EQ(first->mPool, &pool);
    EXPECT_LT(pool.IndexOf(first.Get()), pool.GetCapacity());
    EXPECT_EQ(first->mRefCount, 1);
    EXPECT_EQ(LiveCount<TypeParam>(), live + 1);
    {
        RefCntPtr<TypeParam> copy = first;
        RefCntPtr<TypeParam> another = copy;
        // The original reference goes first, while two copies still hold the object, so nothing
        // may be freed yet. The end of the block drops the copies, and the last of them returns
        // it.
        first.Release();
        EXPECT_EQ(LiveCount<TypeParam>(), live + 1);
    }
    EXPECT_EQ(LiveCount<TypeParam>(), live);
    EXPECT_EQ(pool.GetFreeCount(), free + 1);

    // A thousand and more at once take a second page.
    std::vector<RefCntPtr<TypeParam>> many;
    for (int i = 0; i < 1100; ++i)
        many.push_back(Make<TypeParam>());
    // A lower bound, because the pool is shared and may have grown before this test.
    EXPECT_GE(pool.GetPageCount(), 2u);
    EXPECT_EQ(LiveCount<TypeParam>(), live + 1100);
}

TEST(EffectCountersTest, TheDebugLinesShowSourcesAppliedEffectsAndContexts)
{
    // Other objects may be alive already, so everything below is compared with this snapshot.
    const SEffectCounters before = gEffectCounters;
    {
        RefCntPtr<CEffectSource> source(new CEffectSource());
        RefCntPtr<CAppliedEffect> effect = CAppliedEffect::Create();
        effect->mSource = source;
        effect->mContext = CExecutionContext::CreateAtLevel(nullptr, nullptr, nullptr, 1);
        effect->mFocus = CFocusObject::Create();
        effect->meAsSource = CEffectSource::CEffectSourceFromAppliedEffect(effect);
        // Focus objects are counted but have no line in the formatted text, so their counter is
        // checked directly.
        EXPECT_EQ(gEffectCounters.focusObjects, before.focusObjects + 1);
        // Two sources are expected: the one made with new and the one that stands for the applied
        // effect.
        EXPECT_EQ(FormatEffectCounters(),
                  (std::vector<std::wstring>{
                      L"Total CEffectSource instances: " + std::to_wstring(before.sources + 2),
                      L"Total CAppliedEffect instances: " + std::to_wstring(before.appliedEffects + 1),
                      L"Total CExecutionContext instances: " + std::to_wstring(before.contexts + 1)}));
        // The applied effect and the source standing for it hold each other:
        // breaking the cycle is the holder's business (detaching).
        effect->meAsSource.Release();
    }
    // An applied effect lets go of everything it holds.
    EXPECT_TRUE(gEffectCounters == before);
}
