#include "CEditorWnd.h"
#include "CMapSizeDlg.h"
#include "CToolkitPrompts.h"
#include "Logic/CLogic.h"
#include "Map/CMap.h"
#include "Map/CMapManager.h"
#include "Map/CTile.h"
#include "Rendering/CDrawableManager.h"
#include "Rendering/IDrawable.h"
#include "Utils/Hash.h"
#include "Utils/StringUtils.h"
#include "editor/CActionsList.h"
#include "editor/CEditor.h"
#include "editor/EditorActionBuilders.h"
#include "resourcemanager/CResourceManager.h"
#include "support/ConsoleTestSupport.h"
#include "support/MapTestSupport.h"
#include "support/RecordedDiagnostics.h"
#include "support/ScopedWorkingDir.h"
#include "support/TempFolder.h"
#include "tools/support/CCanvasClicks.h"
#include "tools/support/CEditorHarness.h"
#include "tools/support/CPromptSteps.h"
#include "tools/support/TemporaryMapFiles.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <wx/filedlg.h>
#include <wx/spinctrl.h>
#include <wx/treectrl.h>

#include <gtk/gtk.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace
{
using Prompt = CRecordingPrompts::Prompt;

// The toolkit's file dialog on screen; null when there is none.
GtkWidget* FindFileChooser()
{
    GList* windows = gtk_window_list_toplevels();
    GtkWidget* found = nullptr;
    for (GList* window = windows; window; window = window->next)
        if (GTK_IS_FILE_CHOOSER_DIALOG(window->data) && gtk_widget_get_visible(GTK_WIDGET(window->data)))
            found = GTK_WIDGET(window->data);
    g_list_free(windows);
    return found;
}

class CEditorWndMapCommandsTest : public testing::Test
{
protected:
    // What the toolkit's file dialog of Save as holds once a name is typed
    // into it as it opens: the name and the folder. The dialog is cancelled.
    struct TypedIntoDialog
    {
        std::string name;
        std::string folder;
    };
    TypedIntoDialog TypeIntoToolkitSaveDialog(const char* typed)
    {
        CToolkitPrompts toolkit;
        IUserPrompts::Install(&toolkit);
        TypedIntoDialog result{"(no dialog)", ""};
        // The dialog on screen, once it says which folder it shows: it
        // learns that in the event loop, after it has come up.
        const CPromptSteps steps({{"Save as's file dialog, showing a folder", [&result, typed]
                                   {
                                       GtkWidget* chooser = FindFileChooser();
                                       if (!chooser || !gtk_widget_get_mapped(chooser))
                                           return false;
                                       gchar* shown =
                                           gtk_file_chooser_get_current_folder(GTK_FILE_CHOOSER(chooser));
                                       const bool showsFolder = shown != nullptr;
                                       g_free(shown);
                                       if (!showsFolder)
                                           return false;
                                       // Typing replaces what is selected of the name
                                       // field, at the cursor.
                                       GtkWidget* field = gtk_window_get_focus(GTK_WINDOW(chooser));
                                       if (field && GTK_IS_EDITABLE(field))
                                       {
                                           GtkEditable* editable = GTK_EDITABLE(field);
                                           gtk_editable_delete_selection(editable);
                                           gint position = gtk_editable_get_position(editable);
                                           gtk_editable_insert_text(editable, typed, -1, &position);
                                           GtkFileChooser* files = GTK_FILE_CHOOSER(chooser);
                                           gchar* name = gtk_file_chooser_get_current_name(files);
                                           gchar* folder = gtk_file_chooser_get_current_folder(files);
                                           result = {name ? name : "", folder ? folder : ""};
                                           g_free(name);
                                           g_free(folder);
                                       }
                                       else
                                       {
                                           result.name = "(the name field has not the keyboard)";
                                       }
                                       gtk_dialog_response(GTK_DIALOG(chooser), GTK_RESPONSE_CANCEL);
                                       return true;
                                   }}});
        mHarness.ChooseMenuItem("File", "Save as...");
        EXPECT_TRUE(steps.AllDone());
        IUserPrompts::Install(&Prompts());
        return result;
    }

    CEditorWnd& Frame() { return mHarness.Frame(); }
    CRecordingPrompts& Prompts() { return mHarness.Prompts(); }

    // Answers the next map size dialog with that size; records the size it
    // showed first.
    void AnswerMapSize(int width, int height, int answer = wxID_OK)
    {
        Prompts().mDialogAnswers.push_back(
            [=, this](wxDialog& dialog)
            {
                CMapSizeDlg& sizes = static_cast<CMapSizeDlg&>(dialog);
                mShownSize = wxSize(sizes.mWidthSpin->GetValue(), sizes.mHeightSpin->GetValue());
                sizes.mWidthSpin->SetValue(width);
                sizes.mHeightSpin->SetValue(height);
                return answer;
            });
    }

    // An undo and a redo entry, to see who empties them.
    static void RecordEdits()
    {
        CActionsList* history = CActionsList::GetSingleton();
        history->Clear();
        history->Push(MakeSetTileAction(0, 0, "aa", "ba"));
        history->Push(MakeSetTileAction(1, 0, "aa", "ba"));
        // Only the lists matter here: nothing is carried out.
        history->Undo(InvertAction);
    }
    static bool HistoryIsEmpty()
    {
        CActionsList* history = CActionsList::GetSingleton();
        return history->GetUndoList().empty() && history->GetRedoList().empty();
    }

    std::string CopyOfTestMap(const std::string& name = "level.xml")
    {
        return mTemp.Write(name, ReadWholeFile("data/maps/test.xml"));
    }

    CEditorHarness mHarness;
    TempFolder mTemp;
    wxSize mShownSize;
};
} // namespace

