#include "commands/DisplayableCommands.h"
#include "Rendering/CDisplayable.h"
#include "Rendering/animations/CAnimationManager.h"
#include "support/ConsoleTestSupport.h"

#include <gtest/gtest.h>

#include <memory>

using namespace ConsoleTest;

namespace
{
class DisplayableCommandsTest : public testing::Test
{
protected:
    void SetUp() override
    {
        StartConsole();
        CAnimationManager::GetSingleton();
    }
    std::vector<std::wstring> Run(const std::wstring& line)
    {
        const size_t mark = OutputMark();
        CCommands::GetSingleton()->Execute(line, ECommandTrust::Full);
        return OutputSince(mark);
    }
};
} // namespace

TEST_F(DisplayableCommandsTest, BeforeTheFirstSpawnNothingHappens)
{
    for (const wchar_t* line : {L"set-displayable-image data/physicals/sample/crate.png",
                                L"set-displayable-position 1 2", L"set-displayable-animation walker-walk",
                                L"set-displayable-animation-stop", L"set-displayable-animation-loop 0"})
        EXPECT_TRUE(Run(line).empty()) << line;
    EXPECT_EQ(GetCurrentDisplayable(), nullptr);
}

TEST_F(DisplayableCommandsTest, ASpawnedDisplayableIsBuiltByTheCommands)
{
    Run(L"spawn-displayable");
    CDisplayable* displayable = GetCurrentDisplayable();
    ASSERT_NE(displayable, nullptr);
    EXPECT_EQ(displayable->mZIndex, 50);

    Run(L"set-displayable-image data/physicals/sample/crate.png");
    EXPECT_EQ(displayable->GetStaticImageName(), "data/physicals/sample/crate.png");
    EXPECT_EQ(displayable->mSprite.getTextureRect(), sf::IntRect(0, 0, 32, 32));
    Run(L"set-displayable-scale 2 0.5");
    EXPECT_EQ(displayable->GetSizeX(), 2.0f);
    EXPECT_EQ(displayable->mSprite.GetSize(), sf::Vector2f(128.0f, 32.0f));
    Run(L"set-displayable-position 1.5 2");
    EXPECT_EQ(displayable->mSprite.getPosition(), sf::Vector2f(96.0f, 128.0f));
    Run(L"set-displayable-rect 0 0 16 8");
    EXPECT_EQ(displayable->mSprite.getTextureRect(), sf::IntRect(0, 0, 16, 8));
    Run(L"set-displayable-center 3 4");
    EXPECT_EQ(displayable->mSprite.getOrigin(), sf::Vector2f(8.0f, 4.0f));
    // Too few tokens do nothing.
    Run(L"set-displayable-position 9");
    EXPECT_EQ(displayable->mSprite.getPosition(), sf::Vector2f(96.0f, 128.0f));

    // A new spawn replaces the current one; the old stays drawn.
    Run(L"spawn-displayable");
    EXPECT_NE(GetCurrentDisplayable(), displayable);
    EXPECT_EQ(displayable->mZIndex, 50);
    delete displayable;
    delete GetCurrentDisplayable();
}

TEST_F(DisplayableCommandsTest, TheAnimationStateIsDriven)
{
    Run(L"spawn-displayable");
    CDisplayable* displayable = GetCurrentDisplayable();
    ASSERT_NE(displayable, nullptr);
    EXPECT_TRUE(Run(L"set-displayable-animation-stop").empty()) << "no animation yet";

    Run(L"set-displayable-animation walker-walk");
    AnimationState* state = displayable->GetAnimationState();
    ASSERT_NE(state, nullptr);
    Run(L"set-displayable-animation-stop");
    EXPECT_TRUE(state->stopped);
    Run(L"set-displayable-animation-play");
    EXPECT_FALSE(state->stopped);
    Run(L"set-displayable-animation-loop 2");
    EXPECT_TRUE(state->looping);
    Run(L"set-displayable-animation-loop never");
    EXPECT_FALSE(state->looping);
    Run(L"set-displayable-animation-loop 1");
    Run(L"set-displayable-animation-rewind-to 1.5");
    EXPECT_FLOAT_EQ(state->time, 0.6f);
    Run(L"set-displayable-animation-rewind-to 0.5");
    EXPECT_FLOAT_EQ(state->time, 0.3f);
    delete displayable;
}
