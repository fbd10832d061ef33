#include "CXmlSourceDialog.h"
#include "CEditorWnd.h"
#include "CMapSizeDlg.h"
#include "Map/CMap.h"
#include "Map/CMapManager.h"
#include "Utils/StringUtils.h"
#include "editor/CActionsList.h"
#include "editor/CEditor.h"
#include "editor/EditorActionBuilders.h"
#include "support/ConsoleTestSupport.h"
#include "support/MapTestSupport.h"
#include "support/RecordedDiagnostics.h"
#include "support/TempFolder.h"
#include "tools/support/CCanvasClicks.h"
#include "tools/support/CEditorHarness.h"
#include "tools/support/TemporaryMapFiles.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <wx/spinctrl.h>
#include <wx/stc/stc.h>
#include <wx/toolbar.h>

#include <cairo.h>
#include <gtk/gtk.h>

#include <algorithm>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace
{
// A map of that size of one tile type, with the body after the tiles.
std::string MapText(int width, int height, const std::string& body = "")
{
    std::string tiles;
    for (int i = 0; i < width * height; ++i)
        tiles += "aa ";
    return "<map>\n\t<version>3</version>\n\t<width>" + std::to_string(width) + "</width>\n\t<height>" +
           std::to_string(height) + "</height>\n" +
           "\t<tiletype code=\"aa\" image=\"data/maps/themes/test/rgrass.png\"/>\n\t<tiles>\n\t\t" + tiles +
           "\n\t</tiles>\n" + body + "</map>\n";
}

std::vector<std::string> FilesIn(const fs::path& folder)
{
    std::vector<std::string> files;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder))
        files.push_back(entry.path().filename().string());
    std::sort(files.begin(), files.end());
    return files;
}

// The control drawn as the screen shows it, into an image of its own, so
// windows of other programs on the display do not matter.
class DrawnControl
{
public:
    explicit DrawnControl(wxWindow* control)
    {
        GtkWidget* widget = static_cast<GtkWidget*>(control->GetHandle());
        mSurface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, gtk_widget_get_allocated_width(widget),
                                              gtk_widget_get_allocated_height(widget));
        cairo_t* context = cairo_create(mSurface);
        gtk_widget_draw(widget, context);
        cairo_destroy(context);
        cairo_surface_flush(mSurface);
    }
    ~DrawnControl() { cairo_surface_destroy(mSurface); }
    DrawnControl(const DrawnControl&) = delete;
    DrawnControl& operator=(const DrawnControl&) = delete;

    // How many pixels of the rectangle are dark (ink, not a grey background).
    int DarkPixels(const wxRect& rect) const
    {
        const int width = cairo_image_surface_get_width(mSurface);
        const int height = cairo_image_surface_get_height(mSurface);
        const int stride = cairo_image_surface_get_stride(mSurface);
        const unsigned char* data = cairo_image_surface_get_data(mSurface);
        int dark = 0;
        for (int y = std::max(rect.GetTop(), 0); y <= std::min(rect.GetBottom(), height - 1); ++y)
            for (int x = std::max(rect.GetLeft(), 0); x <= std::min(rect.GetRight(), width - 1); ++x)
            {
                const uint32_t pixel = *reinterpret_cast<const uint32_t*>(data + y * stride + x * 4);
                const int luminance =
                    (((pixel >> 16) & 0xFF) * 3 + ((pixel >> 8) & 0xFF) * 6 + (pixel & 0xFF)) / 10;
                if (luminance < 100)
                    ++dark;
            }
        return dark;
    }

private:
    cairo_surface_t* mSurface = nullptr;
};

class CXmlSourceDialogTest : public testing::Test
{
protected:
    CXmlSourceDialog* ShowSource()
    {
        mHarness.ChooseMenuItem("Edit", "Show XML Source");
        return mHarness.Frame().mXmlSourceDialog;
    }

    // A map of 2 x 2 tiles opened from its file, level.xml, and its source.
    CXmlSourceDialog* ShowSourceOfALevel()
    {
        mHarness.OpenMap(mTemp.Write("level.xml", MapText(2, 2)));
        return ShowSource();
    }

