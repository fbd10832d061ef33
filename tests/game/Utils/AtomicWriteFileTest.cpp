#include "Utils/AtomicWriteFile.h"

#include "support/TempFolder.h"
#include "support/Unprivileged.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace fs = std::filesystem;

namespace
{
const char* const kOld = "the file as it was";

} // namespace

TEST(AtomicWriteFile, WritesANewFileAndReplacesAnOldOneLeavingNoTemporary)
{
    TempFolder folder;
    std::string cause;
    ASSERT_TRUE(AtomicWriteFile(folder / "new.txt", std::string_view("fresh"), cause)) << cause;
    EXPECT_EQ(folder.Read("new.txt"), "fresh");

    // A replaced file keeps its permissions.
    const std::string old = folder.Write("old.txt", kOld);
    fs::permissions(old, fs::perms::owner_read | fs::perms::owner_write);
    ASSERT_TRUE(AtomicWriteFile(old, std::string_view(""), cause)) << cause;
    EXPECT_EQ(folder.Read("old.txt"), "");
    EXPECT_EQ(fs::status(old).permissions(), fs::perms::owner_read | fs::perms::owner_write);

    EXPECT_FALSE(folder.Exists("new.txt.tmp"));
    EXPECT_FALSE(folder.Exists("old.txt.tmp"));
    EXPECT_EQ(AtomicTemporaryPath(old), old + ".tmp");
}

// Writers that know their header only at the end (the archive) reserve its
// room, write the body and seek back; the body outgrows the write buffer.
TEST(AtomicWriteFile, StreamedContentCanWriteItsHeaderLast)
{
    TempFolder folder;
    const std::string body(300000, 'b');
    std::string cause;
    ASSERT_TRUE(AtomicWriteFile(
        folder / "archive",
        [&](std::ostream& out, std::string&)
        {
            out << "....";
            out << body;
            out.seekp(0);
            out << "HEAD";
            return true;
        },
        cause))
        << cause;
    EXPECT_EQ(folder.Read("archive"), "HEAD" + body);
}

// Whatever goes wrong, the original stays as it was, what the write made is
// gone, what it found stays, and the cause says what happened.
TEST(AtomicWriteFile, AFailedWriteKeepsTheOriginalAndSaysWhy)
{
    struct Case
    {
        const char* name;
        void (*prepare)(const fs::path& target);
        AtomicContentWriter write;
        const char* cause; // the cause's beginning; the temporary file's or target's path follows
        bool targetIsFolder;
    };
    const AtomicContentWriter plain = [](std::ostream& out, std::string&)
    {
        out << "new content";
        return true;
    };
    const Case cases[] = {
        {"full disk", [](const fs::path& t) { fs::create_symlink("/dev/full", t.string() + ".tmp"); }, plain,
         "writing ", false},
        {"a folder where the file should go",
         [](const fs::path& t)
         {
             fs::remove(t);
             fs::create_directories(t / "keep");
         },
         plain, "cannot replace ", true},
        {"the temporary name is a folder",
         [](const fs::path& t) { fs::create_directories(t.string() + ".tmp"); }, plain, "cannot open ",
         false},
        {"the writer gives up", [](const fs::path&) {},
         [](std::ostream& out, std::string& why)
         {
             out << "half";
             why = "no data for a member";
             return false;
         },
         "no data for a member", false},
        {"the stream fails", [](const fs::path&) {},
         [](std::ostream& out, std::string&)
         {
             out.setstate(std::ios::failbit);
             return true;
         },
         "writing ", false},
    };
    TempFolder folder;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        const fs::path target = folder.Path() / c.name / "file.txt";
        folder.Write(std::string(c.name) + "/file.txt", kOld);
        c.prepare(target);

        std::string cause;
        EXPECT_FALSE(AtomicWriteFile(target.string(), c.write, cause));
        EXPECT_TRUE(cause.starts_with(c.cause)) << cause;
        if (c.targetIsFolder)
            EXPECT_TRUE(fs::is_directory(target / "keep"));
        else
            EXPECT_EQ(ReadWholeFile(target.string()), kOld);
    }
    EXPECT_EQ(folder.Read("full disk/file.txt"), kOld);
    EXPECT_FALSE(fs::exists(fs::symlink_status(folder.Path() / "full disk/file.txt.tmp")));
    EXPECT_FALSE(folder.Exists("a folder where the file should go/file.txt.tmp"));
    EXPECT_TRUE(fs::is_directory(folder.Path() / "the temporary name is a folder/file.txt.tmp"));
    EXPECT_FALSE(folder.Exists("the writer gives up/file.txt.tmp"));
    EXPECT_FALSE(folder.Exists("the stream fails/file.txt.tmp"));
}

TEST(AtomicWriteFile, AMissingOrReadOnlyFolderIsRefused)
{
    TempFolder folder;
    std::string cause;
    EXPECT_FALSE(AtomicWriteFile(folder / "gone/file.txt", std::string_view("x"), cause));
    EXPECT_EQ(cause,
              "cannot open " + (folder / "gone/file.txt.tmp") + " for writing: No such file or directory");
    EXPECT_FALSE(AtomicWriteFile("", std::string_view("x"), cause));
    EXPECT_EQ(cause, "no file name to write to");
    EXPECT_FALSE(fs::exists(".tmp"));

    const std::string target = folder.Write("locked/file.txt", kOld);
    fs::permissions(folder.Path(), fs::perms::all);
    fs::permissions(folder.Path() / "locked", fs::perms::owner_read | fs::perms::owner_exec |
                                                  fs::perms::group_read | fs::perms::group_exec |
                                                  fs::perms::others_read | fs::perms::others_exec);
    const std::optional<bool> refused = RunUnprivileged(
        [&]
        {
            std::string why;
            return !AtomicWriteFile(target, std::string_view("x"), why) &&
                   why == "cannot open " + target + ".tmp for writing: Permission denied";
        });
    fs::permissions(folder.Path() / "locked", fs::perms::owner_all);
    ASSERT_TRUE(refused.has_value()) << "could not give the rights up";
    EXPECT_TRUE(*refused);
    EXPECT_EQ(ReadWholeFile(target), kOld);
    EXPECT_FALSE(folder.Exists("locked/file.txt.tmp"));
}
