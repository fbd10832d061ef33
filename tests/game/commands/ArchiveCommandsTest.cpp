/*
 * Runs the vfs-* console commands at full trust in a temporary working folder and checks the lines
 * they print against what the VFSReader singleton then holds. The fixture makes the folder
 * current, copies the archive fixtures into it and starts the console, so the relative paths in
 * the command lines resolve there. Run gives back only the lines its own command printed, and a
 * test that needs files in the archive first adds them with vfs-add. Failures are checked both
 * ways: the message appears, and what the archive held before is still there.
 */
#include "commands/ArchiveCommands.h"

#include "resourcemanager/VFSReader.h"
#include "support/ConsoleTestSupport.h"
#include "support/FixtureData.h"
#include "support/ScopedWorkingDir.h"
#include "support/TempFolder.h"
#include "support/Unprivileged.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

using namespace ConsoleTest;
namespace fs = std::filesystem;
using System::IO::VFSReader;

namespace
{
// The archive fixtures copied into a fresh working folder: a folder with
// files, a ".svn" folder and links to itself and to its parent; an empty
// file, a text file and a real archive.
class ArchiveCommandsTest : public testing::Test
{
protected:
    ArchiveCommandsTest() : mWorkingDir(mFolder.Path())
    {
        // The working folder has already changed here, so the fixture path must not depend on it.
        // Links are copied as links; otherwise the recursive copy would follow the ones that lead
        // back to the folder itself and to its parent.
        fs::copy(FixtureData::Path("archive"), mFolder.Path(),
                 fs::copy_options::recursive | fs::copy_options::copy_symlinks);
        StartConsole();
    }

    // The mark is taken before the line runs, so output of earlier commands in the same test does
    // not show up in the result.
    std::vector<std::wstring> Run(const std::wstring& line)
    {
        const size_t mark = OutputMark();
        CCommands::GetSingleton()->Execute(line, ECommandTrust::Full);
        return OutputSince(mark);
    }

    // Declared before mWorkingDir, whose constructor needs its path; members end in reverse order,
    // so the working folder is given up before the folder itself goes.
    TempFolder mFolder;
    ScopedWorkingDir mWorkingDir;
};
} // namespace

TEST_F(ArchiveCommandsTest, UsageLines)
{
    struct Case
    {
        const wchar_t* line;
        const wchar_t* output;
    };
    // Each command stands without an argument. vfs-clear takes none, so it does its work and
    // prints its result instead of a usage line.
    const Case cases[] = {
        {L"vfs-extract", L"usage: vfs-extract directory"},
        {L"vfs-add", L"usage: vfs-add file|directory [file|directory ..]"},
        {L"vfs-save", L"usage: vfs-save path"},
        {L"vfs-load", L"Usage: vfs-load file.vfs"},
        {L"vfs-contains", L"usage: vfs-contains path"},
        {L"vfs-clear", L"VFS is now clean and shiny."},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.line);
        EXPECT_EQ(Joined(Run(c.line)), c.output);
    }
    EXPECT_EQ(Joined(Run(L"vfs-remove")),
              L"usage: vfs-remove file, 1 file at a time. you can use vfs-clear to remove everything");
}

TEST_F(ArchiveCommandsTest, AddingAFolderSkipsSvnAndDoesNotFollowLinks)
{
    const std::vector<std::wstring> out = Run(L"vfs-add folder");
    ASSERT_EQ(out.size(), 3u);
    // The last line is the summary and is cut off; the rest is sorted because a directory walk
    // gives its entries in no fixed order.
    std::vector<std::wstring> added(out.begin(), out.end() - 1);
    std::sort(added.begin(), added.end());
    EXPECT_EQ(added, (std::vector<std::wstring>{L"+ folder/sub/deep.txt", L"+ folder/top.txt"}));
    EXPECT_EQ(out.back(), L"Added 2 files. Use vfs-save to save changes to disk.");
    EXPECT_EQ(Run(L"vfs-contains folder/top.txt"), std::vector<std::wstring>{L"VFS contains folder/top.txt"});
    EXPECT_EQ(Run(L"vfs-contains folder/.svn/entries"),
              std::vector<std::wstring>{L"VFS does NOT contain folder/.svn/entries"});
}

TEST_F(ArchiveCommandsTest, AMissingFileEndsTheCommand)
{
    // Names are taken in order: the first file stays added, the missing one stops the command, and
    // the third is not reached. No summary line follows the error.
    EXPECT_EQ(Run(L"vfs-add folder/top.txt nothing folder/sub/deep.txt"),
              (std::vector<std::wstring>{L"+ folder/top.txt", L"Couldn't open file: nothing"}));
    EXPECT_TRUE(VFSReader::GetSingleton()->Contains("folder/top.txt"));
    EXPECT_FALSE(VFSReader::GetSingleton()->Contains("folder/sub/deep.txt"));
}

