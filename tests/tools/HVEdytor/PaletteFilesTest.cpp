/*
 * Checks the two steps that turn a data folder into palette entries. CollectDataFiles works
 * through a list of folders, emptying it as it goes, and fills a list of file paths.
 * SortPaletteFiles takes such paths with their root and splits them into tiles, doodahs and
 * physicals, cutting the root off. The listing tests run on real files in a temporary folder,
 * while the sorting tests pass in bare strings.
 */
#include "PaletteFiles.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace
{
class PaletteFilesTest : public testing::Test
{
protected:
    void Touch(const std::string& relative) { mFolder.Write(relative, "x"); }

    TempFolder mFolder;
};
} // namespace

TEST_F(PaletteFilesTest, ListsSubfoldersBeforeTheirParentInNameOrderAndSkipsSvn)
{
    // Created out of name order, with .svn folders both at the top and one level down, so the
    // order checked below must come from the listing.
    for (const char* file :
         {"b.txt", "a/2.png", "a/1.png", "a/sub/x.png", ".svn/s.png", "c/.svn/t.png", "c/y.png"})
        Touch(file);

    const std::string root = mFolder.Path().string();
    std::vector<std::string> folders{root};
    std::vector<std::string> files;
    CollectDataFiles(folders, files);

    // A folder's own files follow those of its subfolders: a/sub/x.png precedes a/1.png, and b.txt
    // comes last although its name sorts before c.
    const std::vector<std::string> expected = {root + "/a/sub/x.png", root + "/a/1.png", root + "/a/2.png",
                                               root + "/c/y.png", root + "/b.txt"};
    EXPECT_EQ(files, expected);
    EXPECT_TRUE(folders.empty());
}

// A folder that links to its parent used to fill the trees over and over.
TEST_F(PaletteFilesTest, LinksToFoldersAreNotFollowed)
{
    Touch("maps/themes/t/a.png");
    // A relative link target is resolved from the folder holding the link, so "parent" leads to
    // maps/themes and following it would reach t again without end.
    std::filesystem::create_directory_symlink("..", mFolder / "maps/themes/t/parent");
    std::filesystem::create_directory_symlink(".", mFolder / "maps/themes/t/self");
    const std::string root = mFolder.Path().string();
    std::vector<std::string> folders{root};
    std::vector<std::string> files;
    CollectDataFiles(folders, files);
    EXPECT_EQ(files, std::vector<std::string>{root + "/maps/themes/t/a.png"});
}

TEST_F(PaletteFilesTest, AMissingFolderListsNothing)
{
    std::vector<std::string> folders{mFolder / "missing"};
    std::vector<std::string> files;
    CollectDataFiles(folders, files);
    EXPECT_TRUE(files.empty());
}

TEST(PaletteFilesSort, SortsByKindOnThePathAndDropsTheRest)
{
    struct Case
    {
        const char* path;
        const char* kind; // "tiles", "doodahs", "physicals" or "" for none
    };
    // Both folder and extension count: notes.xml under doodahs and wall.png under physicals are
    // dropped, as are the "old" folders, while data/items joins the physicals.
    const Case cases[] = {
        {"data/maps/doodahs/a.png", "doodahs"},
        {"data/maps/themes/t/b.png", "tiles"},
        {"data/physicals/orc.xml", "physicals"},
        {"data/items/sword.xml", "physicals"},
        {"data/maps/level1.xml", ""},
        {"data/maps/themes/old/x.png", ""},
        {"data/physicals/old/y.xml", ""},
        {"data/maps/doodahs/notes.xml", ""},
        {"data/config.xml", ""},
        {"data/GUI/console.png", ""},
        {"data/physicals/walls/wall.png", ""},
        {"data/maps/themes/t/readme.txt", ""},
        {"elsewhere/maps/themes/t/c.png", ""},
    };
    for (const Case& c : cases)
    {
        const PaletteFiles sorted = SortPaletteFiles("data", {c.path});
        // Drops the five characters of "data/", so data/physicals/orc.xml is expected as
        // physicals/orc.xml.
        const std::string relative = std::string(c.path).substr(5);
        const std::string kind = c.kind;
        // All three lists are compared for each path, so one that lands in a second list fails
        // too.
        EXPECT_EQ(sorted.tiles,
                  kind == "tiles" ? std::vector<std::string>{relative} : std::vector<std::string>{})
            << c.path;
        EXPECT_EQ(sorted.doodahs,
                  kind == "doodahs" ? std::vector<std::string>{relative} : std::vector<std::string>{})
            << c.path;
        EXPECT_EQ(sorted.physicals,
                  kind == "physicals" ? std::vector<std::string>{relative} : std::vector<std::string>{})
            << c.path;
    }
}

TEST(PaletteFilesSort, KeepsTheListingOrder)
{
    const PaletteFiles sorted = SortPaletteFiles(
        "data", {"data/maps/themes/z/b.png", "data/maps/themes/a/c.png", "data/maps/themes/z/a.png"});
    // Sorting by name would put a/c.png first; the input order has to survive.
    EXPECT_EQ(sorted.tiles, (std::vector<std::string>{"maps/themes/z/b.png", "maps/themes/a/c.png",
                                                      "maps/themes/z/a.png"}));
}
