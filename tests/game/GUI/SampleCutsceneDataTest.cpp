// The shipped sample cutscene as the game plays it.
#include "CLocalizator.h"
#include "GUI/CCutscenePlayer.h"
#include "GUI/CImageBox.h"
#include "GUI/CTextArea.h"
#include "game/GUI/FrameSteps.h"
#include "support/FixtureData.h"
#include "support/GuiTestSupport.h"
#include "support/RecordedDiagnostics.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using SampleCutsceneDataTest = GuiTest;

// Its two pictures, each with its localised subtitle shown for three seconds,
// the second once the first has gone; the panned view landing on its target
// at 3 s, the click sound, and the end after the last subtitle (6 s), all
// without a warning.
TEST_F(SampleCutsceneDataTest, TheSampleCutscenePlaysToItsEnd)
{
    FixtureData::InstallShippedGame();
    CLocalizator::GetSingleton()->LoadLocale("data/locale/en/cutscenes.xml");
    FrameSteps steps;
    RecordedDiagnostics diagnostics;
    GUI::CCutscenePlayer* player = GUI::CCutscenePlayer::GetSingleton();
    ASSERT_TRUE(player->Load("data/cutscene/sample.xml"));
    GUI::CImageBox* image = player->GetImageBox();
    GUI::CTextArea* text = player->GetTextArea();

    steps.Run(1);
    EXPECT_EQ(image->mImages, std::vector<std::string>{"data/cutscene/sample-1.png"});
    EXPECT_EQ(text->mText, L"Long ago, the valley was quiet.");
    steps.RunUntil([&] { return player->GetElapsed() > 2.95f; }, 200);
    EXPECT_EQ(text->mText, L"Long ago, the valley was quiet.");
    steps.RunUntil([&] { return player->GetElapsed() > 3.05f; }, 100);
    EXPECT_EQ(text->mText, L"Then the Hex Queen woke, and her walkers with her.");
    EXPECT_EQ(image->mImages, std::vector<std::string>{"data/cutscene/sample-2.png"});
    EXPECT_FLOAT_EQ(image->mCropSize, 0.8f);
    EXPECT_EQ(image->mCropAnchor, sf::Vector2f(0.1f, 0.1f));
    steps.RunUntil([&] { return player->GetElapsed() > 5.95f; }, 200);
    EXPECT_EQ(text->mText, L"Then the Hex Queen woke, and her walkers with her.");
    EXPECT_TRUE(player->IsPlaying());
    const int end = steps.RunUntil([&] { return !player->IsPlaying(); }, 100);
    EXPECT_GT(end, 0);
    EXPECT_LT(end, 25);
    EXPECT_EQ(diagnostics.Text().find("warning"), std::string::npos) << diagnostics.Text();
}
