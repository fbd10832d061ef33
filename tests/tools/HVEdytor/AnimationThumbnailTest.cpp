#include "AnimationThumbnail.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using testing::HasSubstr;
using testing::internal::CaptureStderr;
using testing::internal::GetCapturedStderr;

TEST(AnimationThumbnail, AnAnimationsThumbnailIsItsFirstFrame)
{
    std::string image;
    wxRect rect;
    ASSERT_TRUE(FindAnimationFirstFrame("walker-walk", image, rect));
    EXPECT_EQ(image, "data/physicals/sample/walker.png");
    EXPECT_EQ(rect, wxRect(0, 0, 64, 64));

    CaptureStderr();
    EXPECT_FALSE(FindAnimationFirstFrame("", image, rect));
    EXPECT_EQ(GetCapturedStderr(), "");
    CaptureStderr();
    EXPECT_FALSE(FindAnimationFirstFrame("no-such-animation", image, rect));
    EXPECT_THAT(GetCapturedStderr(), HasSubstr("no-such-animation"));
}
