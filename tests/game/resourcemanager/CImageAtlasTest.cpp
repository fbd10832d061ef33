/*
 * Feeds atlas text to the image atlas loader and checks both the rectangles and the messages. One
 * test reads a file that mixes good, blank, commented and broken lines; the other asks for a
 * missing file by three different calls. The recorder has to exist before the call whose output is
 * checked.
 */
#include "resourcemanager/CImageAtlas.h"
#include "resourcemanager/CResourceManager.h"
#include "support/RecordedDiagnostics.h"
#include "support/TempFolder.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using namespace System::Resource;
using testing::HasSubstr;

namespace
{
TEST(CImageAtlasTest, ReadsOneRectanglePerLineAndSkipsComments)
{
    TempFolder folder;
    // CRLF and LF endings are mixed on purpose. The line starting with 2147483647 is broken
    // because left plus width passes the largest int.
    const std::string path = folder.Write("sheet.atlas", "# header comment\r\n"
                                                         "0 0 32 16\r\n"
                                                         "\r\n"
                                                         "   // indented comment\n"
                                                         "\t32 0 32 16   trailing words\n"
                                                         "1 2 3\n"
                                                         "5 5 0 10\n"
                                                         "5 5 10 -1\n"
                                                         "a b c d\n"
                                                         "2147483647 0 1 1\n"
                                                         "-8 -4 8 4\n");
    RecordedDiagnostics diagnostics;
    CImageAtlas* atlas = CResourceManager::GetSingleton()->GetImageAtlas(path);
    const std::string err = diagnostics.Text();
    ASSERT_NE(atlas, nullptr);
    // A line without a rectangle keeps its index, as an empty rectangle: the
    // cells after it are where the file puts them.
    const ImageRect none;
    // Width and height become right and bottom edges: "32 0 32 16" is stored as {32, 0, 64, 16}.
    // The blank line and the two comments take no index, so eleven lines give eight rectangles.
    EXPECT_EQ(atlas->GetRects(),
              (std::vector<ImageRect>{
                  {0, 0, 32, 16}, {32, 0, 64, 16}, none, none, none, none, none, {-8, -4, 0, 0}}));
    // A short line must not borrow numbers from the line before it.
    for (int line : {6, 7, 8, 9, 10})
        EXPECT_THAT(err, HasSubstr(path + " line " + std::to_string(line) + ":")) << line;
    EXPECT_THAT(err, HasSubstr("warning: CImageAtlas::Load - "));
    EXPECT_THAT(err, HasSubstr(path + " line 6: expected x y width height with a positive width and "
                                      "height; rect 2 shows the whole image\n"));
    // Words after the fourth number are ignored without a warning.
    EXPECT_THAT(err, testing::Not(HasSubstr(" line 5:")));
}

TEST(CImageAtlasTest, AMissingFileIsReportedOnlyWhenVerbose)
{
    CResourceManager::GetSingleton();
    RecordedDiagnostics diagnostics;
    ParamMap verbose{{"name", "data/none.atlas"}};
    EXPECT_EQ(CResourceManager::GetSingleton()->LoadAtlasFromParams(verbose), 0u);
    // Take also empties the recorder, so the final check sees only what the two calls by name
    // print.
    EXPECT_EQ(diagnostics.Take(), "error: CImageAtlas - unable to open file data/none.atlas\n");

    EXPECT_EQ(CResourceManager::GetSingleton()->LoadAtlas("data/none.atlas"), 0u);
    EXPECT_EQ(CResourceManager::GetSingleton()->GetImageAtlas("data/none.atlas"), nullptr);
    EXPECT_EQ(diagnostics.Text(), "");
}
} // namespace
