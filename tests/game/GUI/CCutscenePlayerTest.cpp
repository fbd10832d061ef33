#include "GUI/CCutscenePlayer.h"

#include "CGame.h"
#include "CLocalizator.h"
#include "GUI/CCutsceneAction.h"
#include "GUI/CImageBox.h"
#include "GUI/CMessageSystem.h"
#include "GUI/CTextArea.h"
#include "Logic/CLogic.h"
#include "game/GUI/FrameSteps.h"
#include "input/Keys.h"
#include "support/ConsoleTestSupport.h"
#include "support/GuiTestSupport.h"
#include "support/RecordedDiagnostics.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

using GUI::CCutscenePlayer;

namespace
{
class CCutscenePlayerTest : public GuiTest
{
protected:
    CCutscenePlayerTest()
    {
        std::filesystem::create_directories("data/GUI");
        std::filesystem::copy_file(kTestFont, "data/GUI/argor.ttf");
        // The subtitle panel's background, read when the player is built.
        std::filesystem::create_directories("data/cutscene");
        TestImages::WriteSolid(mFolder, "data/cutscene/bg.png", 16, 16, kPanel);
        player = CCutscenePlayer::GetSingleton();
        game = CGame::GetSingleton();
    }

    // Loads the fixture cutscene of that name.
    bool Load(const std::string& name)
    {
        return player->Load(FixtureData::Install("cutscene/" + name + ".xml"));
    }

    std::wstring Subtitle() const { return player->GetTextArea()->mText; }
    std::vector<std::string> Images() const { return player->GetImageBox()->mImages; }

    static inline const sf::Color kPanel = sf::Color(0, 0, 128);

    CCutscenePlayer* player = nullptr;
    CGame* game = nullptr;
    FrameSteps steps;
};
} // namespace

TEST_F(CCutscenePlayerTest, BuildsItsHiddenPictureAndSubtitle)
{
    GUI::CImageBox* image = player->GetImageBox();
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(mRoot->FindObject("cutscene-image"), image);
    EXPECT_EQ(image->mZ, 20u);
    EXPECT_EQ(image->mRelSize, sf::Vector2f(1.0f, 1.0f));
    EXPECT_FALSE(image->mVisible);
    GUI::CTextArea* text = player->GetTextArea();
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(mRoot->FindObject("cutscene-text"), text);
    EXPECT_EQ(text->mZ, 18u);
    // The subtitle's panel and letters lie in front of both of the picture's
    // sprites.
    EXPECT_LT(text->mZ, image->mZ - 1);
    EXPECT_EQ(text->mRelPos, sf::Vector2f(0.05f, 0.8f));
    EXPECT_EQ(text->mRelSize, sf::Vector2f(0.9f, 0.18f));
    EXPECT_EQ(text->mRelPadding, (GUI::Box{0.02f, 0.02f, 0.02f, 0.02f}));
    EXPECT_EQ(text->mAbsTextSize, 14.0f);
    EXPECT_FALSE(text->mVisible);
    EXPECT_TRUE(game->mFrameListeners.Contains(player));
    EXPECT_TRUE(game->mKeyListeners.Contains(player));
    EXPECT_TRUE(player->RunsInState(CGame::RunPaused));
    EXPECT_TRUE(player->RunsInState(CGame::RunFrozen));
}

// Actions of time 0 start at the first step; of two overlapping subtitles
// the first one's end leaves the second; when the last action is done the
// cutscene stops by itself.
TEST_F(CCutscenePlayerTest, PlaysItsActionsInTimeAndStopsWhenDone)
{
    ASSERT_TRUE(Load("subtitles"));
    EXPECT_TRUE(player->IsPlaying());
    EXPECT_TRUE(player->GetImageBox()->mVisible);
    EXPECT_TRUE(player->GetTextArea()->mVisible);
    ASSERT_EQ(player->GetPending().size(), 3u);
    // The next one is last.
    EXPECT_EQ(player->GetPending().back()->mKind, GUI::CutsceneImage);
    EXPECT_EQ(player->GetPending().front()->mTime, 1.0f);
    EXPECT_TRUE(Images().empty());

    steps.Run(1);
    EXPECT_EQ(Images(), std::vector<std::string>{"data/cutscene/picture.png"});
    EXPECT_EQ(Subtitle(), L"first");
    // The second subtitle starts once the elapsed time exceeds 1 s.
    EXPECT_EQ(steps.RunUntil([&] { return Subtitle() == L"second"; }, 100), 40);
    // The first one's end (1.5 s) leaves the second in place.
    steps.RunUntil([&] { return player->GetElapsed() > 1.6f; }, 100);
    EXPECT_EQ(Subtitle(), L"second");
    EXPECT_EQ(player->GetRunning().size(), 1u);
    // Its end (2.5 s) empties the subtitle and ends the cutscene.
    const int stopped = steps.RunUntil([&] { return !player->IsPlaying(); }, 100);
    EXPECT_GT(stopped, 0);
    EXPECT_TRUE(Subtitle().empty());
    EXPECT_TRUE(Images().empty());
    EXPECT_FALSE(player->GetImageBox()->mVisible);
    EXPECT_FALSE(player->GetTextArea()->mVisible);
    EXPECT_EQ(player->GetElapsed(), 0.0f);
}

