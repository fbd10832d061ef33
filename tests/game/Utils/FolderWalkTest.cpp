/*
 * Checks the files WalkFolderTree hands to its callback, on a temporary copy of a tree with links
 * and on a folder that does not exist.
 */
#include "Utils/FolderWalk.h"

#include "support/FixtureData.h"
#include "support/RecordedDiagnostics.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

namespace fs = std::filesystem;

// A folder holding links to itself and to its parent: both walk orders visit
// every real folder once and never go round through the links.
TEST(FolderWalk, LinksToFoldersAreNotFollowed)
{
    TempFolder folder;
    fs::copy(FixtureData::Path("archive/folder"), folder / "folder",
             fs::copy_options::recursive | fs::copy_options::copy_symlinks);
    // The copy must keep the link as a link, or the walks would have nothing to refuse.
    ASSERT_TRUE(fs::is_symlink(folder / "folder/sub/loop"));
    const std::string root = folder / "folder";
    for (FolderWalkOrder order : {FolderWalkOrder::FilesFirst, FolderWalkOrder::SubfoldersFirst})
    {
        std::vector<std::string> files;
        WalkFolderTree(
            root, [&files](const std::string& path) { files.push_back(path); }, "test", order);
        // Sorting leaves the order out of it; a file visited twice would still show as an extra
        // entry.
        std::sort(files.begin(), files.end());
        EXPECT_EQ(files, (std::vector<std::string>{root + "/sub/deep.txt", root + "/top.txt"}));
    }
}

TEST(FolderWalk, AnUnreadableFolderIsReportedAndSkipped)
{
    RecordedDiagnostics diagnostics;
    std::vector<std::string> files;
    WalkFolderTree(
        "no-such-folder-here", [&files](const std::string& path) { files.push_back(path); }, "test");
    EXPECT_TRUE(files.empty());
    // A result of 0 means the text starts with this warning; what follows it is left open.
    EXPECT_EQ(diagnostics.Text().rfind("warning: test: cannot read folder no-such-folder-here", 0), 0u);
}
