// Save as a designer makes it, with keys and clicks in the real frame: what
// the file system says of the map's file holds. A link stays a link, a
// read-only file is refused, and another program's change is asked about.

#include "CEditorWnd.h"
#include "Map/CMap.h"
#include "Utils/AtomicWriteFile.h"
#include "Utils/StringUtils.h"
#include "resourcemanager/CResourceManager.h"
#include "support/CapturedStderr.h"
#include "support/ConsoleTestSupport.h"
#include "support/MapTestSupport.h"
#include "support/TempFolder.h"
#include "tools/support/CCanvasClicks.h"
#include "tools/support/CEditorHarness.h"
#include "tools/support/PlayProblems.h"

#include <gtest/gtest.h>

#include <gdk/gdk.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace
{
using Prompt = CRecordingPrompts::Prompt;

const char* const kOtherProgramsMap = "<map><!-- another program's --></map>";

class CEditorWndSaveTest : public testing::Test
{
protected:
    CEditorWnd& Frame() { return mHarness.Frame(); }
    CRecordingPrompts& Prompts() { return mHarness.Prompts(); }

    std::string CopyOfTestMap(const std::string& name)
    {
        return mTemp.Write(name, ReadWholeFile("data/maps/test.xml"));
    }

    // A bush clicked onto the canvas, as the designer places one.
    void PlaceABush()
    {
        mClicks.Select(Frame().doodahsTree, CEditorWnd::DOODAHS_PAGE, {"data/maps/doodahs/bush.png"});
        mClicks.Click(3.0f + static_cast<float>(mBushes++), 3.0f);
        ASSERT_TRUE(MapTest::Current()->IsModified());
    }

    void PressCtrlS()
    {
        mHarness.FocusCanvas();
        mHarness.PressKey(GDK_KEY_s, GDK_CONTROL_MASK);
    }

    // The roads by which the designer saves to the map's own file.
    struct Road
    {
        const char* name;
        std::function<void(const std::string& file)> save;
    };
    std::vector<Road> SaveRoads()
    {
        return {
            {"Ctrl+S", [this](const std::string&) { PressCtrlS(); }},
            {"save-map",
             [this](const std::string& file)
             {
                 mHarness.FocusCanvas();
                 mHarness.TypeAtConsole("save-map " + file);
             }},
        };
    }

    // The temporary files a write left anywhere in the folder.
    std::vector<std::string> LeftOverTemporaries() const
    {
        std::vector<std::string> left;
        for (const fs::path& entry : fs::recursive_directory_iterator(mTemp.Path()))
            if (entry.extension() == ".tmp")
                left.push_back(entry.string());
        return left;
    }

    CEditorHarness mHarness;
    CCanvasClicks mClicks{mHarness};
    TempFolder mTemp;
    int mBushes = 0;
};
} // namespace

// A map opened through a link is saved to the file the link leads to, and
// the link stays: the designer's next Open through it finds the saved map.
TEST_F(CEditorWndSaveTest, SaveThroughALinkWritesTheFileItLeadsToAndKeepsTheLink)
{
    CapturedStderr captured;
    const std::string real = CopyOfTestMap("real/level.xml");
    const std::string link = mTemp / "maps/level.xml";
    fs::create_directories(mTemp.Path() / "maps");
    fs::create_symlink("../real/level.xml", link);
    for (const Road& road : SaveRoads())
    {
        SCOPED_TRACE(road.name);
        ASSERT_NO_FATAL_FAILURE(mHarness.OpenMap(link));
        ASSERT_NO_FATAL_FAILURE(PlaceABush());
        Prompts().mPrompts.clear();
        road.save(link);

        EXPECT_TRUE(Prompts().mPrompts.empty());
        EXPECT_FALSE(MapTest::Current()->IsModified());
        ASSERT_TRUE(fs::is_symlink(link)) << "the link became a plain file";
        EXPECT_EQ(fs::read_symlink(link), "../real/level.xml");
        EXPECT_EQ(ReadWholeFile(real), MapTest::Written(*MapTest::Current()));
        EXPECT_EQ(LeftOverTemporaries(), std::vector<std::string>());
        if (road.name == std::string("Ctrl+S"))
        {
            EXPECT_EQ(mHarness.StatusText(), "Map saved: " + wxString::FromUTF8(link));
        }
    }
    EXPECT_EQ(PlayProblems(captured), std::vector<std::string>());
}