TEST_F(CEditorWndMapCommandsTest, NewThenSaveAsThenOpenGivesTheSameMap)
{
    mHarness.OpenMap(CopyOfTestMap());
    RecordEdits();
    AnswerMapSize(10, 5);
    mHarness.ChooseMenuItem("File", "New");
    ASSERT_EQ(Prompts().mPrompts.size(), 2u);
    EXPECT_EQ(Prompts().mPrompts[1].kind, Prompt::ModalDialog);
    EXPECT_EQ(Prompts().mPrompts[1].caption, "Map size");
    EXPECT_EQ(mShownSize, wxSize(32, 32));
    EXPECT_EQ(mHarness.StatusText(), "New map created!");
    ASSERT_NE(MapTest::Current(), nullptr);
    EXPECT_EQ(MapTest::Current()->GetWidth(), 10);
    EXPECT_EQ(MapTest::Current()->GetHeight(), 5);
    EXPECT_EQ(MapTest::TileCodes(*MapTest::Current()), std::vector<std::string>(50, "aa"));
    EXPECT_TRUE(Frame().mMapPath.empty());
    EXPECT_FALSE(MapTest::Current()->IsModified());
    EXPECT_TRUE(HistoryIsEmpty());
    EXPECT_EQ(TemporaryMapFiles(), std::vector<std::string>());
    EXPECT_FALSE(fs::exists("editor_temp_map"));
    const std::string created = MapTest::Written(*MapTest::Current());

    // A map without a file is saved through Save as.
    Prompts().mPrompts.clear();
    const std::string file = mTemp / "new.xml";
    Prompts().mFileAnswers.push_back(wxString::FromUTF8(file));
    mHarness.ChooseMenuItem("File", "Save");
    ASSERT_EQ(Prompts().mPrompts.size(), 1u);
    EXPECT_EQ(Prompts().mPrompts[0].kind, Prompt::FileDialog);
    EXPECT_EQ(Prompts().mPrompts[0].caption, "Select map file");
    EXPECT_EQ(Prompts().mPrompts[0].text, "*.xml");
    EXPECT_EQ(Prompts().mPrompts[0].style, wxFD_SAVE);
    EXPECT_EQ(Prompts().mPrompts[0].start, wxString::FromUTF8(mTemp / ""))
        << "a new map is saved, at first, beside the map last opened";
    EXPECT_EQ(mHarness.StatusText(), "Map saved: " + wxString::FromUTF8(file));
    EXPECT_EQ(Frame().mMapPath, wxString::FromUTF8(file));
    EXPECT_EQ(ReadWholeFile(file), created);

    mHarness.OpenMap(file);
    ASSERT_NE(MapTest::Current(), nullptr);
    EXPECT_EQ(MapTest::Current()->GetFileName(), file);
    EXPECT_EQ(MapTest::Written(*MapTest::Current()), created);
}

TEST_F(CEditorWndMapCommandsTest, SaveWritesAnOpenedMapBackByteForByte)
{
    const std::string level = CopyOfTestMap();
    mHarness.OpenMap(level);
    EXPECT_EQ(Frame().mMapPath, wxString::FromUTF8(level));
    Prompts().mPrompts.clear();
    mHarness.ChooseMenuItem("File", "Save");
    EXPECT_TRUE(Prompts().mPrompts.empty()) << "no dialog for a map with a file";
    EXPECT_EQ(mHarness.StatusText(), "Map saved: " + wxString::FromUTF8(level));
    EXPECT_EQ(ReadWholeFile(level), ReadWholeFile("data/maps/test.xml"));
    EXPECT_FALSE(fs::exists(level + ".tmp"));

    // Save as to a new file makes it the map's file. Its dialog starts in
    // the map's folder with no name filled in; Open's starts nowhere.
    MapTest::Current()->SetTile(0, 0, "aa");
    const std::string other = mTemp / "other.xml";
    Prompts().mPrompts.clear();
    Prompts().mFileAnswers.push_back(wxString::FromUTF8(other));
    mHarness.ChooseMenuItem("File", "Save as...");
    ASSERT_FALSE(Prompts().mPrompts.empty());
    EXPECT_EQ(Prompts().mPrompts[0].kind, Prompt::FileDialog);
    EXPECT_EQ(Prompts().mPrompts[0].start, wxString::FromUTF8(mTemp.Path().string()) + "/");
    EXPECT_EQ(mHarness.StatusText(), "Map saved: " + wxString::FromUTF8(other));
    EXPECT_FALSE(MapTest::Current()->IsModified());
    MapTest::Current()->SetTile(1, 0, "aa");
    Prompts().mPrompts.clear();
    mHarness.ChooseMenuItem("File", "Save");
    EXPECT_TRUE(Prompts().mPrompts.empty());
    EXPECT_EQ(ReadWholeFile(other), MapTest::Written(*MapTest::Current()));
    EXPECT_EQ(ReadWholeFile(level), ReadWholeFile("data/maps/test.xml"));
}