// The view closes the gap to its target over the duration without passing
// it, and lands exactly on it when the duration ends, though 0.11 s is no
// whole number of steps; a camera of duration 0 jumps at its first step.
TEST_F(CCutscenePlayerTest, TheViewLandsOnItsTargetAndNeverOvershoots)
{
    ASSERT_TRUE(Load("camera"));
    GUI::CImageBox* image = player->GetImageBox();
    ASSERT_EQ(image->mCropSize, 1.0f);
    float lastSize = image->mCropSize;
    float lastX = image->mCropAnchor.x;
    while (player->GetElapsed() < 0.11f)
    {
        steps.Run(1);
        EXPECT_LE(image->mCropSize, lastSize);
        EXPECT_GE(image->mCropSize, 0.5f);
        EXPECT_GE(image->mCropAnchor.x, lastX);
        EXPECT_LE(image->mCropAnchor.x, 0.1f);
        EXPECT_LE(image->mCropAnchor.y, 0.2f);
        lastSize = image->mCropSize;
        lastX = image->mCropAnchor.x;
    }
    steps.Run(1);
    EXPECT_EQ(image->mCropSize, 0.5f);
    EXPECT_EQ(image->mCropAnchor, sf::Vector2f(0.1f, 0.2f));

    // The jump: started in the step that passes 0.2 s, on target at once.
    steps.RunUntil([&] { return player->GetElapsed() > 0.2f; }, 100);
    EXPECT_EQ(image->mCropSize, 0.25f);
    EXPECT_EQ(image->mCropAnchor, sf::Vector2f(0.4f, 0.3f));
}

// A file whose root is of another type plays nothing and says so; a file
// that cannot be read plays nothing either.
TEST_F(CCutscenePlayerTest, AFileOfAnotherTypePlaysNothing)
{
    game->mFrozen = false;
    RecordedDiagnostics diagnostics;
    EXPECT_FALSE(Load("wrong-type"));
    EXPECT_NE(diagnostics.Text().find("warning: cutscene"), std::string::npos) << diagnostics.Text();
    EXPECT_FALSE(player->Load("data/cutscene/none.xml"));
    EXPECT_FALSE(player->IsPlaying());
    EXPECT_TRUE(player->GetPending().empty());
    EXPECT_FALSE(player->GetImageBox()->mVisible);
    EXPECT_FALSE(player->GetTextArea()->mVisible);
    EXPECT_FALSE(game->mFrozen);
    steps.Run(2);
    EXPECT_TRUE(Images().empty());
    EXPECT_TRUE(Subtitle().empty());
}

// Loading and stopping set the frozen flag, so the world stands still until
// the game logic lets it run again.
TEST_F(CCutscenePlayerTest, LoadAndStopFreezeTheWorld)
{
    game->mFrozen = false;
    ASSERT_TRUE(Load("subtitles"));
    EXPECT_TRUE(game->mFrozen);
    game->mFrozen = false;
    player->Stop();
    EXPECT_TRUE(game->mFrozen);
    EXPECT_FALSE(player->IsPlaying());
    // Loading while one plays starts the new one from its beginning.
    ASSERT_TRUE(Load("subtitles"));
    steps.Run(5);
    ASSERT_TRUE(Load("camera"));
    EXPECT_EQ(player->GetElapsed(), 0.0f);
    EXPECT_EQ(player->GetPending().size(), 2u);
    EXPECT_TRUE(player->GetRunning().empty());
}

// Escape through the real key dispatch stops a playing cutscene and tells
// the logic once, until the next step; without a cutscene it does nothing.
TEST_F(CCutscenePlayerTest, EscapeStopsACutsceneAndIsTakenOnce)
{
    game->mFrozen = false;
    steps.Press(Key::Escape);
    EXPECT_FALSE(player->TookEscape());
    EXPECT_FALSE(game->mFrozen);

    ASSERT_TRUE(Load("subtitles"));
    steps.Run(3);
    steps.Press(Key::Return);
    EXPECT_TRUE(player->IsPlaying());
    EXPECT_FALSE(player->TookEscape());
    steps.Press(Key::Escape);
    EXPECT_FALSE(player->IsPlaying());
    EXPECT_TRUE(Subtitle().empty());
    EXPECT_TRUE(player->TookEscape());
    EXPECT_FALSE(player->TookEscape());

    // Not asked before the next step, the mark is gone by then.
    ASSERT_TRUE(Load("subtitles"));
    steps.Press(Key::Escape);
    steps.Run(1);
    EXPECT_FALSE(player->TookEscape());
}

