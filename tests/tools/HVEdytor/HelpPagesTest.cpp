#include "HelpPages.h"
#include "support/FixtureData.h"
#include "support/ScopedWorkingDir.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace
{
using Pages = std::vector<std::string>;

class HelpPagesTest : public testing::Test
{
protected:
    void SetUp() override
    {
        for (const char* file :
             {"help/intro.html", "help/zeta.html", "help/a.b.html", "help/notes.txt", "help/UPPER.HTML",
              "help/.html", "help/.svn/entries.html", "help/basics/tiles.html", "help/basics/other.html",
              "help/basics/deep/more.html", "help/extra/page.html"})
            mTemp.Write(file, "<html></html>");
    }

    std::string Help() const { return mTemp / "help"; }

    TempFolder mTemp;
};
} // namespace

TEST_F(HelpPagesTest, PagesAreNamedRelativeToTheFolderHoweverItIsSpelled)
{
    // A folder's own pages in name order, then its subfolders, the last one
    // first; no ".svn", no other extensions, no nameless ".html".
    const Pages expected = {"a.b",          "intro",           "zeta", "extra/page", "basics/other",
                            "basics/tiles", "basics/deep/more"};
    ScopedWorkingDir inTemp(mTemp.Path());
    for (const std::string& folder :
         {Help(), Help() + "/", Help() + "//", std::string("help"), std::string("help/"),
          std::string("./help/"), std::string("extra/../help")})
        EXPECT_EQ(ListHelpPages(folder), expected) << folder;
}

TEST_F(HelpPagesTest, AMissingFolderHasNoPages)
{
    EXPECT_TRUE(ListHelpPages(mTemp / "nothing").empty());
    EXPECT_TRUE(ListHelpPages(mTemp / "help/intro.html").empty());
}

TEST_F(HelpPagesTest, LinkedFoldersKeepTheirNamesInTheHelp)
{
    // A linked folder is named where it is linked, not where it leads; one
    // that leads back up is walked once.
    mTemp.Write("shared-docs/guide.html", "<html></html>");
    std::filesystem::create_directory_symlink(mTemp / "shared-docs", mTemp / "help/shared");
    std::filesystem::create_directory_symlink(Help(), mTemp / "help/extra/loop");
    EXPECT_EQ(ListHelpPages(Help()), (Pages{"a.b", "intro", "zeta", "shared/guide", "extra/page",
                                            "basics/other", "basics/tiles", "basics/deep/more"}));
}

TEST(HelpPages, TheShippedHelpHasItsPages)
{
    FixtureData::InstallEditorFiles();
    EXPECT_EQ(ListHelpPages(kHelpFolder),
              (Pages{"basics", "intro", "keys", "basics/objects", "basics/tiles"}));
}

TEST_F(HelpPagesTest, LinksLeadToPagesOfTheHelpFolder)
{
    struct Case
    {
        const char* href;
        const char* page; // empty: outside the help folder
    };
    const Case cases[] = {
        {"../intro.html", "intro"},
        {"other.html", "basics/other"},
        {"./other.html", "basics/other"},
        {"deep/more.html", "basics/deep/more"},
        {"deep/../../intro.html", "intro"},
        {"../basics/../zeta.html", "zeta"},
        {"../extra/page.html", "extra/page"},
        // Not a page: the walk through the contents stops at its folder.
        {"picture.png", "basics/picture.png"},
        {"../../outside.html", ""},
        {"../../help/intro.html", "intro"},
        {"/etc/motd.html", ""},
    };
    ScopedWorkingDir inTemp(mTemp.Path());
    // The page as the HTML window names it (absolute) or as it was given.
    for (const std::string& page : {Help() + "/basics/tiles.html", std::string("help/basics/tiles.html")})
    {
        for (const std::string& folder : {std::string("help/"), Help()})
        {
            for (const Case& c : cases)
                EXPECT_EQ(ResolveHelpLink(folder, page, c.href), c.page)
                    << c.href << " from " << page << " in " << folder;
        }
    }
}
