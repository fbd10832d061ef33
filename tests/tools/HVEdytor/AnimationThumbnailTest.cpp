/*
 * Checks that looking up an animation by name yields the picture and rectangle of its first frame,
 * using the installed fixture game.
 */
#include "AnimationThumbnail.h"
#include "support/FixtureData.h"
#include "support/RecordedDiagnostics.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using testing::HasSubstr;

TEST(AnimationThumbnail, AnAnimationsThumbnailIsItsFirstFrame)
{
    FixtureData::InstallGame();
    std::string image;
    wxRect rect;
    ASSERT_TRUE(FindAnimationFirstFrame("walker-walk", image, rect));
    EXPECT_EQ(image, "data/physicals/sample/walker.png");
    EXPECT_EQ(rect, wxRect(0, 0, 64, 64));

    RecordedDiagnostics diagnostics;
    // An empty name fails silently, while an unknown one fails with a diagnostic that names it.
    EXPECT_FALSE(FindAnimationFirstFrame("", image, rect));
    EXPECT_EQ(diagnostics.Take(), "");
    EXPECT_FALSE(FindAnimationFirstFrame("no-such-animation", image, rect));
    EXPECT_THAT(diagnostics.Text(), HasSubstr("no-such-animation"));
}