TEST_F(CEditorWndMapCommandsTest, SaveAsAsksBeforeReplacingAFile)
{
    mHarness.OpenMap(CopyOfTestMap());
    const std::string taken = mTemp.Write("taken.xml", "a file of the user's");
    struct Case
    {
        int answer;
        bool replaced;
    };
    for (const Case c : {Case{wxNO, false}, Case{wxYES, true}})
    {
        SCOPED_TRACE(c.replaced);
        Prompts().mPrompts.clear();
        Prompts().mFileAnswers.push_back(wxString::FromUTF8(taken));
        Prompts().mMessageAnswers.push_back(c.answer);
        mHarness.ChooseMenuItem("File", "Save as...");
        ASSERT_EQ(Prompts().mPrompts.size(), 2u);
        EXPECT_EQ(Prompts().mPrompts[1].caption, "Question");
        EXPECT_NE(Prompts().mPrompts[1].text.Find(wxString::FromUTF8(taken)), wxNOT_FOUND);
        EXPECT_EQ(Prompts().mPrompts[1].style & (wxYES_NO | wxCANCEL), wxYES_NO);
        EXPECT_EQ(ReadWholeFile(taken) != "a file of the user's", c.replaced);
        EXPECT_EQ(Frame().mMapPath == wxString::FromUTF8(taken), c.replaced);
    }
    EXPECT_EQ(ReadWholeFile(taken), ReadWholeFile("data/maps/test.xml"));
}

// Save as opens the toolkit's own file dialog in the map's folder, and a
// full name typed there is the name it holds: the map's own name filled in
// would have only its stem selected, and keep its ".xml" behind the typed
// one. The name chosen is the file written; one without an extension gets
// ".xml", as a map file.
TEST_F(CEditorWndMapCommandsTest, SaveAsWritesTheNameTyped)
{
    const std::string level = CopyOfTestMap();
    mHarness.OpenMap(level);
    struct Case
    {
        const char* typed;
        const char* written;
    };
    const Case cases[] = {{"copy.xml", "copy.xml"}, {"plain", "plain.xml"}, {"level.map", "level.map"}};
    size_t files = 1;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.typed);
        const wxString before = Frame().mMapPath;
        const TypedIntoDialog typed = TypeIntoToolkitSaveDialog(c.typed);
        EXPECT_EQ(typed.name, c.typed);
        EXPECT_EQ(typed.folder, mTemp.Path().string());
        EXPECT_EQ(Frame().mMapPath, before) << "a cancelled dialog saves nothing";

        const std::string written = mTemp / c.written;
        Prompts().mFileAnswers.push_back(wxString::FromUTF8(mTemp / c.typed));
        mHarness.ChooseMenuItem("File", "Save as...");
        EXPECT_EQ(Frame().mMapPath, wxString::FromUTF8(written));
        EXPECT_EQ(mHarness.StatusText(), "Map saved: " + wxString::FromUTF8(written));
        EXPECT_EQ(ReadWholeFile(written), ReadWholeFile("data/maps/test.xml"));
        // Nothing else is written: no second extension, no name without one.
        ++files;
        EXPECT_EQ(static_cast<size_t>(std::distance(fs::directory_iterator(mTemp.Path()), {})), files);
    }
}

TEST_F(CEditorWndMapCommandsTest, SavingWithoutAPlaceToWriteSaysSo)
{
    const std::string level = CopyOfTestMap("gone/level.xml");
    mHarness.OpenMap(level);
    MapTest::Current()->SetTile(0, 0, "aa");
    fs::remove_all(mTemp / "gone");
    Prompts().mPrompts.clear();
    mHarness.ChooseMenuItem("File", "Save");
    EXPECT_EQ(mHarness.StatusText(), "Error saving map!");
    EXPECT_TRUE(MapTest::Current()->IsModified());
    EXPECT_EQ(Frame().mMapPath, wxString::FromUTF8(level));
    // The cause, which the console alone showed, in the editor's box.
    ASSERT_EQ(Prompts().mPrompts.size(), 1u);
    EXPECT_EQ(Prompts().mPrompts[0].caption, "Error");
    EXPECT_TRUE(Prompts().mPrompts[0].text.StartsWith("Error saving map!\n\n")) << Prompts().mPrompts[0].text;
    EXPECT_NE(Prompts().mPrompts[0].text.Find(wxString::FromUTF8(level + " is left as it was")), wxNOT_FOUND)
        << Prompts().mPrompts[0].text;
}

