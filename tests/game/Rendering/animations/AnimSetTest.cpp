/*
 * Checks how slot names become slot numbers, and how a set of animation slots is filled from XML,
 * looked up and overwritten. The second test is one running story: it reads a template into a
 * fresh set, asks for slots, which are resolved through the animation manager, and then sets one
 * again. Later expectations rest on the slots that earlier steps left, so the order of the steps
 * matters.
 */
#include "Rendering/animations/AnimSet.h"
#include "Rendering/animations/CAnimationManager.h"
#include "support/RecordedDiagnostics.h"
#include "support/TempFolder.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>

using testing::HasSubstr;

TEST(AnimSet, SlotIndexes)
{
    // A number counts on from the five named slots: "2" is 5 + 2 = 7 and "-2" is 5 - 2 = 3, the
    // slot of "death". Leading blanks and trailing words do no harm; without a readable number the
    // index is -1.
    const struct
    {
        const char* name;
        int index;
    } cases[] = {{"default", 0},     {"move", 1}, {"attack", 2}, {"death", 3},
                 {"strafe", 4},      {"2", 7},    {"-2", 3},     {"  3", 8},
                 {"7 and more", 12}, {"run", -1}, {"", -1},      {"99999999999999", -1}};
    for (const auto& c : cases)
        EXPECT_EQ(AnimSlotIndex(c.name), c.index) << c.name;
}

TEST(AnimSet, ReadingFromXmlGrowsTheSetAndLooksSlotsUpOnce)
{
    TempFolder folder;
    const std::string file = folder.Write("template.xml", "<root type=\"enemy\">"
                                                          "<anim type=\"default\" name=\"walker-idle\"/>"
                                                          "<anim type=\"3\" name=\"walker-walk\"/>"
                                                          "<anim type=\"run\" name=\"crate\"/>"
                                                          "<anim name=\"crate\"/>"
                                                          "<anim type=\"move\" name=\"no-such-animation\"/>"
                                                          "<anim type=\"4000000\" name=\"crate\"/>"
                                                          "</root>");
    XmlDocument document(file, "root");
    std::unique_ptr<AnimSet> set(MakeAnimSet());
    ASSERT_EQ(set->slots.size(), 5u);
    RecordedDiagnostics diagnostics;
    ReadAnimSet(document, nullptr, set.get());
    EXPECT_THAT(diagnostics.Take(), HasSubstr("animation slot 4000005 is beyond the last slot"));

    // Type "3" is slot 5 + 3 = 8, so the set grows from 5 slots to 9 and leaves 5 to 7 unnamed.
    // The refused slot 4000005 must not grow it.
    ASSERT_EQ(set->slots.size(), 9u);
    for (int i = 5; i < 8; ++i)
        EXPECT_EQ(set->slots[static_cast<size_t>(i)].animationName, "") << i;
    EXPECT_EQ(set->slots[8].animationName, "walker-walk");
    EXPECT_FALSE(set->slots[8].resolved);

    CAnimationManager* manager = CAnimationManager::GetSingleton();
    EXPECT_EQ(GetAnimSetAnimation(set.get(), 8), manager->CreateAnimationState("walker-walk"));
    EXPECT_TRUE(set->slots[8].resolved);
    EXPECT_EQ(GetAnimSetAnimation(set.get(), 0), manager->CreateAnimationState("walker-idle"));
    EXPECT_EQ(GetAnimSetAnimation(set.get(), 9), nullptr);
    EXPECT_EQ(GetAnimSetAnimation(set.get(), -1), nullptr);

    // An unknown name warns once, when the slot is first looked up.
    diagnostics.Take();
    EXPECT_EQ(GetAnimSetAnimation(set.get(), 1), nullptr);
    EXPECT_EQ(GetAnimSetAnimation(set.get(), 1), nullptr);
    const std::string err = diagnostics.Text();
    EXPECT_THAT(err, HasSubstr("`no-such-animation'"));
    // With the name known to be there, equal first and last positions mean two lookups printed it
    // once.
    EXPECT_EQ(err.find("no-such-animation"), err.rfind("no-such-animation"));

    // Setting a resolved slot again starts it afresh.
    SetAnimSlot(set.get(), 8, "crate");
    EXPECT_FALSE(set->slots[8].resolved);
    EXPECT_EQ(GetAnimSetAnimation(set.get(), 8), manager->CreateAnimationState("crate"));
    SetAnimSlot(set.get(), -1, "crate");
    EXPECT_EQ(set->slots.size(), 9u);
}
