#include "CGame.h"
#include "CTimeManipulator.h"
#include "support/ConsoleTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace ConsoleTest;

namespace
{
class GeneralCommandsTest : public testing::Test
{
protected:
    void SetUp() override { StartConsole(); }
};
} // namespace

TEST_F(GeneralCommandsTest, PauseAndFreezeSetTheEngineFlags)
{
    CGame* game = CGame::GetSingleton();
    Execute(L"pause");
    EXPECT_TRUE(game->mPaused);
    Execute(L"unpause");
    EXPECT_FALSE(game->mPaused);
    game->mFrozen = false;
    EXPECT_TRUE(Execute(L"freeze").empty());
    EXPECT_TRUE(game->mFrozen);
}

TEST_F(GeneralCommandsTest, UnfreezeKeepsTheWorldFrozenAndSaysSo)
{
    CGame::GetSingleton()->mFrozen = true;
    const std::vector<std::wstring> out = Execute(L"unfreeze");
    EXPECT_TRUE(CGame::GetSingleton()->mFrozen);
    ASSERT_EQ(out.size(), 1u);
    EXPECT_NE(out[0].find(L"not available"), std::wstring::npos);
}

TEST_F(GeneralCommandsTest, TimeSwitchesTheScalingMode)
{
    const std::wstring usage =
        L"usage: time [<slower, faster, reverse (do NOT use reverse - it's just for fun ;p)>] - "
        L"no args returns time to normal";
    struct Case
    {
        const wchar_t* line;
        int mode;
        std::vector<std::wstring> output;
    };
    const Case cases[] = {
        {L"time slower", CTimeManipulator::Slower, {L"Bullet time ON!"}},
        {L"time faster", CTimeManipulator::Faster, {L"Shift time ON!"}},
        {L"time reverse", CTimeManipulator::Reverse, {L"Reverse time ON! What have you done, you fool!"}},
        {L"time sideways", CTimeManipulator::Reverse, {usage}},
        {L"time", CTimeManipulator::Normal, {L"Time is back to normal", usage}},
        {L"time slower faster", CTimeManipulator::Normal, {L"Time is back to normal", usage}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.line);
        std::vector<std::wstring> out = Execute(c.line);
        EXPECT_EQ(CTimeManipulator::GetSingleton()->GetMode(), c.mode);
        // The usage line is longer than the console's line width: join it back.
        std::wstring joined;
        for (const std::wstring& line : out)
            joined += line + L"\n";
        std::wstring expected;
        for (const std::wstring& line : c.output)
            expected += line;
        joined.erase(std::remove(joined.begin(), joined.end(), L'\n'), joined.end());
        EXPECT_EQ(joined, expected);
    }
}