TEST_F(CEditorWndMapCommandsTest, AFailedOpenKeepsTheMapBeingEdited)
{
    const std::string level = CopyOfTestMap();
    mHarness.OpenMap(level);
    Map::CMap* map = MapTest::Current();
    ASSERT_NE(map, nullptr);
    RecordEdits();

    // Cancelled: nothing happens.
    Prompts().mPrompts.clear();
    mHarness.ChooseMenuItem("File", "Open");
    ASSERT_EQ(Prompts().mPrompts.size(), 1u);
    EXPECT_EQ(Prompts().mPrompts[0].caption, "Select map file");
    EXPECT_EQ(Prompts().mPrompts[0].text, "XML files (*.xml)|*.xml|All files (*)|*");
    EXPECT_EQ(Prompts().mPrompts[0].style, wxFD_OPEN);
    EXPECT_EQ(mHarness.StatusText(), "Loaded map: " + wxString::FromUTF8(level));

    // The line names the map reader's own cause, and so does the console:
    // a file that cannot be read is no map of a wrong version.
    struct Case
    {
        std::string source;
        std::string cause;
        bool unreadable = false;
    };
    const std::string dir = FixtureData::Install("maps") + "/";
    const Case cases[] = {
        {dir + "truncated.xml", dir + "truncated.xml: line 7, column 7: unexpected end of data", true},
        {dir + "wrong-version.xml",
         "Invalid map version (2, expected 3) for map " + dir + "wrong-version.xml"},
        {dir + "missing-tile-image.xml", "Cannot load tile image: data/maps/themes/test/no-such-tile.png"},
        {dir + "missing-object-template.xml",
         "Cannot load object template file: data/physicals/no-such-template.xml"},
        {dir + "no-such-map.xml", dir + "no-such-map.xml: cannot open file " + dir + "no-such-map.xml", true},
    };
    for (const Case& c : cases)
    {
        const std::string& source = c.source;
        SCOPED_TRACE(source);
        Prompts().mFileAnswers.push_back(wxString::FromUTF8(source));
        RecordedDiagnostics diagnostics;
        const size_t consoleMark = ConsoleTest::OutputMark();
        mHarness.ChooseMenuItem("File", "Open");
        EXPECT_THAT(diagnostics.Lines(), testing::Contains("ERROR: CEditorWnd::OnOpenMap - " + c.cause));
        const std::string console = WStringToUtf8(ConsoleTest::Joined(ConsoleTest::OutputSince(consoleMark)));
        EXPECT_NE(console.find(c.unreadable ? "ERROR: CMap::LoadFromXml - " + c.cause : c.cause),
                  std::string::npos)
            << console;
        if (c.unreadable)
        {
            EXPECT_EQ(console.find("Invalid map version"), std::string::npos) << console;
        }
        EXPECT_EQ(mHarness.StatusText(), "Failed loading map: " + wxString::FromUTF8(source));
        EXPECT_EQ(MapTest::Current(), map);
        EXPECT_EQ(Frame().mMapPath, wxString::FromUTF8(level));
        EXPECT_EQ(CActionsList::GetSingleton()->GetUndoList().size(), 1u);
    }

    // The map's own file, broken on disk meanwhile, is no different.
    mTemp.Write("level.xml", "<map><version>3</version>");
    Prompts().mFileAnswers.push_back(wxString::FromUTF8(level));
    RecordedDiagnostics diagnostics;
    mHarness.ChooseMenuItem("File", "Open");
    EXPECT_THAT(diagnostics.Lines(), testing::Contains("ERROR: CEditorWnd::OnOpenMap - " + level +
                                                       ": line 1, column 26: unexpected end of data"));
    EXPECT_EQ(mHarness.StatusText(), "Failed loading map: " + wxString::FromUTF8(level));
    EXPECT_EQ(MapTest::Current(), map);
    EXPECT_EQ(MapTest::Current()->GetWidth(), 12);
    ASSERT_TRUE(mHarness.RunFrames(2));
    EXPECT_EQ(MapTest::Current(), map);

    // Read again once it loads, and the history of the map before is gone.
    mTemp.Write("level.xml", ReadWholeFile("data/maps/test2.xml"));
    mHarness.OpenMap(level);
    EXPECT_NE(MapTest::Current(), nullptr);
    EXPECT_EQ(MapTest::Written(*MapTest::Current()), ReadWholeFile("data/maps/test2.xml"));
    EXPECT_TRUE(HistoryIsEmpty());
}

TEST_F(CEditorWndMapCommandsTest, OpenAndNewAskToSaveUnsavedChangesFirst)
{
    const std::string level = CopyOfTestMap();
    const std::string other = mTemp.Write("other.xml", ReadWholeFile("data/maps/test2.xml"));
    mHarness.OpenMap(level);

    // Without changes nobody asks.
    Prompts().mPrompts.clear();
    mHarness.ChooseMenuItem("File", "Open");
    ASSERT_EQ(Prompts().mPrompts.size(), 1u);
    EXPECT_EQ(Prompts().mPrompts[0].kind, Prompt::FileDialog);

    struct Case
    {
        const char* menu;
        int answer;
        bool goesOn;
        bool saved;
    };
    const Case cases[] = {
        {"Open", wxCANCEL, false, false}, {"New", wxCANCEL, false, false}, {"Open", wxNO, true, false},
        {"New", wxNO, true, false},       {"Open", wxYES, true, true},     {"New", wxYES, true, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::string(c.menu) + " " + std::to_string(c.answer));
        mHarness.OpenMap(level);
        ASSERT_NE(MapTest::Current(), nullptr);
        ASSERT_TRUE(MapTest::Current()->SetTile(0, 0, "da"));
        const std::string edited = MapTest::Written(*MapTest::Current());
        Map::CMap* map = MapTest::Current();
        Prompts().mPrompts.clear();
        Prompts().mMessageAnswers.push_back(c.answer);
        if (std::string(c.menu) == "Open")
            Prompts().mFileAnswers.push_back(wxString::FromUTF8(other));
        else
            AnswerMapSize(3, 3);
        mHarness.ChooseMenuItem("File", c.menu);

        ASSERT_GE(Prompts().mPrompts.size(), 1u);
        EXPECT_EQ(Prompts().mPrompts[0].caption, "Question");
        EXPECT_EQ(Prompts().mPrompts[0].text, "Do you want to save your map?");
        EXPECT_EQ(Prompts().mPrompts[0].style & (wxYES_NO | wxCANCEL), wxYES_NO | wxCANCEL);
        EXPECT_EQ(Prompts().mPrompts.size(), c.goesOn ? 2u : 1u);
        EXPECT_EQ(MapTest::Current() != map, c.goesOn);
        EXPECT_EQ(ReadWholeFile(level) == edited, c.saved);
        Prompts().mFileAnswers.clear();
        Prompts().mDialogAnswers.clear();
        if (MapTest::Current())
            MapTest::Current()->SetModified(false);
        mTemp.Write("level.xml", ReadWholeFile("data/maps/test.xml"));
    }
}