    // File > New with a map of that size.
    void NewMap(int width, int height)
    {
        mHarness.Prompts().mDialogAnswers.push_back(
            [=](wxDialog& dialog)
            {
                static_cast<CMapSizeDlg&>(dialog).mWidthSpin->SetValue(width);
                static_cast<CMapSizeDlg&>(dialog).mHeightSpin->SetValue(height);
                return wxID_OK;
            });
        mHarness.ChooseMenuItem("File", "New");
        ASSERT_EQ(mHarness.StatusText(), "New map created!");
    }

    // An undo and a redo entry, to see whether Apply keeps them.
    static void RecordEdits()
    {
        CActionsList* history = CActionsList::GetSingleton();
        history->Clear();
        history->Push(MakeSetTileAction(0, 0, "aa", "ba"));
        history->Push(MakeSetTileAction(1, 0, "aa", "ba"));
        // Only the lists matter here: nothing is carried out.
        history->Undo(InvertAction);
    }

    CEditorHarness mHarness;
    TempFolder mTemp;
};
} // namespace

TEST_F(CXmlSourceDialogTest, WithoutAMapItSaysSoAndShowsNothing)
{
    ASSERT_EQ(MapTest::Current(), nullptr);
    CXmlSourceDialog* dialog = ShowSource();
    EXPECT_EQ(mHarness.StatusText(), "Open a map first -.-");
    ASSERT_NE(dialog, nullptr);
    EXPECT_FALSE(dialog->IsShown());
    EXPECT_TRUE(mHarness.Prompts().mPrompts.empty());
}

TEST_F(CXmlSourceDialogTest, ShowsTheMapsXmlBesideTheEditor)
{
    mHarness.OpenMap(mTemp.Write("level.xml", ReadWholeFile("data/maps/test.xml")));
    CXmlSourceDialog* dialog = ShowSource();
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(dialog->IsShown());
    EXPECT_FALSE(dialog->IsModal());
    EXPECT_EQ(dialog->GetTitle(), "XML source");
    EXPECT_EQ(dialog->SourceBytes(), ReadWholeFile("data/maps/test.xml"));
    EXPECT_EQ(dialog->mTextCtrl->GetLexer(), wxSTC_LEX_XML);
    EXPECT_EQ(dialog->mTextCtrl->GetMarginType(0), wxSTC_MARGIN_NUMBER);
    EXPECT_EQ(dialog->mTextCtrl->GetPropertyInt("fold"), 1);
    EXPECT_EQ(dialog->mToolBar->GetToolShortHelp(CXmlSourceDlg::APPLY_TOOL), "Apply");
    EXPECT_EQ(dialog->mToolBar->GetToolShortHelp(CXmlSourceDlg::CANCEL_TOOL), "Cancel");

    // The text is a snapshot of the map as it is when shown; a name with a
    // byte that is not UTF-8 shows as its Latin-1 letter.
    MapTest::Current()->AddSprite("data/maps/doodahs/caf\xe9.png", 1.0f, 1.0f, 52, 0.0f, 1.0f);
    EXPECT_EQ(ShowSource(), dialog);
    EXPECT_NE(dialog->mTextCtrl->GetText().Find(wxString::FromUTF8("caf\xc3\xa9.png")), wxNOT_FOUND);
    std::string expected = MapTest::Written(*MapTest::Current());
    expected.replace(expected.find("caf\xe9"), 4, "caf\xc3\xa9");
    EXPECT_EQ(dialog->SourceBytes(), expected);
}

