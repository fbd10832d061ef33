/*
 * Checks how CTriggerEffects turns lettered key sequences into a tree that is searched by key
 * index, where "a" is key 0 and "d" is key 3. The fixture tests write an XML file, load it into a
 * fresh table and look sequences up, while the last test fills a root node directly through the
 * static Insert and FindSequence. A null result means that no such path exists, whereas a node
 * that only leads on to a longer sequence gives an empty effect.
 */
#include "Logic/Abilities/CTriggerEffects.h"
#include "Rendering/animations/AnimSet.h"
#include "Rendering/animations/CAnimationManager.h"
#include "support/ConsoleTestSupport.h"
#include "support/FixtureData.h"
#include "support/RecordedDiagnostics.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace
{
class CTriggerEffectsTest : public FixtureGameTest
{
protected:
    const STriggerEffect* Find(const std::vector<int>& keys) const { return effects.FindSequence(keys); }

    CTriggerEffects effects;
};
} // namespace

TEST_F(CTriggerEffectsTest, TypedKeysFindTheirSequencesAndThePrefixesOnTheWay)
{
    std::unique_ptr<AnimSet> animations = MakeAnimSet();
    // Slot 2 is the one that "attack" resolves to, so of the poses named in the file only that one
    // can be found.
    SetAnimSlot(animations.get(), 2, "walker-walk");
    ConsoleTest::WriteFile(
        "triggers.xml",
        "<root type=\"trigger-effects\">"
        "<sequence trigger=\"ab\"><sound>data/sounds/click.wav</sound>"
        "<effect type=\"console\"><text>test-record ab</text></effect></sequence>"
        "<sequence trigger=\"abc\"><anim>attack</anim></sequence>"
        "<sequence trigger=\"d\"><anim>attack</anim></sequence>"
        "<sequence trigger=\"c\"><anim>jump</anim></sequence>"
        "<sequence trigger=\"b\"><anim>2</anim></sequence>"
        "<sequence><effect type=\"console\"><text>test-record none</text></effect></sequence>"
        "<sequence trigger=\"ae\"><effect type=\"console\"><text>test-record ae</text></effect>"
        "</sequence>"
        "<sequence trigger=\"abc\"><sound>data/sounds/click.wav</sound></sequence>"
        "</root>");
    // Has to exist before Load, which prints its warnings while it reads.
    RecordedDiagnostics diagnostics;
    effects.Load("triggers.xml", animations.get());
    EXPECT_THAT(diagnostics.Text(),
                testing::HasSubstr("WARNING: trigger \"ae\" in triggers.xml holds a key other "
                                   "than \"a\" to \"d\", skipping..\n"));
    EXPECT_THAT(
        diagnostics.Text(),
        testing::HasSubstr("WARNING: a sequence without a \"trigger\" in triggers.xml, skipping..\n"));

    const STriggerEffect* ab = Find({0, 1});
    ASSERT_NE(ab, nullptr);
    EXPECT_NE(ab->sound, nullptr);
    EXPECT_NE(ab->effect, nullptr);
    EXPECT_EQ(ab->holdingAnimation, nullptr);

    // The second "abc" wins whole.
    const STriggerEffect* abc = Find({0, 1, 2});
    ASSERT_NE(abc, nullptr);
    EXPECT_NE(abc->sound, nullptr);
    EXPECT_EQ(abc->holdingAnimation, nullptr);

    // "a" only leads on: empty, not null.
    const STriggerEffect* a = Find({0});
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->sound, nullptr);
    EXPECT_EQ(a->effect, nullptr);
    EXPECT_EQ(a->holdingAnimation, nullptr);

    // "ba" leaves the tree after "b". Keys 4 and -1 lie outside "a" to "d" and must give null
    // instead of being used as an index. "ad" has valid keys but no sequence.
    EXPECT_EQ(Find({1, 0}), nullptr);
    EXPECT_EQ(Find({0, 4}), nullptr);
    EXPECT_EQ(Find({0, -1}), nullptr);
    EXPECT_EQ(Find({0, 3}), nullptr);
    ASSERT_NE(Find({}), nullptr);

    // Held poses: a slot the set has, an unknown name, a numbered slot (2
    // is slot 7) the set lacks.
    ASSERT_NE(Find({3}), nullptr);
    EXPECT_EQ(Find({3})->holdingAnimation, GetAnimSetAnimation(animations.get(), 2));
    // Without this the comparison above would also hold if both sides were null.
    EXPECT_NE(Find({3})->holdingAnimation, nullptr);
    EXPECT_EQ(Find({2})->holdingAnimation, nullptr);
    EXPECT_EQ(Find({1})->holdingAnimation, nullptr);
}

TEST_F(CTriggerEffectsTest, AFileOfAnotherTypeLeavesTheTableEmpty)
{
    // The sequence "a" is well formed, so finding nothing for key 0 shows that the root's type
    // alone stopped the load.
    ConsoleTest::WriteFile("effects.xml", "<root type=\"effects\"><sequence trigger=\"a\"/></root>");
    RecordedDiagnostics diagnostics;
    effects.Load("effects.xml", nullptr);
    EXPECT_EQ(
        diagnostics.Text(),
        "WARNING: trying to load file effects.xml as \"trigger-effects\", but its \"effects\". ABORTING\n");
    EXPECT_EQ(Find({0}), nullptr);
    ASSERT_NE(Find({}), nullptr);
}

TEST(CTriggerEffectsInsertTest, ALongerSequenceKeepsItsPrefixesAndABadLetterInsertsNothing)
{
    STriggerNode root;
    STriggerEffect first;
    // The 5 is a mark that tells this effect apart after the next insertion.
    first.effect = std::make_unique<CEffectHandle>(5);
    ASSERT_TRUE(CTriggerEffects::Insert(0, &root, "ab", std::move(first)));
    // Walks through the existing "ab" node to add "abc" and "abcd" below it, and must not replace
    // the effect stored there.
    ASSERT_TRUE(CTriggerEffects::Insert(0, &root, "abcd", STriggerEffect()));
    const STriggerEffect* ab = CTriggerEffects::FindSequence(0, &root, {0, 1});
    ASSERT_NE(ab, nullptr);
    ASSERT_NE(ab->effect, nullptr);
    EXPECT_EQ(ab->effect->mFirstCell, 5);
    EXPECT_NE(CTriggerEffects::FindSequence(0, &root, {0, 1, 2, 3}), nullptr);
    // From a later position only the rest of the keys count.
    EXPECT_EQ(CTriggerEffects::FindSequence(1, &root, {9, 0, 1}), ab);

    // "b" is a valid key and "z" is not. No node may stay behind for the valid start, so child 1
    // has to be null afterwards.
    EXPECT_FALSE(CTriggerEffects::Insert(0, &root, "bz", STriggerEffect()));
    EXPECT_EQ(root.children[1], nullptr);
}