TEST_F(CEditorWndMapCommandsTest, NewSaysSoWhenTheBlankMapCannotBeWrittenOrRead)
{
    const std::string level = CopyOfTestMap();
    mHarness.OpenMap(level);
    Map::CMap* map = MapTest::Current();
    RecordEdits();
    Prompts().mPrompts.clear();

    // No temporary folder to write in.
    const char* oldTemp = std::getenv("TMPDIR");
    const std::string savedTemp = oldTemp ? oldTemp : "";
    setenv("TMPDIR", (mTemp / "no-such-folder").c_str(), 1);
    AnswerMapSize(4, 4);
    mHarness.ChooseMenuItem("File", "New");
    if (oldTemp)
        setenv("TMPDIR", savedTemp.c_str(), 1);
    else
        unsetenv("TMPDIR");

    // The blank map's tile image is not where the map says (and no longer
    // cached under its name).
    System::Resource::CResourceManager::GetSingleton()->UnloadResource("data/maps/themes/test/rgrass.png");
    {
        TempFolder empty;
        ScopedWorkingDir elsewhere(empty.Path());
        AnswerMapSize(4, 4);
        mHarness.ChooseMenuItem("File", "New");
    }

    const auto& prompts = Prompts().mPrompts;
    ASSERT_EQ(prompts.size(), 4u);
    // Each box names its cause beneath the text.
    const char* const causes[] = {"no temporary folder: No such file or directory",
                                  "Cannot load tile image: data/maps/themes/test/rgrass.png"};
    for (int i : {1, 3})
    {
        EXPECT_EQ(prompts[i].caption, "Error");
        EXPECT_EQ(prompts[i].text,
                  wxString("Something went wrong, check console for more info.\n\n") + causes[i / 2]);
    }
    EXPECT_EQ(mHarness.StatusText(), "Loaded map: " + wxString::FromUTF8(level));
    EXPECT_EQ(MapTest::Current(), map);
    EXPECT_EQ(Frame().mMapPath, wxString::FromUTF8(level));
    EXPECT_EQ(CActionsList::GetSingleton()->GetUndoList().size(), 1u);
    EXPECT_EQ(TemporaryMapFiles(), std::vector<std::string>());
}

TEST_F(CEditorWndMapCommandsTest, ResizeKeepsTheTopLeftCornerAndFillsWithTheSelectedTile)
{
    const std::string level = CopyOfTestMap();
    mHarness.OpenMap(level);
    const std::vector<std::string> before = MapTest::TileCodes(*MapTest::Current());
    RecordEdits();
    mHarness.SelectTreeItems(Frame().tilesTree, {"data/maps/themes/test/water.png"});

    // Cancelled at the size: nothing changes.
    Prompts().mPrompts.clear();
    AnswerMapSize(20, 20, wxID_CANCEL);
    mHarness.ChooseMenuItem("Edit", "Resize map");
    ASSERT_EQ(Prompts().mPrompts.size(), 2u);
    EXPECT_EQ(Prompts().mPrompts[0].caption, "Warning");
    EXPECT_EQ(
        Prompts().mPrompts[0].text,
        "Warning:\n\n- resizing a map will erase your undo-redo list.\n- the top-left corner of the map "
        "will remain unmodified, right/bottom sides are cut off if the new size is less than current.\n- "
        "all objects outside the bounds of a resized map will be irretrievably deleted.");
    EXPECT_EQ(Prompts().mPrompts[0].style & (wxICON_EXCLAMATION | wxOK), wxICON_EXCLAMATION | wxOK);
    EXPECT_EQ(Prompts().mPrompts[1].caption, "Map size");
    EXPECT_EQ(mShownSize, wxSize(12, 8));
    EXPECT_EQ(MapTest::TileCodes(*MapTest::Current()), before);
    EXPECT_EQ(CActionsList::GetSingleton()->GetUndoList().size(), 1u);

    // Grown by two columns and a row.
    AnswerMapSize(14, 9);
    mHarness.ChooseMenuItem("Edit", "Resize map");
    ASSERT_NE(MapTest::Current(), nullptr);
    ASSERT_EQ(MapTest::Current()->GetWidth(), 14);
    ASSERT_EQ(MapTest::Current()->GetHeight(), 9);
    const std::vector<std::string> grown = MapTest::TileCodes(*MapTest::Current());
    const std::string water = "da";
    for (int y = 0; y < 9; ++y)
        for (int x = 0; x < 14; ++x)
        {
            const std::string expected = x < 12 && y < 8 ? before[static_cast<size_t>(x + y * 12)] : water;
            EXPECT_EQ(grown[static_cast<size_t>(x + y * 14)], expected) << x << "," << y;
        }
    EXPECT_TRUE(HistoryIsEmpty());
    EXPECT_EQ(Frame().mMapPath, wxString::FromUTF8(level));
    EXPECT_TRUE(MapTest::Current()->IsModified()) << "its file still holds the map as it was";
    EXPECT_EQ(mHarness.StatusText(), "Map resized to 14 x 9, not saved");
    EXPECT_EQ(TemporaryMapFiles(), std::vector<std::string>());
    EXPECT_FALSE(fs::exists("editor_temp_map"));
    EXPECT_EQ(ReadWholeFile(level), ReadWholeFile("data/maps/test.xml"));

    // Shrunk: what lies outside goes; Save writes the map's own file.
    AnswerMapSize(4, 3);
    mHarness.ChooseMenuItem("Edit", "Resize map");
    EXPECT_EQ(mShownSize, wxSize(14, 9));
    ASSERT_EQ(MapTest::Current()->GetWidth(), 4);
    for (const auto& object : MapTest::Current()->GetObjects())
    {
        EXPECT_LT(object->mX, 4.0f);
        EXPECT_LT(object->mY, 3.0f);
    }
    mHarness.ChooseMenuItem("File", "Save");
    EXPECT_EQ(mHarness.StatusText(), "Map saved: " + wxString::FromUTF8(level));
    mHarness.OpenMap(level);
    EXPECT_EQ(MapTest::Current()->GetWidth(), 4);
    EXPECT_EQ(MapTest::Current()->GetHeight(), 3);
}