// The margins as a reader sees them: the first line's number, and a fold
// marker beside the line that begins a fold but none beside the lines inside.
TEST_F(CXmlSourceDialogTest, TheMarginShowsLineNumbersAndMarksOnlyWhereFoldsBegin)
{
    CXmlSourceDialog* dialog = ShowSourceOfALevel();
    ASSERT_NE(dialog, nullptr);
    ASSERT_TRUE(mHarness.RunUntilMapped(dialog));
    wxStyledTextCtrl* text = dialog->mTextCtrl;
    ASSERT_NE(text->GetFoldLevel(0) & wxSTC_FOLDLEVELHEADERFLAG, 0) << "<map> begins a fold";
    ASSERT_EQ(text->GetFoldLevel(1) & wxSTC_FOLDLEVELHEADERFLAG, 0) << text->GetLine(1);

    const DrawnControl drawn(text);
    const int lineHeight = text->TextHeight(0);
    const int numbers = text->GetMarginWidth(0);
    const int foldLeft = numbers + text->GetMarginWidth(1);
    const wxRect numberOf(0, 0, numbers, lineHeight);
    EXPECT_GT(drawn.DarkPixels(numberOf), 0) << "no number beside the first line";
    const wxRect foldBeside0(foldLeft, 0, text->GetMarginWidth(2), lineHeight);
    // Away from the edges the box's line down to the next line may reach.
    const wxRect foldBeside1(foldLeft, lineHeight + 3, text->GetMarginWidth(2), lineHeight - 6);
    EXPECT_GT(drawn.DarkPixels(foldBeside0), 0) << "no marker where the fold begins";
    EXPECT_EQ(drawn.DarkPixels(foldBeside1), 0) << "a marker inside the fold";
}

// Cancel drops typed text as it says; the close box asks first, as Exit, New
// and Open do, and a window whose text is the map's closes without a word.
TEST_F(CXmlSourceDialogTest, CancelAndTheCloseBoxHideTheDialogWithItsText)
{
    auto& prompts = mHarness.Prompts();
    CXmlSourceDialog* dialog = ShowSourceOfALevel();
    ASSERT_NE(dialog, nullptr);
    dialog->mTextCtrl->SetText("<map/>");
    mHarness.ClickXmlSourceTool(CXmlSourceDlg::CANCEL_TOOL);
    EXPECT_FALSE(dialog->IsShown());
    EXPECT_EQ(dialog->SourceBytes(), "<map/>");

    for (const int answer : {wxNO, wxYES})
    {
        SCOPED_TRACE(answer == wxYES ? "Yes" : "No");
        dialog->Show();
        ASSERT_TRUE(mHarness.RunUntilMapped(dialog));
        ASSERT_TRUE(dialog->HoldsUnappliedEdits());
        prompts.mPrompts.clear();
        prompts.mMessageAnswers = {answer};
        CEditorHarness::CloseByItsBox(dialog);
        ASSERT_TRUE(mHarness.RunUntil([&] { return !prompts.mPrompts.empty(); }));
        ASSERT_TRUE(mHarness.RunFrames(2));
        ASSERT_EQ(prompts.mPrompts.size(), 1u);
        EXPECT_EQ(prompts.mPrompts[0].caption, "Question");
        EXPECT_EQ(prompts.mPrompts[0].text,
                  "The XML source has edits that are not applied.\n\nClose the XML source and drop them?");
        EXPECT_EQ(prompts.mPrompts[0].style & (wxYES_NO | wxCANCEL), wxYES_NO);
        EXPECT_EQ(dialog->IsShown(), answer == wxNO);
        EXPECT_EQ(dialog->SourceBytes(), "<map/>");
    }

    ShowSource();
    ASSERT_TRUE(mHarness.RunUntilMapped(dialog));
    prompts.mPrompts.clear();
    CEditorHarness::CloseByItsBox(dialog);
    ASSERT_TRUE(mHarness.RunUntil([&] { return !dialog->IsShown(); }));
    EXPECT_TRUE(prompts.mPrompts.empty());
    EXPECT_EQ(mHarness.Frame().mXmlSourceDialog, dialog);
    EXPECT_EQ(mTemp.Read("level.xml"), MapText(2, 2));
    EXPECT_EQ(MapTest::Current()->GetWidth(), 2);
}

