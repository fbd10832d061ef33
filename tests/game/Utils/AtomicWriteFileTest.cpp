#include "Utils/AtomicWriteFile.h"

#include "Utils/AtomicSaveImage.h"
#include "Utils/FileVersion.h"
#include "support/TempFolder.h"
#include "support/Unprivileged.h"

#include <SFML/Graphics/Image.hpp>

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <unistd.h>
#include <utility>
#include <vector>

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

// The version a write gives back is the file's as it stands once in place
// (the rename moves its status change time): a copy read from it stands for
// the file. Another program's write afterwards changes it.
TEST(AtomicWriteFile, GivesTheVersionOfTheFileItPutInPlace)
{
    TempFolder folder;
    const std::string file = folder.Write("versioned.txt", kOld);
    std::string cause;
    FileVersion written;
    ASSERT_TRUE(AtomicWriteFile(file, std::string_view("new"), cause, &written)) << cause;
    EXPECT_TRUE(written.exists);
    EXPECT_EQ(written, FileVersion::Of(file));
    EXPECT_FALSE(FileVersion::Of(file).Replaces(written));
    folder.Write("versioned.txt", "another program's");
    EXPECT_TRUE(FileVersion::Of(file).Replaces(written));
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
    // The file itself may be written by anyone: the folder is what stops it.
    fs::permissions(target, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read |
                                fs::perms::group_write | fs::perms::others_read | fs::perms::others_write);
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

// A file reached through a symbolic link stays reached through it: whatever
// the writer (a map's text, a saved game's picture), the file the links lead
// to gets the new content through a temporary file beside it, and each link
// still leads where it led.
TEST(AtomicWriteFile, AWriteThroughALinkReplacesTheFileItLeadsTo)
{
    struct Case
    {
        const char* name;
        // The links from the written name on, each to the next; the last
        // leads to the file.
        std::vector<std::string> links;
        bool fileExists;
    };
    const Case cases[] = {
        {"an absolute link", {"link.jpg", "@real/file.jpg"}, true},
        {"a relative link into another folder", {"link.jpg", "real/file.jpg"}, true},
        {"a chain of links", {"link.jpg", "real/middle.jpg", "file.jpg"}, true},
        {"a link to a file not made yet", {"link.jpg", "real/file.jpg"}, false},
    };
    sf::Image picture;
    picture.create(4, 3, sf::Color::Red);
    using Writer = std::function<bool(const std::string& path, std::string& cause)>;
    const std::pair<const char*, Writer> writers[] = {
        {"text", [](const std::string& path, std::string& cause)
         { return AtomicWriteFile(path, std::string_view("new content"), cause); }},
        {"picture",
         [&](const std::string& path, std::string& cause) { return AtomicSaveImage(picture, path, cause); }},
    };

    for (const Case& c : cases)
        for (const auto& [kind, write] : writers)
        {
            SCOPED_TRACE(std::string(c.name) + ", " + kind);
            TempFolder folder;
            fs::create_directories(folder.Path() / "real");
            const fs::path file = folder.Path() / "real/file.jpg";
            if (c.fileExists)
                folder.Write("real/file.jpg", kOld);
            // Each link's text as it is written; "@" makes it absolute.
            fs::path at = folder.Path() / c.links[0];
            std::vector<std::pair<fs::path, fs::path>> made;
            for (size_t i = 1; i < c.links.size(); ++i)
            {
                const std::string& text = c.links[i];
                const fs::path to = text[0] == '@' ? folder.Path() / text.substr(1) : fs::path(text);
                fs::create_symlink(to, at);
                made.emplace_back(at, to);
                at = at.parent_path() / to;
            }
            ASSERT_EQ(fs::weakly_canonical(at), fs::weakly_canonical(file));

            std::string cause;
            ASSERT_TRUE(write(folder / c.links[0], cause)) << cause;
            for (const auto& [link, to] : made)
            {
                EXPECT_TRUE(fs::is_symlink(link)) << link << " became a plain file";
                EXPECT_EQ(fs::read_symlink(link), to);
            }
            EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(file)));
            EXPECT_NE(ReadWholeFile(file.string()), kOld);
            EXPECT_FALSE(ReadWholeFile(file.string()).empty());
            for (const fs::path& entry : fs::recursive_directory_iterator(folder.Path()))
                EXPECT_NE(entry.extension(), ".tmp") << entry << " was left behind";
        }
}

TEST(AtomicWriteFile, ALinkThatLeadsInACircleIsRefused)
{
    TempFolder folder;
    fs::create_symlink("b.xml", folder.Path() / "a.xml");
    fs::create_symlink("a.xml", folder.Path() / "b.xml");
    std::string cause;
    EXPECT_FALSE(AtomicWriteFile(folder / "a.xml", std::string_view("x"), cause));
    EXPECT_EQ(cause, "cannot replace " + (folder / "a.xml") + ": Too many levels of symbolic links");
    EXPECT_TRUE(fs::is_symlink(folder.Path() / "a.xml"));
    EXPECT_EQ(std::distance(fs::directory_iterator(folder.Path()), fs::directory_iterator()), 2);
}

// A file without any write permission says it is not to be replaced, and the
// superuser, whom permissions do not stop, is refused as well; so is a user
// who may not write the file, though the folder would let the rename through.
TEST(AtomicWriteFile, AReadOnlyFileIsRefusedAndLeftAsItWas)
{
    TempFolder folder;
    const std::string locked = folder.Write("locked.xml", kOld);
    fs::permissions(locked, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    fs::create_symlink("locked.xml", folder.Path() / "link.xml");
    for (const std::string& name : {locked, folder / "link.xml"})
    {
        SCOPED_TRACE(name);
        std::string cause;
        EXPECT_FALSE(AtomicWriteFile(name, std::string_view("x"), cause));
        EXPECT_EQ(cause, "cannot replace " + name + ": the file is read-only");
        EXPECT_EQ(ReadWholeFile(locked), kOld);
        EXPECT_TRUE(fs::is_symlink(folder.Path() / "link.xml"));
        EXPECT_FALSE(folder.Exists("locked.xml.tmp"));
        EXPECT_FALSE(folder.Exists("link.xml.tmp"));
    }

    if (geteuid() != 0)
        return; // a file of another user's, which only the superuser can make
    const std::string others = folder.Write("others.xml", kOld);
    fs::permissions(folder.Path(), fs::perms::all);
    fs::permissions(others, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read |
                                fs::perms::others_read);
    const std::optional<bool> refused = RunUnprivileged(
        [&]
        {
            std::string why;
            return !AtomicWriteFile(others, std::string_view("x"), why) &&
                   why == "cannot replace " + others + ": the file is read-only";
        });
    ASSERT_TRUE(refused.has_value()) << "could not give the rights up";
    EXPECT_TRUE(*refused);
    EXPECT_EQ(ReadWholeFile(others), kOld);
    EXPECT_FALSE(folder.Exists("others.xml.tmp"));
}