TEST_F(CEditorWndMapCommandsTest, AFillTileThatCannotBeShownChangesNothing)
{
    mHarness.OpenMap(CopyOfTestMap());
    const std::string before = MapTest::Written(*MapTest::Current());
    Map::CMap* map = MapTest::Current();
    RecordEdits();
    wxTreeCtrl* tiles = Frame().tilesTree;
    tiles->AppendItem(tiles->GetRootItem(), "missing.png");
    mHarness.SelectTreeItems(tiles, {"data/missing.png"});

    Prompts().mPrompts.clear();
    AnswerMapSize(14, 4);
    mHarness.ChooseMenuItem("Edit", "Resize map");
    ASSERT_EQ(Prompts().mPrompts.size(), 3u);
    EXPECT_EQ(Prompts().mPrompts[2].caption, "Error");
    EXPECT_EQ(Prompts().mPrompts[2].text,
              "An error occured when trying to resize map. Check console for more info.");
    EXPECT_EQ(MapTest::Current(), map);
    EXPECT_EQ(MapTest::Written(*MapTest::Current()), before);
    EXPECT_FALSE(MapTest::Current()->IsModified());
    EXPECT_EQ(CActionsList::GetSingleton()->GetUndoList().size(), 1u);
}

TEST_F(CEditorWndMapCommandsTest, OpeningAMapReadsItsFileOnceAndTimesTheWholeLoad)
{
    const std::string first = CopyOfTestMap("first.xml");
    const std::string second = CopyOfTestMap("second.xml");
    mHarness.OpenMap(first);
    ASSERT_NE(MapTest::Current(), nullptr);

    // Another map, then the current map's own file again.
    for (const std::string& file : {second, second})
    {
        SCOPED_TRACE(file);
        RecordedDiagnostics diagnostics;
        mHarness.OpenMap(file);
        ASSERT_NE(MapTest::Current(), nullptr);
        EXPECT_EQ(MapTest::Current()->GetFileName(), file);
        const std::vector<std::string> lines = diagnostics.Lines();
        EXPECT_EQ(std::count(lines.begin(), lines.end(), "CMap::CMap()"), 1);
        EXPECT_THAT(lines, testing::Contains(testing::StartsWith("Map " + file + " loaded in ")));
    }
}

// A map the editor no longer shows shows none of its tiles: after a resize
// (which read the map back from a file of its own) every map opened later
// shows its own tiles alone, a 1 x 1 map one tile. The map read before the
// resize is read from its file again, not kept cut or grown.
TEST_F(CEditorWndMapCommandsTest, AResizedMapLeavesNoTilesBehind)
{
    const std::string level = CopyOfTestMap();
    mHarness.OpenMap(level);
    ASSERT_TRUE(mHarness.RunFrames(2));
    AnswerMapSize(6, 4);
    mHarness.ChooseMenuItem("Edit", "Resize map");
    ASSERT_EQ(MapTest::Current()->GetWidth(), 6);
    ASSERT_TRUE(mHarness.RunFrames(2));

    MapTest::Current()->SetModified(false);
    AnswerMapSize(1, 1);
    mHarness.ChooseMenuItem("File", "New");
    ASSERT_TRUE(mHarness.RunFrames(3));
    const auto shownTiles = []
    {
        int shown = 0;
        for (const IDrawable* drawable : CDrawableManager::GetSingleton()->GetLayer(Map::CTile::kLayer))
            shown += drawable->GetVisible() ? 1 : 0;
        return shown;
    };
    EXPECT_EQ(shownTiles(), 1);

    // Read again, the file's map is whole.
    mHarness.OpenMap(level);
    EXPECT_EQ(MapTest::Current()->GetWidth(), 12);
    EXPECT_EQ(MapTest::Current()->GetHeight(), 8);
}