// New asks about typed text before its size dialog, as Exit and Open ask
// before they act: kept, no size is asked; the text goes only with the map
// made for it.
TEST_F(CXmlSourceDialogTest, NewAsksAboutTypedTextBeforeTheMapSize)
{
    auto& prompts = mHarness.Prompts();
    CXmlSourceDialog* dialog = ShowSourceOfALevel();
    ASSERT_NE(dialog, nullptr);
    dialog->mTextCtrl->AppendText("\n<!-- typed -->");
    const std::string typed = dialog->SourceBytes();

    struct Case
    {
        const char* name;
        int answer;   // to the question about the text
        int sizeEnds; // the size dialog's end; 0: not shown
        bool made;
    };
    for (const Case& c : {Case{"No", wxNO, 0, false}, Case{"YesThenCancel", wxYES, wxID_CANCEL, false},
                          Case{"YesThenOk", wxYES, wxID_OK, true}})
    {
        SCOPED_TRACE(c.name);
        prompts.mPrompts.clear();
        prompts.mMessageAnswers = {c.answer};
        prompts.mDialogAnswers.clear();
        prompts.mDialogAnswers.push_back([&](wxDialog&) { return c.sizeEnds; });
        mHarness.ChooseMenuItem("File", "New");
        ASSERT_EQ(prompts.mPrompts.size(), c.sizeEnds ? 2u : 1u);
        EXPECT_EQ(prompts.mPrompts[0].text,
                  "The XML source has edits that are not applied.\n\nMake the new map and drop them?");
        if (c.sizeEnds)
        {
            EXPECT_EQ(prompts.mPrompts[1].kind, CRecordingPrompts::Prompt::ModalDialog);
            EXPECT_EQ(prompts.mPrompts[1].caption, "Map size");
        }
        EXPECT_EQ(dialog->IsShown(), !c.made);
        EXPECT_EQ(MapTest::Current()->GetWidth(), c.made ? 32 : 2);
        if (!c.made)
        {
            EXPECT_TRUE(dialog->HoldsUnappliedEdits());
            EXPECT_EQ(dialog->SourceBytes(), typed);
        }
    }
}

