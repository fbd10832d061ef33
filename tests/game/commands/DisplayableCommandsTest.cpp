/*
 * Sends command lines to the console and checks the pictures they spawn and change. The spawn line
 * comes first, because the other lines work on the current displayable and do nothing, without a
 * message, while there is none. Results are read back through GetCurrentDisplayable, through the
 * count kept by CSpawnedDisplayables and from layer 50 of the drawable manager, so a test sees
 * both who owns a picture and whether it is still drawn.
 */
#include "commands/DisplayableCommands.h"
#include "Logic/CLogic.h"
#include "Rendering/CDisplayable.h"
#include "Rendering/CDrawableManager.h"
#include "Rendering/CSpawnedDisplayables.h"
#include "Rendering/animations/CAnimationManager.h"
#include "support/ConsoleTestSupport.h"
#include "support/FixtureData.h"

#include <gtest/gtest.h>

#include <memory>

using namespace ConsoleTest;

namespace
{
class DisplayableCommandsTest : public FixtureGameTest
{
protected:
    void SetUp() override
    {
        StartConsole();
        CAnimationManager::GetSingleton();
        CLogic::GetSingleton();
    }

    // Drawables registered in the spawned pictures' layer.
    static size_t CountDisplayablesAt50()
    {
        size_t count = 0;
        // The cast gives null for a drawable of another type, so whatever else shares the layer
        // adds 0 to the count.
        for (IDrawable* drawable : CDrawableManager::GetSingleton()->GetLayer(50))
            count += dynamic_cast<CDisplayable*>(drawable) != nullptr;
        return count;
    }
};
} // namespace

TEST_F(DisplayableCommandsTest, BeforeTheFirstSpawnNothingHappens)
{
    for (const wchar_t* line : {L"set-displayable-image data/physicals/sample/crate.png",
                                L"set-displayable-position 1 2", L"set-displayable-animation walker-walk",
                                L"set-displayable-animation-stop", L"set-displayable-animation-loop 0"})
        EXPECT_TRUE(Execute(line).empty()) << line;
    EXPECT_EQ(GetCurrentDisplayable(), nullptr);
}

TEST_F(DisplayableCommandsTest, ASpawnedDisplayableIsBuiltByTheCommands)
{
    Execute(L"spawn-displayable");
    CDisplayable* displayable = GetCurrentDisplayable();
    ASSERT_NE(displayable, nullptr);
    EXPECT_EQ(displayable->mZIndex, 50);

    Execute(L"set-displayable-image data/physicals/sample/crate.png");
    EXPECT_EQ(displayable->GetStaticImageName(), "data/physicals/sample/crate.png");
    EXPECT_EQ(displayable->mSprite.getTextureRect(), sf::IntRect(0, 0, 32, 32));
    Execute(L"set-displayable-scale 2 0.5");
    EXPECT_EQ(displayable->GetSizeX(), 2.0f);
    // One unit is 64 pixels: the scale 2 by 0.5 gives 128 by 32, and the position 1.5, 2 below
    // gives 96, 128.
    EXPECT_EQ(displayable->mSprite.GetSize(), sf::Vector2f(128.0f, 32.0f));
    Execute(L"set-displayable-position 1.5 2");
    EXPECT_EQ(displayable->mSprite.getPosition(), sf::Vector2f(96.0f, 128.0f));
    Execute(L"set-displayable-rect 0 0 16 8");
    EXPECT_EQ(displayable->mSprite.getTextureRect(), sf::IntRect(0, 0, 16, 8));
    Execute(L"set-displayable-center 3 4");
    // (8, 4) is the middle of the 16 by 8 rect set just before, so this check depends on that
    // line.
    EXPECT_EQ(displayable->mSprite.getOrigin(), sf::Vector2f(8.0f, 4.0f));
    // Too few tokens do nothing.
    Execute(L"set-displayable-position 9");
    EXPECT_EQ(displayable->mSprite.getPosition(), sf::Vector2f(96.0f, 128.0f));

    // A new spawn replaces the current one; the old stays drawn.
    Execute(L"spawn-displayable");
    EXPECT_NE(GetCurrentDisplayable(), displayable);
    // The old pointer may still be read here because the first picture is kept alive beside the
    // new one.
    EXPECT_EQ(displayable->mZIndex, 50);
    EXPECT_EQ(CSpawnedDisplayables::GetSingleton()->GetCount(), 2u);
    EXPECT_EQ(CountDisplayablesAt50(), 2u);
}

// The spawned pictures belong to the world: clearing it or unloading the map
// takes every one of them off the screen, and the commands then do nothing.
TEST_F(DisplayableCommandsTest, ClearingTheWorldOrUnloadingTheMapDestroysThem)
{
    // Both lines run in one test, so the count of 2 in the second pass also shows that the first
    // pass left nothing behind.
    for (const wchar_t* line : {L"clear-logic", L"unload-map"})
    {
        SCOPED_TRACE(testing::Message() << WStringToUtf8(line));
        Execute(L"spawn-displayable");
        Execute(L"spawn-displayable");
        ASSERT_EQ(CountDisplayablesAt50(), 2u);
        Execute(line);
        EXPECT_EQ(GetCurrentDisplayable(), nullptr);
        EXPECT_EQ(CSpawnedDisplayables::GetSingleton()->GetCount(), 0u);
        EXPECT_EQ(CountDisplayablesAt50(), 0u);
        EXPECT_TRUE(Execute(L"set-displayable-position 1 2").empty());
    }
}

TEST_F(DisplayableCommandsTest, TheAnimationStateIsDriven)
{
    Execute(L"spawn-displayable");
    CDisplayable* displayable = GetCurrentDisplayable();
    ASSERT_NE(displayable, nullptr);
    EXPECT_TRUE(Execute(L"set-displayable-animation-stop").empty()) << "no animation yet";

    Execute(L"set-displayable-animation walker-walk");
    // The state is fetched after the animation is set, and the same pointer then serves for all
    // the checks below.
    AnimationState* state = displayable->GetAnimationState();
    ASSERT_NE(state, nullptr);
    Execute(L"set-displayable-animation-stop");
    EXPECT_TRUE(state->stopped);
    Execute(L"set-displayable-animation-play");
    EXPECT_FALSE(state->stopped);
    // A number other than 0 turns looping on, while a word that is no number turns it off.
    Execute(L"set-displayable-animation-loop 2");
    EXPECT_TRUE(state->looping);
    Execute(L"set-displayable-animation-loop never");
    EXPECT_FALSE(state->looping);
    Execute(L"set-displayable-animation-loop 1");
    Execute(L"set-displayable-animation-rewind-to 1.5");
    // The argument is a fraction of the animation's length, here 0.6. 1.5 is held at the end even
    // though looping is on, and 0.5 gives 0.5 * 0.6 = 0.3.
    EXPECT_FLOAT_EQ(state->time, 0.6f);
    Execute(L"set-displayable-animation-rewind-to 0.5");
    EXPECT_FLOAT_EQ(state->time, 0.3f);
}