// Undone back to where it was saved, the map has no unsaved change: Open asks
// nothing, and a game may start. One more edit, or the undo of the edit
// before the save, and it has again.
TEST_F(CEditorWndMapCommandsTest, UndoneBackToTheSaveTheMapIsUnchanged)
{
    const std::string level = CopyOfTestMap();
    mHarness.OpenMap(level);
    CCanvasClicks clicks(mHarness);
    clicks.Select(Frame().doodahsTree, CEditorWnd::DOODAHS_PAGE, {"data/maps/doodahs/bush.png"});
    clicks.Click(6.5f, 3.5f);
    mHarness.ChooseMenuItem("File", "Save");
    clicks.Click(7.5f, 3.5f);
    clicks.Select(Frame().tilesTree, CEditorWnd::TILES_PAGE, {"data/maps/themes/test/dirt.png"});
    clicks.Click(1.5f, 6.5f);
    ASSERT_TRUE(MapTest::Current()->IsModified());

    mHarness.ChooseMenuItem("Edit", "Undo");
    EXPECT_TRUE(MapTest::Current()->IsModified());
    mHarness.ChooseMenuItem("Edit", "Undo");
    EXPECT_FALSE(MapTest::Current()->IsModified()) << "back where it was saved";
    mHarness.ChooseMenuItem("Edit", "Undo");
    EXPECT_TRUE(MapTest::Current()->IsModified()) << "the doodah placed before the save is gone";
    mHarness.ChooseMenuItem("Edit", "Redo");
    EXPECT_FALSE(MapTest::Current()->IsModified());

    // Nothing to ask about: Open opens.
    Prompts().mPrompts.clear();
    mHarness.OpenMap(CopyOfTestMap("other.xml"));
    for (const Prompt& prompt : Prompts().mPrompts)
        EXPECT_NE(prompt.caption, "Question") << prompt.text;
}

// A map loaded at the console takes the designer's map's place: the commands
// work on it and its own file. Save writes that file, never the designer's.
TEST_F(CEditorWndMapCommandsTest, AMapLoadedAtTheConsoleIsSavedToItsOwnFile)
{
    const std::string level = CopyOfTestMap();
    const std::string other = mTemp.Write("other.xml", ReadWholeFile("data/maps/test2.xml"));
    mHarness.OpenMap(level);
    mHarness.FocusCanvas();
    ASSERT_NO_FATAL_FAILURE(mHarness.TypeAtConsole("load-map " + other));
    ASSERT_EQ(MapTest::Current()->GetFileName(), other);
    MapTest::Current()->SetTile(0, 0, "aa");
    mHarness.ChooseMenuItem("File", "Save");
    EXPECT_EQ(mHarness.StatusText(), "Map saved: " + wxString::FromUTF8(other));
    EXPECT_EQ(ReadWholeFile(level), ReadWholeFile("data/maps/test.xml"));
    EXPECT_EQ(Frame().mMapPath, wxString::FromUTF8(other));
}

// A map made current at the console becomes the designer's in the next
// step; asking for the designer's file before then changes nothing. A new
// map it replaces, read from a temporary file, is let go.
TEST_F(CEditorWndMapCommandsTest, AMapLoadedAtTheConsoleOverANewMapLetsTheNewMapGo)
{
    const std::string other = mTemp.Write("other.xml", ReadWholeFile("data/maps/test2.xml"));
    AnswerMapSize(4, 3);
    mHarness.ChooseMenuItem("File", "New");
    ASSERT_NE(MapTest::Current(), nullptr);
    const std::string temporary = MapTest::Current()->GetFileName();
    System::Resource::CResourceManager* resources = System::Resource::CResourceManager::GetSingleton();
    ASSERT_NE(resources->GetResource(SuperFastHash64(temporary)), nullptr);

    ASSERT_TRUE(Map::CMapManager::GetSingleton()->LoadMap(other, true, ""));
    EXPECT_EQ(CEditor::GetSingleton()->GetMapFile(), other);
    EXPECT_EQ(Frame().mMapPath, wxString()) << "asking changed the frame";
    ASSERT_TRUE(mHarness.RunFrames(1));
    EXPECT_EQ(Frame().mMapPath, wxString::FromUTF8(other));
    EXPECT_EQ(Frame().DesignersMap(), MapTest::Current());
    EXPECT_EQ(resources->GetResource(SuperFastHash64(temporary)), nullptr) << "the new map was kept";
}