TEST_F(CXmlSourceDialogTest, ApplyReplacesTheMapOnlyWithTextThatLoads)
{
    struct Case
    {
        const char* name;
        const char* mapFile; // in the test's folder; null: a new map never saved
        bool folderExists;
        std::string text;
        const char* cause; // part of the message; null: applied
        // The XML reader's error, which the console names with the class
        // and operation that read the text; null for text that parses.
        const char* readerError = nullptr;
    };
    const std::string good =
        MapText(4, 3, "\t<sprite file=\"data/maps/doodahs/rock.png\" x=\"1\" y=\"1\"/>\n");
    std::string missingTile = MapText(2, 1);
    missingTile.replace(missingTile.find("rgrass"), 6, "missing");
    const Case cases[] = {
        {"saved map, good text", "level.xml", true, good, nullptr},
        // The map's own file, with the place where the text goes wrong.
        {"saved map, broken XML", "level.xml", true, "<map>\n  <version>3</version>\n  <width 4/>\n",
         "/level.xml: line 3, column 11: expected =", "line 3, column 11: expected ="},
        {"saved map, not a map", "level.xml", true, "<root type=\"wall\"/>", "no \"map\" element",
         "no \"map\" element"},
        {"saved map, a map that does not load", "level.xml", true, missingTile,
         "Cannot load tile image: data/maps/themes/test/missing.png"},
        {"never saved, good text", nullptr, true, good, nullptr},
        {"never saved, broken XML", nullptr, true, "<map", "editor_temp_map: line 1, column 5: expected >",
         "line 1, column 5: expected >"},
        {"the map's folder is gone", "gone/level.xml", false, good, "couldn't save file: "},
    };
    const std::string original = MapText(2, 2);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // The map of the case before is given up without a question.
        if (MapTest::Current())
            MapTest::Current()->SetModified(false);
        const std::string target = c.mapFile ? mTemp / c.mapFile : std::string();
        if (c.mapFile)
        {
            mHarness.OpenMap(mTemp.Write(c.mapFile, original));
            if (!c.folderExists)
                fs::remove_all(fs::path(target).parent_path());
        }
        else
        {
            NewMap(2, 2);
        }
        mHarness.Prompts().mPrompts.clear();
        const Map::CMap* before = MapTest::Current();
        ASSERT_NE(before, nullptr);
        CXmlSourceDialog* dialog = ShowSource();
        ASSERT_NE(dialog, nullptr);
        ASSERT_TRUE(dialog->IsShown());
        dialog->mTextCtrl->SetText(wxString::FromUTF8(c.text));
        RecordEdits();

        RecordedDiagnostics diagnostics;
        const size_t consoleMark = ConsoleTest::OutputMark();
        mHarness.ClickXmlSourceTool(CXmlSourceDlg::APPLY_TOOL);
        const std::string printed = diagnostics.Text();
        if (c.readerError)
        {
            // The console names the real cause, not a wrong version.
            const std::string console =
                WStringToUtf8(ConsoleTest::Joined(ConsoleTest::OutputSince(consoleMark)));
            const std::string expected =
                target.empty() ? std::string(": ") + c.readerError : target + ": " + c.readerError;
            EXPECT_NE(console.find("ERROR: CMap::LoadFromXml - "), std::string::npos) << console;
            EXPECT_NE(console.find(expected), std::string::npos) << console;
            EXPECT_EQ(console.find("Invalid map version"), std::string::npos) << console;
        }

        CActionsList* history = CActionsList::GetSingleton();
        const auto& prompts = mHarness.Prompts().mPrompts;
        ASSERT_NE(MapTest::Current(), nullptr);
        if (!c.cause)
        {
            EXPECT_TRUE(prompts.empty());
            EXPECT_FALSE(dialog->IsShown());
            EXPECT_EQ(MapTest::Current()->GetWidth(), 4) << "the map was reloaded from the text";
            EXPECT_EQ(MapTest::Current()->GetSprites().size(), 1u);
            EXPECT_TRUE(history->GetUndoList().empty());
            EXPECT_TRUE(history->GetRedoList().empty());
            // Only a map that has no file of its own holds unsaved changes.
            EXPECT_EQ(MapTest::Current()->IsModified(), target.empty());
            EXPECT_EQ(mHarness.Frame().mMapPath, wxString::FromUTF8(target));
            // The text is read once: the map read on trial is the map.
            const std::vector<std::string> lines = diagnostics.Lines();
            EXPECT_EQ(std::count(lines.begin(), lines.end(), "CMap::CMap()"), 1) << printed;
            if (!target.empty())
            {
                EXPECT_EQ(ReadWholeFile(target), c.text);
                EXPECT_EQ(MapTest::Current()->GetFileName(), target);
            }
        }
        else
        {
            ASSERT_EQ(prompts.size(), 1u);
            EXPECT_EQ(prompts[0].caption, "Message");
            EXPECT_TRUE(prompts[0].text.StartsWith("Error somewhere in code! :C\n\n")) << prompts[0].text;
            EXPECT_NE(prompts[0].text.Find(c.cause), wxNOT_FOUND) << prompts[0].text;
            EXPECT_EQ(prompts[0].style & (wxOK | wxCENTRE), wxOK | wxCENTRE);
            EXPECT_TRUE(dialog->IsShown());
            EXPECT_EQ(dialog->SourceBytes(), c.text) << "the edited text stays";
            EXPECT_EQ(history->GetUndoList().size(), 1u);
            EXPECT_EQ(history->GetRedoList().size(), 1u);
            EXPECT_EQ(MapTest::Current(), before) << "the map stays";
            EXPECT_EQ(MapTest::Current()->GetWidth(), 2);
            if (!target.empty() && c.folderExists)
            {
                EXPECT_EQ(ReadWholeFile(target), original);
            }
        }

        // The text is tried from a file of its own, which is gone afterwards.
        if (!target.empty() && c.folderExists)
        {
            EXPECT_EQ(FilesIn(fs::path(target).parent_path()), std::vector<std::string>{"level.xml"});
        }
        EXPECT_EQ(TemporaryMapFiles(), std::vector<std::string>());
        if (!c.folderExists)
        {
            EXPECT_NE(printed.find("ERROR: couldn't save file: " + (mTemp / "gone/level.xml.")),
                      std::string::npos)
                << printed;
        }
        // The working folder's map of Run is never touched.
        EXPECT_FALSE(fs::exists("editor_temp_map"));
        if (dialog->IsShown())
            dialog->Hide();
    }
}

