#include "Map/CMap.h"

#include "Utils/AtomicWriteFile.h"
#include "Utils/FileStamp.h"
#include "support/MapTestSupport.h"
#include "support/RecordedDiagnostics.h"
#include "support/TempFolder.h"
#include "support/Unprivileged.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;

namespace
{
const char* const kOldText = "<map>the map as it was</map>";

class CMapSaveTest : public testing::Test
{
protected:
    CMapSaveTest()
    {
        MapTest::Start();
        map = MapTest::Load("data/maps/test.xml");
    }

    TempFolder folder;
    Map::CMap* map = nullptr;
};
} // namespace

TEST_F(CMapSaveTest, ASaveReplacesTheFileAndLeavesNoTemporaryFile)
{
    ASSERT_NE(map, nullptr);
    const std::string target = folder.Write("saved.xml", kOldText);
    ASSERT_TRUE(map->SaveToFile(target));
    EXPECT_EQ(ReadWholeFile(target), ReadWholeFile("data/maps/test.xml"));
    EXPECT_FALSE(folder.Exists("saved.xml.tmp"));

    // A new file too.
    ASSERT_TRUE(map->SaveToFile(folder / "new.xml"));
    EXPECT_EQ(folder.Read("new.xml"), ReadWholeFile("data/maps/test.xml"));
}

// A save that cannot be completed (the temporary file cannot be made, the
// disk fills up while writing, the target cannot be replaced) reports false
// and a line on stderr and leaves the old file as it was.
TEST_F(CMapSaveTest, AFailedSaveKeepsTheOldFile)
{
    ASSERT_NE(map, nullptr);
    struct Case
    {
        const char* name;
        void (*prepare)(const fs::path& target);
        const char* message;
        bool oldIsFile;
    };
    const Case cases[] = {
        {"refused", [](const fs::path& target) { fs::create_directory(target.string() + ".tmp"); },
         "cannot open", true},
        {"interrupted",
         [](const fs::path& target) { fs::create_symlink("/dev/full", target.string() + ".tmp"); }, "writing",
         true},
        {"not replaceable",
         [](const fs::path& target)
         {
             fs::remove(target);
             fs::create_directories(target / "keep");
         },
         "cannot replace", false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        const fs::path target = folder.Path() / c.name / "map.xml";
        fs::create_directories(target.parent_path());
        folder.Write(std::string(c.name) + "/map.xml", kOldText);
        c.prepare(target);

        RecordedDiagnostics diagnostics;
        EXPECT_FALSE(map->SaveToFile(target.string()));
        const std::string err = diagnostics.Text();
        EXPECT_NE(err.find("ERROR: CMap::SaveToFile - " + std::string(c.message)), std::string::npos) << err;
        if (c.oldIsFile)
            EXPECT_EQ(ReadWholeFile(target.string()), kOldText);
        else
            EXPECT_TRUE(fs::is_directory(target / "keep"));
    }
    // What the save made itself is gone; what it found stays.
    EXPECT_TRUE(fs::is_directory(folder.Path() / "refused" / "map.xml.tmp"));
    EXPECT_FALSE(fs::exists(fs::symlink_status(folder.Path() / "interrupted" / "map.xml.tmp")));
    EXPECT_FALSE(fs::exists(folder.Path() / "not replaceable" / "map.xml.tmp"));
}

TEST_F(CMapSaveTest, ASaveIntoAReadOnlyFolderIsRefused)
{
    ASSERT_NE(map, nullptr);
    const std::string target = folder.Write("locked/map.xml", kOldText);
    fs::permissions(folder.Path(), fs::perms::all);
    fs::permissions(folder.Path() / "locked", fs::perms::owner_read | fs::perms::owner_exec |
                                                  fs::perms::group_read | fs::perms::group_exec |
                                                  fs::perms::others_read | fs::perms::others_exec);
    const std::optional<bool> saved = RunUnprivileged([&] { return map->SaveToFile(target); });
    fs::permissions(folder.Path() / "locked", fs::perms::owner_all);
    ASSERT_TRUE(saved.has_value()) << "could not give the rights up";
    EXPECT_FALSE(*saved);
    EXPECT_EQ(ReadWholeFile(target), kOldText);
    EXPECT_FALSE(folder.Exists("locked/map.xml.tmp"));
}

// The stamp a save gives is of the bytes it wrote, not of the file read back
// afterwards: another program that writes the file at once after the save
// has changed it since, and the next save is asked about it.
TEST_F(CMapSaveTest, TheStampIsOfTheBytesWrittenNotOfTheFileAfterwards)
{
    ASSERT_NE(map, nullptr);
    const std::string target = folder.Write("stamped.xml", kOldText);
    // Told of the write as soon as the file is in place, the other program
    // writes before the save has returned.
    SetWrittenFileListener(
        [](const std::string& path)
        {
            std::ofstream out(path, std::ios::binary | std::ios::trunc);
            out << kOldText;
        });
    FileStamp written;
    const bool saved = map->SaveToFile(target, nullptr, &written);
    SetWrittenFileListener(
        [](const std::string& path)
        {
            if (auto* resources = System::Resource::CResourceManager::GetSingletonIfExists())
                resources->ForgetFile(path);
        });
    ASSERT_TRUE(saved);
    const std::string bytes = MapTest::Written(*map);
    EXPECT_EQ(written, StampOfBytes(bytes.data(), bytes.size()));
    EXPECT_TRUE(ChangedSince(target, written)) << "the other program's write is a change";
}