// A console command refused for unsaved changes says how to save them, in
// words that work as typed: the menu, or "save-map" with the map's file (a
// new map has none yet).
TEST_F(CEditorWndMapCommandsTest, TheRefusalForUnsavedChangesNamesWhatWorks)
{
    // The console wraps long lines; the words are compared without blanks.
    const auto said = [](size_t mark)
    {
        std::wstring text = ConsoleTest::Joined(ConsoleTest::OutputSince(mark));
        std::erase(text, L' ');
        return WStringToUtf8(text);
    };
    const auto words = [](std::string text)
    {
        std::erase(text, ' ');
        return text;
    };
    const std::string level = CopyOfTestMap();
    mHarness.OpenMap(level);
    ASSERT_TRUE(MapTest::Current()->SetTile(0, 0, "ba"));
    mHarness.FocusCanvas();
    size_t mark = ConsoleTest::OutputMark();
    ASSERT_NO_FATAL_FAILURE(mHarness.TypeAtConsole("unload-map"));
    ASSERT_NE(MapTest::Current(), nullptr) << "refused";
    EXPECT_NE(said(mark).find(words("save it first: File > Save (Ctrl+S), or save-map " + level)),
              std::string::npos)
        << said(mark);
    ASSERT_NO_FATAL_FAILURE(mHarness.TypeAtConsole("save-map " + level));
    EXPECT_FALSE(MapTest::Current()->IsModified());
    ASSERT_NO_FATAL_FAILURE(mHarness.TypeAtConsole("unload-map"));
    EXPECT_EQ(MapTest::Current(), nullptr);

    AnswerMapSize(4, 3);
    mHarness.ChooseMenuItem("File", "New");
    ASSERT_TRUE(MapTest::Current()->SetTile(0, 0, "aa"));
    mark = ConsoleTest::OutputMark();
    ASSERT_NO_FATAL_FAILURE(mHarness.TypeAtConsole("unload-map"));
    EXPECT_NE(said(mark).find(words("save it first: File > Save (Ctrl+S), or save-map with a file name")),
              std::string::npos)
        << said(mark);
}

// A map whose changes the designer dropped (File > New answered No) is read
// from its file the next time it is asked for, whichever name asks: the one
// the console read it by, or the path File > Open gave. The status line
// names a map the console loads.
TEST_F(CEditorWndMapCommandsTest, AMapDroppedWithItsChangesIsReadFromItsFileNext)
{
    const std::string level = CopyOfTestMap();
    struct Case
    {
        const char* road;
        std::function<void()> take;
        std::string file;
        std::string line;
    };
    const Case cases[] = {
        {"load-map", [this] { mHarness.TypeAtConsole("load-map test.xml"); }, "data/maps/test.xml",
         "load-map test.xml"},
        {"File > Open", [this, &level] { mHarness.OpenMap(level); }, level, "load-map " + level},
    };
    mHarness.FocusCanvas();
    CCanvasClicks clicks(mHarness);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.road);
        ASSERT_NO_FATAL_FAILURE(c.take());
        ASSERT_EQ(MapTest::Current()->GetFileName(), c.file);
        EXPECT_EQ(mHarness.StatusText(), "Loaded map: " + wxString::FromUTF8(c.file));
        clicks.Select(Frame().doodahsTree, CEditorWnd::DOODAHS_PAGE, {"data/maps/doodahs/bush.png"});
        clicks.Click(6.5f, 3.5f);
        ASSERT_TRUE(MapTest::Current()->IsModified());

        Prompts().mMessageAnswers.push_back(wxNO);
        AnswerMapSize(4, 3);
        mHarness.ChooseMenuItem("File", "New");
        ASSERT_EQ(MapTest::Current()->GetWidth(), 4);

        mHarness.FocusCanvas();
        ASSERT_NO_FATAL_FAILURE(mHarness.TypeAtConsole(c.line));
        ASSERT_EQ(MapTest::Current()->GetFileName(), c.file);
        EXPECT_FALSE(MapTest::Current()->IsModified());
        EXPECT_EQ(MapTest::Written(*MapTest::Current()), ReadWholeFile(c.file)) << "the file's map";
        EXPECT_EQ(mHarness.StatusText(), "Loaded map: " + wxString::FromUTF8(c.file));
        Prompts().mPrompts.clear();
    }
}

namespace
{
// The shipped game, whose new game reads data/maps/sample.xml by name.
class CEditorWndSavedMapTest : public testing::Test
{
protected:
    CEditorWndSavedMapTest() : mHarness(CEditorHarness::EGame::Shipped) { mHarness.FocusCanvas(); }

    CEditorHarness mHarness;
    CCanvasClicks mClicks{mHarness};
};
} // namespace

// What the designer saves is what the next game plays: a game started
// before the map was opened and saved read it, and the next one reads the
// file as saved, not the copy the first one read.
TEST_F(CEditorWndSavedMapTest, TheNextGamePlaysTheMapAsSaved)
{
    const std::string sample = fs::absolute("data/maps/sample.xml").string();
    ASSERT_NO_FATAL_FAILURE(mHarness.TypeAtConsole("start-new-game"));
    ASSERT_EQ(CLogic::GetSingleton()->GetState(), L"playing");
    const std::string before = ReadWholeFile(sample);

    mHarness.OpenMap(sample);
    mHarness.FocusCanvas();
    mClicks.Select(mHarness.Frame().doodahsTree, CEditorWnd::DOODAHS_PAGE, {"data/maps/doodahs/rock.png"});
    mClicks.Click(3.5f, 9.5f);
    ASSERT_TRUE(MapTest::Current()->IsModified());
    mHarness.PressKey(GDK_KEY_s, GDK_CONTROL_MASK);
    ASSERT_EQ(mHarness.StatusText(), "Map saved: " + wxString::FromUTF8(sample));
    const std::string saved = ReadWholeFile(sample);
    ASSERT_NE(saved, before);

    mHarness.FocusCanvas();
    ASSERT_NO_FATAL_FAILURE(mHarness.TypeAtConsole("start-new-game"));
    ASSERT_EQ(CLogic::GetSingleton()->GetState(), L"playing");
    ASSERT_NE(MapTest::Current(), nullptr);
    EXPECT_EQ(MapTest::Current()->GetFileName(), "data/maps/sample.xml");
    EXPECT_EQ(MapTest::Written(*MapTest::Current()), saved);
}