// The text is the map as it was when the window showed it: doodahs placed on
// the canvas since then would go with an Apply. Apply asks first; No leaves
// the map, its file and its history as they are, Yes applies the text. Text
// typed into the window is kept from a second Show XML Source unless the
// designer lets it go.
TEST_F(CXmlSourceDialogTest, ApplyAsksBeforeDroppingWorkNewerThanItsText)
{
    const std::string file = mTemp.Write("level.xml", MapText(8, 6));
    mHarness.OpenMap(file);
    CXmlSourceDialog* dialog = ShowSource();
    ASSERT_NE(dialog, nullptr);

    CCanvasClicks clicks(mHarness);
    clicks.Select(mHarness.Frame().doodahsTree, CEditorWnd::DOODAHS_PAGE, {"data/maps/doodahs/bush.png"});
    for (float x : {1.5f, 3.5f, 5.5f})
        clicks.Click(x, 2.5f);
    Map::CMap* map = MapTest::Current();
    ASSERT_EQ(map->GetSprites().size(), 3u);
    CActionsList* history = CActionsList::GetSingleton();
    ASSERT_EQ(history->GetUndoList().size(), 3u);
    const std::string written = MapTest::Written(*map);

    auto& prompts = mHarness.Prompts();
    prompts.mPrompts.clear();
    prompts.mMessageAnswers.push_back(wxNO);
    mHarness.ClickXmlSourceTool(CXmlSourceDlg::APPLY_TOOL);
    ASSERT_EQ(prompts.mPrompts.size(), 1u);
    EXPECT_EQ(prompts.mPrompts[0].caption, "Question");
    EXPECT_EQ(prompts.mPrompts[0].text, "The map " + file +
                                            " has changed since this text was taken.\n\nApply the text to " +
                                            file + " and drop those changes?");
    EXPECT_EQ(prompts.mPrompts[0].style & (wxYES_NO | wxCANCEL), wxYES_NO);
    EXPECT_EQ(MapTest::Current(), map);
    EXPECT_EQ(MapTest::Written(*map), written);
    EXPECT_EQ(history->GetUndoList().size(), 3u);
    EXPECT_EQ(ReadWholeFile(file), MapText(8, 6));
    EXPECT_TRUE(dialog->IsShown());

    // Shown again, the text is the map as it is now: nothing to ask.
    dialog->mTextCtrl->AppendText("<!-- typed -->");
    prompts.mPrompts.clear();
    prompts.mMessageAnswers.push_back(wxNO);
    ShowSource();
    ASSERT_EQ(prompts.mPrompts.size(), 1u) << "typed text is not replaced without a question";
    EXPECT_EQ(prompts.mPrompts[0].caption, "Question");
    EXPECT_NE(dialog->SourceBytes().find("<!-- typed -->"), std::string::npos);
    prompts.mPrompts.clear();
    prompts.mMessageAnswers.push_back(wxYES);
    ShowSource();
    EXPECT_EQ(dialog->SourceBytes(), written);
    prompts.mPrompts.clear();
    mHarness.ClickXmlSourceTool(CXmlSourceDlg::APPLY_TOOL);
    EXPECT_TRUE(prompts.mPrompts.empty()) << "the text is the map's";
    EXPECT_EQ(MapTest::Current()->GetSprites().size(), 3u);
    EXPECT_EQ(ReadWholeFile(file), written);

    // Yes: the text as it was taken replaces the newer work.
    dialog = ShowSource();
    clicks.Select(mHarness.Frame().doodahsTree, CEditorWnd::DOODAHS_PAGE, {"data/maps/doodahs/rock.png"});
    clicks.Click(6.5f, 4.5f);
    ASSERT_EQ(MapTest::Current()->GetSprites().size(), 4u);
    prompts.mPrompts.clear();
    prompts.mMessageAnswers.push_back(wxYES);
    mHarness.ClickXmlSourceTool(CXmlSourceDlg::APPLY_TOOL);
    ASSERT_EQ(prompts.mPrompts.size(), 1u);
    EXPECT_EQ(MapTest::Current()->GetSprites().size(), 3u);
    EXPECT_EQ(ReadWholeFile(file), written);
    EXPECT_FALSE(dialog->IsShown());
}