// A file with no write permission is not replaced, even by the superuser the
// tests may run as: Save says so, naming the file, and the map keeps its
// unsaved changes, so nothing asks less about them than before.
TEST_F(CEditorWndSaveTest, SaveOverAReadOnlyFileIsRefusedAndTheMapStaysUnsaved)
{
    CapturedStderr captured;
    const std::string level = CopyOfTestMap("maps/level.xml");
    const std::string before = ReadWholeFile(level);
    const std::string refusal = "cannot replace " + level + ": the file is read-only";
    for (const Road& road : SaveRoads())
    {
        SCOPED_TRACE(road.name);
        fs::permissions(level, fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                        fs::perm_options::add);
        ASSERT_NO_FATAL_FAILURE(mHarness.OpenMap(level));
        ASSERT_NO_FATAL_FAILURE(PlaceABush());
        fs::permissions(level, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
        Prompts().mPrompts.clear();
        const size_t mark = ConsoleTest::OutputMark();
        road.save(level);

        EXPECT_EQ(ReadWholeFile(level), before);
        EXPECT_TRUE(MapTest::Current()->IsModified());
        EXPECT_EQ(LeftOverTemporaries(), std::vector<std::string>());
        if (road.name == std::string("Ctrl+S"))
        {
            ASSERT_EQ(Prompts().mPrompts.size(), 1u);
            EXPECT_EQ(Prompts().mPrompts[0].caption, "Error");
            EXPECT_TRUE(Prompts().mPrompts[0].text.StartsWith("Error saving map!\n\n"));
            EXPECT_NE(Prompts().mPrompts[0].text.Find(wxString::FromUTF8(refusal)), wxNOT_FOUND)
                << Prompts().mPrompts[0].text;
            EXPECT_EQ(mHarness.StatusText(), "Error saving map!");
        }
        else
        {
            EXPECT_TRUE(Prompts().mPrompts.empty());
            EXPECT_NE(ConsoleTest::Joined(ConsoleTest::OutputSince(mark)).find(L"Cannot save map:"),
                      std::wstring::npos);
        }
        // The designer answers the question the unsaved map brings: No.
        Prompts().mMessageAnswers.push_back(wxNO);
    }
    // The refusal is the only problem reported.
    for (const std::string& line : PlayProblems(captured))
        EXPECT_NE(line.find(refusal), std::string::npos) << line;
}

// Another program changed the file since the designer opened it (by the
// menu, or at the console): Save asks before writing over that change. No
// keeps it and the map's unsaved state; Yes writes. The program's own writes
// (a save, "save-map") and a file touched but not changed ask nothing, and
// Save as onto another file asks only whether to replace that one.
TEST_F(CEditorWndSaveTest, SaveOverAFileChangedOnDiskAsksFirst)
{
    CapturedStderr captured;
    struct Opening
    {
        const char* name;
        const char* file;
        std::function<void(const std::string& file)> open;
    };
    const Opening openings[] = {
        {"File > Open", "maps/opened.xml", [&](const std::string& file) { mHarness.OpenMap(file); }},
        {"load-map", "maps/loaded.xml",
         [&](const std::string& file)
         {
             mHarness.FocusCanvas();
             mHarness.TypeAtConsole("load-map " + file);
             ASSERT_TRUE(mHarness.RunFrames(2));
             ASSERT_EQ(MapTest::Current()->GetFileName(), file);
         }},
    };
    for (const Opening& opening : openings)
    {
        SCOPED_TRACE(opening.name);
        const std::string level = CopyOfTestMap(opening.file);
        const wxString name = wxString::FromUTF8(level);
        const wxString question =
            "The file " + name + " changed on disk since it was opened.\nDo you want to replace it?";
        ASSERT_NO_FATAL_FAILURE(opening.open(level));
        ASSERT_NO_FATAL_FAILURE(PlaceABush());
        mTemp.Write(opening.file, kOtherProgramsMap);

        Prompts().mPrompts.clear();
        Prompts().mMessageAnswers.push_back(wxNO);
        PressCtrlS();
        ASSERT_EQ(Prompts().mPrompts.size(), 1u);
        EXPECT_EQ(Prompts().mPrompts[0].caption, "Question");
        EXPECT_EQ(Prompts().mPrompts[0].text, question);
        EXPECT_EQ(Prompts().mPrompts[0].style & (wxYES_NO | wxCANCEL), wxYES_NO);
        EXPECT_EQ(ReadWholeFile(level), kOtherProgramsMap);
        EXPECT_TRUE(MapTest::Current()->IsModified());
        EXPECT_EQ(Frame().mMapPath, name);

        // Save as onto another file is asked about that file alone.
        const std::string other = mTemp.Write("maps/other.xml", "a file of the user's");
        Prompts().mPrompts.clear();
        Prompts().mFileAnswers.push_back(wxString::FromUTF8(other));
        Prompts().mMessageAnswers.push_back(wxNO);
        mHarness.ChooseMenuItem("File", "Save as...");
        ASSERT_EQ(Prompts().mPrompts.size(), 2u);
        EXPECT_EQ(Prompts().mPrompts[1].text,
                  "The file " + wxString::FromUTF8(other) + " already exists.\nDo you want to replace it?");

        Prompts().mPrompts.clear();
        Prompts().mMessageAnswers.push_back(wxYES);
        PressCtrlS();
        ASSERT_EQ(Prompts().mPrompts.size(), 1u);
        EXPECT_EQ(Prompts().mPrompts[0].text, question);
        EXPECT_EQ(ReadWholeFile(level), MapTest::Written(*MapTest::Current()));
        EXPECT_FALSE(MapTest::Current()->IsModified());
        EXPECT_EQ(mHarness.StatusText(), "Map saved: " + name);

        // What the program wrote itself, and the same bytes written again,
        // change nothing the designer did not make.
        ASSERT_NO_FATAL_FAILURE(PlaceABush());
        Prompts().mPrompts.clear();
        PressCtrlS();
        EXPECT_TRUE(Prompts().mPrompts.empty());
        EXPECT_FALSE(MapTest::Current()->IsModified());
        ASSERT_NO_FATAL_FAILURE(PlaceABush());
        mHarness.FocusCanvas();
        ASSERT_NO_FATAL_FAILURE(mHarness.TypeAtConsole("save-map " + level));
        mTemp.Write(opening.file, ReadWholeFile(level));
        ASSERT_NO_FATAL_FAILURE(PlaceABush());
        Prompts().mPrompts.clear();
        PressCtrlS();
        EXPECT_TRUE(Prompts().mPrompts.empty());
        EXPECT_EQ(ReadWholeFile(level), MapTest::Written(*MapTest::Current()));
        EXPECT_FALSE(MapTest::Current()->IsModified());
    }
    EXPECT_EQ(PlayProblems(captured), std::vector<std::string>());
}

// A copy of the map read before another program changed its file, which the
// console loads again later, is not written over that change unasked: Save
// asks, and "save-map" onto the file is refused with a line that sends the
// designer to File > Save. A checkout deletes the file and writes it anew:
// loaded while the file is gone, the map is the copy read before, and what
// Save compares with is the text that copy was read from.
TEST_F(CEditorWndSaveTest, ACopyReadBeforeItsFileChangedIsNotWrittenOverUnasked)
{
    CapturedStderr captured;
    const std::string level = CopyOfTestMap("maps/level.xml");
    const std::string other = CopyOfTestMap("maps/other.xml");
    const auto load = [this](const std::string& file)
    {
        mHarness.FocusCanvas();
        mHarness.TypeAtConsole("load-map " + file);
        ASSERT_TRUE(mHarness.RunFrames(2));
        ASSERT_EQ(MapTest::Current()->GetFileName(), file);
    };
    ASSERT_NO_FATAL_FAILURE(load(level));
    ASSERT_NO_FATAL_FAILURE(load(other));
    std::string changed = ReadWholeFile(level);
    const size_t wall = changed.find("x=\"3.5\" y=\"5.5\"");
    ASSERT_NE(wall, std::string::npos);
    changed.replace(wall, 7, "x=\"4.5\"");
    fs::remove(level);
    ASSERT_NO_FATAL_FAILURE(load(level));
    mTemp.Write("maps/level.xml", changed);
    ASSERT_NE(MapTest::Written(*MapTest::Current()), changed) << "the copy read before";
    ASSERT_NO_FATAL_FAILURE(PlaceABush());

    const size_t mark = ConsoleTest::OutputMark();
    mHarness.FocusCanvas();
    ASSERT_NO_FATAL_FAILURE(mHarness.TypeAtConsole("save-map " + level));
    EXPECT_NE(ConsoleTest::Joined(ConsoleTest::OutputSince(mark))
                  .find(StringToWString("error: save-map: " + level +
                                        " changed on disk since the map was read; File > Save asks before "
                                        "replacing it")),
              std::wstring::npos)
        << WStringToUtf8(ConsoleTest::Joined(ConsoleTest::OutputSince(mark)));
    EXPECT_EQ(ReadWholeFile(level), changed);
    EXPECT_TRUE(MapTest::Current()->IsModified());

    Prompts().mPrompts.clear();
    Prompts().mMessageAnswers.push_back(wxNO);
    PressCtrlS();
    ASSERT_EQ(Prompts().mPrompts.size(), 1u);
    EXPECT_EQ(Prompts().mPrompts[0].text,
              "The file " + wxString::FromUTF8(level) +
                  " changed on disk since it was opened.\nDo you want to replace it?");
    EXPECT_EQ(ReadWholeFile(level), changed);
    EXPECT_TRUE(MapTest::Current()->IsModified());

    // Asked and answered, Save writes, and the next save asks nothing.
    Prompts().mPrompts.clear();
    Prompts().mMessageAnswers.push_back(wxYES);
    PressCtrlS();
    EXPECT_EQ(ReadWholeFile(level), MapTest::Written(*MapTest::Current()));
    ASSERT_NO_FATAL_FAILURE(PlaceABush());
    mHarness.FocusCanvas();
    ASSERT_NO_FATAL_FAILURE(mHarness.TypeAtConsole("save-map " + level));
    EXPECT_EQ(ReadWholeFile(level), MapTest::Written(*MapTest::Current()));
    EXPECT_FALSE(MapTest::Current()->IsModified());
    // The refusal is the only problem reported.
    for (const std::string& line : PlayProblems(captured))
        EXPECT_EQ(line.rfind("error: save-map: " + level, 0), 0u) << line;
}

// Save as onto the map's own file by another name of it (its absolute path,
// where it was opened by a relative one; a link to it) is a save to the file
// the map was read from: it asks about another program's change as Save
// does, and No keeps that change.
TEST_F(CEditorWndSaveTest, SaveAsOntoTheMapsOwnFileByAnotherNameAsksAboutAChangeOnDisk)
{
    CapturedStderr captured;
    const std::string relative = "data/maps/spelled.xml";
    const std::string link = mTemp / "link.xml";
    fs::create_symlink(fs::absolute(relative), link);
    for (const std::string& spelling : {fs::absolute(relative).string(), link})
    {
        SCOPED_TRACE(spelling);
        {
            std::ofstream out(relative, std::ios::binary | std::ios::trunc);
            out << ReadWholeFile("data/maps/test.xml");
        }
        ASSERT_NO_FATAL_FAILURE(mHarness.OpenMap(relative));
        const std::string changed = ReadWholeFile(relative) + "<!-- another program's -->\n";
        {
            std::ofstream out(relative, std::ios::binary | std::ios::trunc);
            out << changed;
        }

        Prompts().mPrompts.clear();
        Prompts().mFileAnswers.push_back(wxString::FromUTF8(spelling));
        Prompts().mMessageAnswers.push_back(wxYES);
        Prompts().mMessageAnswers.push_back(wxNO);
        mHarness.ChooseMenuItem("File", "Save as...");
        ASSERT_EQ(Prompts().mPrompts.size(), 3u);
        EXPECT_EQ(Prompts().mPrompts[1].text, "The file " + wxString::FromUTF8(spelling) +
                                                  " already exists.\nDo you want to replace it?");
        EXPECT_EQ(Prompts().mPrompts[2].text, "The file " + wxString::FromUTF8(spelling) +
                                                  " changed on disk since it was opened.\nDo you want to "
                                                  "replace it?");
        EXPECT_EQ(ReadWholeFile(relative), changed);
        EXPECT_TRUE(fs::is_symlink(link));
    }
    EXPECT_EQ(PlayProblems(captured), std::vector<std::string>());
}

// Another program that writes the map's file at once after a save (told of
// it as soon as the file is in place, before the save has returned) has
// changed the file since: the next save asks about it, by Ctrl+S and by
// "save-map" alike, and the change stays.
TEST_F(CEditorWndSaveTest, AWriteRightAfterASaveIsAnotherProgramsChange)
{
    CapturedStderr captured;
    const std::string level = CopyOfTestMap("maps/level.xml");
    for (const Road& road : SaveRoads())
    {
        SCOPED_TRACE(road.name);
        mTemp.Write("maps/level.xml", ReadWholeFile("data/maps/test.xml"));
        ASSERT_NO_FATAL_FAILURE(mHarness.OpenMap(level));
        ASSERT_NO_FATAL_FAILURE(PlaceABush());
        SetWrittenFileListener(
            [](const std::string& path)
            {
                std::ofstream out(path, std::ios::binary | std::ios::trunc);
                out << kOtherProgramsMap;
            });
        road.save(level);
        SetWrittenFileListener(
            [](const std::string& path)
            {
                if (auto* resources = System::Resource::CResourceManager::GetSingletonIfExists())
                    resources->ForgetFile(path);
            });
        ASSERT_EQ(ReadWholeFile(level), kOtherProgramsMap);

        ASSERT_NO_FATAL_FAILURE(PlaceABush());
        Prompts().mPrompts.clear();
        Prompts().mMessageAnswers.push_back(wxNO);
        PressCtrlS();
        ASSERT_EQ(Prompts().mPrompts.size(), 1u);
        EXPECT_EQ(Prompts().mPrompts[0].text, "The file " + wxString::FromUTF8(level) +
                                                  " changed on disk since it was opened.\nDo you want to "
                                                  "replace it?");
        EXPECT_EQ(ReadWholeFile(level), kOtherProgramsMap);
        // Answered No, the designer's map stays unsaved; the next map is
        // opened without asking.
        MapTest::Current()->SetModified(false);
    }
    EXPECT_EQ(PlayProblems(captured), std::vector<std::string>());
}
