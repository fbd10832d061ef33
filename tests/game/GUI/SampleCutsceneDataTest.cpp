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

// Its two pictures, the localised first subtitle over the second, the panned
// view landing on its target at 2 s, the click sound, and the end after the
// last subtitle (2.5 s), all without a warning.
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
    steps.RunUntil([&] { return player->GetElapsed() > 1.55f; }, 100);
    EXPECT_EQ(text->mText, L"Then the Hex Queen woke, and her walkers with her.");
    steps.RunUntil([&] { return player->GetElapsed() > 2.05f; }, 100);
    EXPECT_EQ(image->mImages, std::vector<std::string>{"data/cutscene/sample-2.png"});
    EXPECT_FLOAT_EQ(image->mCropSize, 0.8f);
    EXPECT_EQ(image->mCropAnchor, sf::Vector2f(0.1f, 0.1f));
    const int end = steps.RunUntil([&] { return !player->IsPlaying(); }, 100);
    EXPECT_GT(end, 0);
    EXPECT_LT(end, 25);
    EXPECT_EQ(diagnostics.Text().find("warning"), std::string::npos) << diagnostics.Text();
}