// A sound that does not load is skipped with a warning naming it; the rest
// of the cutscene plays.
TEST_F(CCutscenePlayerTest, ASoundThatDoesNotLoadIsSkipped)
{
    ASSERT_TRUE(Load("missing-sound"));
    RecordedDiagnostics diagnostics;
    steps.Run(1);
    EXPECT_NE(diagnostics.Text().find("data/sounds/missing.wav' does not load; skipped"), std::string::npos)
        << diagnostics.Text();
    EXPECT_EQ(Subtitle(), L"still shown");
}

// Paths and texts beginning with "$" are locale keys; a time that is no
// number counts as 0.
TEST_F(CCutscenePlayerTest, PathsAndTextsAreTranslated)
{
    ConsoleTest::WriteFile("data/locale/en/c.xml",
                           "<root type=\"locale\" name=\"English\" code=\"en\">"
                           "<entry key=\"CUTSCENE_PICTURE\" value=\"data/cutscene/p.png\" />"
                           "<entry key=\"CUTSCENE_LINE\" value=\"Once upon a time\" /></root>");
    CLocalizator::GetSingleton()->LoadLocale("data/locale/en/c.xml");
    ASSERT_TRUE(Load("localized"));
    ASSERT_EQ(player->GetPending().size(), 3u);
    for (const auto& action : player->GetPending())
        EXPECT_EQ(action->mTime, 0.0f);
    steps.Run(1);
    EXPECT_EQ(Subtitle(), L"Once upon a time");
    EXPECT_EQ(Images(), std::vector<std::string>{"data/cutscene/odd.png"});
}

// The game logic stops a running cutscene when it clears the world.
TEST_F(CCutscenePlayerTest, ClearingTheWorldStopsTheCutscene)
{
    ASSERT_TRUE(Load("subtitles"));
    steps.Run(1);
    CLogic::GetSingleton()->ClearWorld();
    EXPECT_FALSE(player->IsPlaying());
    EXPECT_TRUE(Subtitle().empty());
}

// In the real canvas: a message near the top and a subtitle on its panel at
// the bottom both put their white glyphs on the frame.
TEST_F(CCutscenePlayerTest, AMessageAndASubtitleAreDrawnInTheCanvas)
{
    ASSERT_TRUE(Load("subtitles"));
    CMessageSystem::GetSingleton()->AddMessage(L"HELLO WORLD");
    steps.Run(2);
    const sf::Image frame = Render();
    const sf::Vector2u size = frame.getSize();
    auto whiteIn = [&](float top, float bottom)
    {
        int white = 0;
        for (unsigned y = static_cast<unsigned>(top * size.y); y < static_cast<unsigned>(bottom * size.y);
             ++y)
            for (unsigned x = 0; x < size.x; ++x)
            {
                const sf::Color c = frame.getPixel(x, y);
                if (c.r > 200 && c.g > 200 && c.b > 200)
                    ++white;
            }
        return white;
    };
    auto blueIn = [&](float top, float bottom)
    {
        int blue = 0;
        for (unsigned y = static_cast<unsigned>(top * size.y); y < static_cast<unsigned>(bottom * size.y);
             ++y)
            for (unsigned x = 0; x < size.x; ++x)
                if (frame.getPixel(x, y) == kPanel)
                    ++blue;
        return blue;
    };
    EXPECT_GT(whiteIn(0.0f, 0.2f), 20);
    EXPECT_GT(whiteIn(0.8f, 0.98f), 20);
    EXPECT_GT(blueIn(0.8f, 0.98f), 1000);
}

// The subtitle on its panel lies over the full-screen picture, not under it.
TEST_F(CCutscenePlayerTest, TheSubtitleIsDrawnOverThePicture)
{
    const sf::Color picture(200, 0, 0);
    TestImages::WriteSolid(mFolder, "data/cutscene/picture.png", 16, 16, picture);
    ASSERT_TRUE(Load("subtitles"));
    steps.Run(2);
    ASSERT_EQ(Subtitle(), L"first");
    const sf::Image frame = Render();
    const sf::Vector2u size = frame.getSize();
    int red = 0;
    int panel = 0;
    int white = 0;
    for (unsigned y = 0; y < size.y; ++y)
        for (unsigned x = 0; x < size.x; ++x)
        {
            const sf::Color c = frame.getPixel(x, y);
            const bool bottom = y >= static_cast<unsigned>(0.8f * static_cast<float>(size.y));
            red += !bottom && c == picture ? 1 : 0;
            panel += bottom && c == kPanel ? 1 : 0;
            white += bottom && c.r > 200 && c.g > 200 && c.b > 200 ? 1 : 0;
        }
    EXPECT_GT(red, static_cast<int>(size.x * size.y / 2));
    EXPECT_GT(panel, 1000);
    EXPECT_GT(white, 20);
}