// Apply writes straight to the map's file: another program's change to that
// file since the map was read is asked about first, as Save asks, with or
// without typed text. Any answer but Yes leaves the file, the canvas and the
// text as they are; Yes writes the text, and the file then holds nothing
// left to ask about.
TEST_F(CXmlSourceDialogTest, ApplyAsksBeforeWritingOverAFileAnotherProgramChanged)
{
    struct Case
    {
        const char* name;
        const char* typed; // appended to the text; empty for none
        int answer;        // to the question, before the Yes that writes
    };
    const Case cases[] = {
        {"the text as taken, No", "", wxNO},
        {"typed text, closed unanswered", "\n<!-- typed -->", wxCANCEL},
    };
    auto& prompts = mHarness.Prompts();
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        const std::string file =
            mTemp.Write(std::string("level-") + (*c.typed ? "typed" : "taken") + ".xml", MapText(2, 2));
        mHarness.OpenMap(file);
        CXmlSourceDialog* dialog = ShowSource();
        ASSERT_NE(dialog, nullptr);
        dialog->mTextCtrl->AppendText(c.typed);
        const std::string text = dialog->SourceBytes();
        const std::string others = MapText(2, 2) + "<!-- another program's -->\n";
        mTemp.Write(fs::path(file).filename().string(), others);
        Map::CMap* map = MapTest::Current();
        const std::string written = MapTest::Written(*map);

        prompts.mPrompts.clear();
        prompts.mMessageAnswers.push_back(c.answer);
        mHarness.ClickXmlSourceTool(CXmlSourceDlg::APPLY_TOOL);
        ASSERT_EQ(prompts.mPrompts.size(), 1u);
        EXPECT_EQ(prompts.mPrompts[0].caption, "Question");
        EXPECT_EQ(prompts.mPrompts[0].text,
                  "The file " + file + " changed on disk since it was opened.\nDo you want to replace it?");
        EXPECT_EQ(ReadWholeFile(file), others);
        EXPECT_EQ(MapTest::Current(), map);
        EXPECT_EQ(MapTest::Written(*map), written);
        EXPECT_TRUE(dialog->IsShown());
        EXPECT_EQ(dialog->SourceBytes(), text);

        prompts.mPrompts.clear();
        prompts.mMessageAnswers.push_back(wxYES);
        mHarness.ClickXmlSourceTool(CXmlSourceDlg::APPLY_TOOL);
        EXPECT_EQ(prompts.mPrompts.size(), 1u);
        EXPECT_EQ(ReadWholeFile(file), text);
        EXPECT_FALSE(dialog->IsShown());
        ShowSource();
        prompts.mPrompts.clear();
        mHarness.ClickXmlSourceTool(CXmlSourceDlg::APPLY_TOOL);
        EXPECT_TRUE(prompts.mPrompts.empty()) << "the file is as the text made it";
        EXPECT_FALSE(dialog->IsShown());
    }
}