TEST_F(ArchiveCommandsTest, RemoveTakesOnlyTheFirstName)
{
    Run(L"vfs-add folder/top.txt folder/sub/deep.txt");
    EXPECT_EQ(
        Run(L"vfs-remove folder/top.txt folder/sub/deep.txt"),
        std::vector<std::wstring>{L"File folder/top.txt removed! Use vfs-save to save changes to disk."});
    EXPECT_TRUE(VFSReader::GetSingleton()->Contains("folder/sub/deep.txt"));
    EXPECT_EQ(Run(L"vfs-remove folder/top.txt"),
              std::vector<std::wstring>{L"VFS didn't contain folder/top.txt o_O"});
}

TEST_F(ArchiveCommandsTest, LoadingChecksTheFileFirst)
{
    Run(L"vfs-add folder/top.txt");
    struct Case
    {
        const wchar_t* line;
        const wchar_t* output;
    };
    // Each file stops the load at a different point: it does not exist, it is empty, it starts
    // with the wrong bytes, or it is a folder. The file added beforehand must survive each of
    // them, so a load may not clear the archive before it knows its input is good.
    const Case cases[] = {
        {L"vfs-load none.vfs", L"File none.vfs doesn't exist."},
        {L"vfs-load empty.vfs", L"Are you kidding me?"},
        {L"vfs-load text.vfs", L"Bad file signature: not  - \"VFS\" expected"},
        {L"vfs-load folder", L"Couldn't open file: folder"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.line);
        EXPECT_EQ(Joined(Run(c.line)), c.output);
        EXPECT_TRUE(VFSReader::GetSingleton()->Contains("folder/top.txt"));
    }
}

TEST_F(ArchiveCommandsTest, ABrokenArchiveIsReportedAndTheArchiveStays)
{
    Run(L"vfs-add folder/top.txt");
    // The length is given because a plain literal would end at its zero byte: 3 letters, the zero
    // and 7 letters make 11. The signature is right, so the failure comes from the contents after
    // it.
    mFolder.Write("broken.vfs", std::string("VFS\0garbage", 11));
    EXPECT_EQ(Run(L"vfs-load broken.vfs"), std::vector<std::wstring>{L"Unable to load VFS: broken.vfs"});
    EXPECT_TRUE(VFSReader::GetSingleton()->Contains("folder/top.txt"));
}

TEST_F(ArchiveCommandsTest, SaveLoadAndExtractRoundTrip)
{
    Run(L"vfs-add folder");
    EXPECT_EQ(Run(L"vfs-save saved.vfs"), std::vector<std::wstring>{L"VFS saved!"});
    // Emptying the archive first means that what is found after the load can only have come from
    // the saved file.
    EXPECT_EQ(Run(L"vfs-clear"), std::vector<std::wstring>{L"VFS is now clean and shiny."});
    EXPECT_FALSE(VFSReader::GetSingleton()->Contains("folder/top.txt"));
    EXPECT_EQ(Run(L"vfs-load saved.vfs"), std::vector<std::wstring>{L"VFS loaded. Probably.."});
    EXPECT_TRUE(VFSReader::GetSingleton()->Contains("folder/sub/deep.txt"));
    const std::vector<std::wstring> listed = Run(L"list-vfs-contents");
    EXPECT_NE(std::find(listed.begin(), listed.end(), L"folder/top.txt"), listed.end());
    EXPECT_EQ(Run(L"vfs-extract out"), std::vector<std::wstring>{L"Files extracted successfully!"});
    EXPECT_EQ(mFolder.Read("out/folder/sub/deep.txt"), "deep\n");
    // The fixture archive holds the same folder.
    EXPECT_EQ(Run(L"vfs-load real.vfs"), std::vector<std::wstring>{L"VFS loaded. Probably.."});
    EXPECT_TRUE(VFSReader::GetSingleton()->Contains("folder/top.txt"));
}

TEST_F(ArchiveCommandsTest, FailedWritesSaySo)
{
    Run(L"vfs-add folder/top.txt");
    fs::create_directory(mFolder / "locked");
    // Without the write right, names in the folder can be looked up but nothing can be created in
    // it.
    fs::permissions(mFolder / "locked", fs::perms::owner_read | fs::perms::owner_exec);
    // The superuser is not held back by permission bits, so the lines must run without those
    // rights. An empty result means the rights could not be given up, and the test is skipped
    // instead of failed.
    const std::optional<bool> reported = RunUnprivileged(
        [this]()
        {
            return Run(L"vfs-save locked/a.vfs") ==
                       std::vector<std::wstring>{L"Unable to save VFS: locked/a.vfs"} &&
                   Run(L"vfs-extract locked/out") ==
                       std::vector<std::wstring>{L"Unable to extract VFS to locked/out"};
        });
    // Given back before the skip and the checks, so the folder can be removed whichever way the
    // test ends.
    fs::permissions(mFolder / "locked", fs::perms::owner_all);
    if (!reported)
        GTEST_SKIP() << "cannot give the superuser's rights up";
    EXPECT_TRUE(*reported);
    EXPECT_FALSE(mFolder.Exists("locked/a.vfs"));
}