// The text belongs to the map it was taken from. Another map in the canvas
// (opened, loaded at the console, a game's) refreshes or hides the window,
// asking first when typed text would go; Apply then writes only the map the
// text came from, and asks only when that map differs from the text.
TEST_F(CXmlSourceDialogTest, TheTextGoesWithTheMapItWasTakenFrom)
{
    const std::string first = mTemp.Write("a.xml", MapText(8, 6));
    const std::string second = mTemp.Write("b.xml", MapText(5, 4));
    auto& prompts = mHarness.Prompts();
    mHarness.OpenMap(first);
    CXmlSourceDialog* dialog = ShowSource();
    ASSERT_NE(dialog, nullptr);

    // Opened over it, the other map's text is the window's.
    mHarness.OpenMap(second);
    EXPECT_TRUE(dialog->IsShown());
    EXPECT_EQ(dialog->SourceBytes(), MapTest::Written(*MapTest::Current()));
    prompts.mPrompts.clear();
    mHarness.ClickXmlSourceTool(CXmlSourceDlg::APPLY_TOOL);
    EXPECT_TRUE(prompts.mPrompts.empty());
    EXPECT_EQ(ReadWholeFile(first), MapText(8, 6)) << "the first map's file took the text of another";
    EXPECT_EQ(MapTest::Current()->GetWidth(), 5);
    const std::string secondApplied = ReadWholeFile(second);

    // An edit undone again leaves the map as its text: nothing to ask.
    dialog = ShowSource();
    CCanvasClicks clicks(mHarness);
    clicks.Select(mHarness.Frame().doodahsTree, CEditorWnd::DOODAHS_PAGE, {"data/maps/doodahs/bush.png"});
    clicks.Click(2.5f, 2.5f);
    ASSERT_EQ(MapTest::Current()->GetSprites().size(), 1u);
    mHarness.ChooseMenuItem("Edit", "Undo");
    ASSERT_TRUE(MapTest::Current()->GetSprites().empty());
    prompts.mPrompts.clear();
    mHarness.ClickXmlSourceTool(CXmlSourceDlg::APPLY_TOOL);
    EXPECT_TRUE(prompts.mPrompts.empty()) << "the map is as the text has it";
    EXPECT_FALSE(dialog->IsShown());

    // Typed text is asked about before another map takes the canvas; kept,
    // the map stays, and the console cannot take it either.
    dialog = ShowSource();
    dialog->mTextCtrl->AppendText("\n<!-- typed -->");
    prompts.mPrompts.clear();
    prompts.mMessageAnswers.push_back(wxNO);
    prompts.mFileAnswers.push_back(wxString::FromUTF8(first));
    mHarness.ChooseMenuItem("File", "Open");
    ASSERT_EQ(prompts.mPrompts.size(), 2u);
    EXPECT_EQ(prompts.mPrompts[1].text, "The XML source has edits that are not applied.\n\nOpen " +
                                            wxString::FromUTF8(first) + " and drop them?");
    EXPECT_EQ(MapTest::Current()->GetWidth(), 5);
    EXPECT_TRUE(dialog->HoldsUnappliedEdits());
    const size_t mark = ConsoleTest::OutputMark();
    mHarness.FocusCanvas();
    mHarness.TypeAtConsole("load-map " + first);
    EXPECT_EQ(MapTest::Current()->GetWidth(), 5);
    std::wstring printed;
    for (const std::wstring& line : ConsoleTest::OutputSince(mark))
        printed += line;
    EXPECT_NE(printed.find(L"error: load-map: the XML source has edits that are not applied"),
              std::wstring::npos)
        << WStringToUtf8(printed);
    EXPECT_TRUE(dialog->HoldsUnappliedEdits());

    // Let go, the window goes with the map it showed.
    prompts.mMessageAnswers.push_back(wxYES);
    mHarness.OpenMap(first);
    EXPECT_FALSE(dialog->IsShown());
    EXPECT_EQ(ReadWholeFile(second), secondApplied);

    // At the console another map comes; a game hides the window.
    dialog = ShowSource();
    mHarness.TypeAtConsole("load-map " + second);
    ASSERT_EQ(MapTest::Current()->GetWidth(), 5);
    ASSERT_TRUE(mHarness.RunFrames(2));
    EXPECT_TRUE(dialog->IsShown());
    EXPECT_EQ(dialog->SourceBytes(), MapTest::Written(*MapTest::Current()));
    mHarness.TypeAtConsole("set-logic-state playing");
    ASSERT_TRUE(mHarness.RunUntil([&] { return !dialog->IsShown(); }));

    // No road takes the place of the map under typed text: the map manager
    // refuses.
    mHarness.OpenMap(first);
    dialog = ShowSource();
    dialog->mTextCtrl->AppendText("\n<!-- typed -->");
    {
        const RecordedDiagnostics lines;
        EXPECT_FALSE(Map::CMapManager::GetSingleton()->LoadMap(second, true, ""));
        EXPECT_THAT(lines.Text(), testing::HasSubstr("the XML source has edits that are not applied"));
    }
    EXPECT_EQ(MapTest::Current()->GetFileName(), first);
    // Had one done so, Apply would still write the text to no other map.
    {
        const CEditor::CHostReplacesMap replacing;
        ASSERT_TRUE(Map::CMapManager::GetSingleton()->LoadMap(second, true, ""));
    }
    ASSERT_TRUE(mHarness.RunFrames(2));
    ASSERT_TRUE(dialog->HoldsUnappliedEdits());
    prompts.mPrompts.clear();
    mHarness.ClickXmlSourceTool(CXmlSourceDlg::APPLY_TOOL);
    ASSERT_EQ(prompts.mPrompts.size(), 1u);
    EXPECT_EQ(prompts.mPrompts[0].text,
              "The map this text was taken from is no longer open in the editor: the "
              "text is applied to no other.");
    EXPECT_EQ(ReadWholeFile(second), secondApplied);
    EXPECT_EQ(MapTest::Current()->GetWidth(), 5);
    EXPECT_TRUE(dialog->HoldsUnappliedEdits());
}
