#include "CXmlSourceDialog.h"
#include "CEditorWnd.h"
#include "IMapSteps.h"
#include "Utils/XmlDocument.h"
#include "editor/CActionsList.h"
#include "support/TempFolder.h"
#include "tools/support/CEditorHarness.h"

#include <gtest/gtest.h>

#include <wx/stc/stc.h>
#include <wx/toolbar.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace
{
// The current map for the frame and its dialogs: its XML is a text, a trial
// load reads the file with the real XML reader, a reload makes the file's
// text the map's.
class CTextMap : public IMapSteps
{
public:
    bool WriteCurrentMapXml(std::string& xml) override
    {
        if (!mHasMap)
            return false;
        xml = mXml;
        return true;
    }
    bool TestLoadMap(const std::string& file, std::string& error) override
    {
        mTried.push_back(file);
        XmlDocument document(file, "map");
        if (!document.GetRoot())
        {
            error = file + ": " + (document.GetError().empty() ? "no map element" : document.GetError());
            return false;
        }
        return true;
    }
    bool ReloadMap(const std::string& file, std::string& error) override
    {
        mReloaded.push_back(file);
        if (mReloadFails)
        {
            error = "the map manager refused " + file;
            return false;
        }
        mXml = ReadWholeFile(file);
        return true;
    }

    bool mHasMap = true;
    bool mReloadFails = false;
    std::string mXml;
    std::vector<std::string> mTried;
    std::vector<std::string> mReloaded;
};

const std::string kMapXml = "<map version=\"3\" width=\"2\" height=\"1\">\n"
                            "  <tiletype code=\"t1\" image=\"data/maps/themes/test/dirt.png\"/>\n"
                            "  <obj type=\"o1\" name=\"Zw\xc3\xb6lf\" x=\"1\" y=\"0.5\"/>\n"
                            "</map>\n";

class CXmlSourceDialogTest : public testing::Test
{
protected:
    CXmlSourceDialogTest() { IMapSteps::Install(&mMap); }
    ~CXmlSourceDialogTest() override { IMapSteps::Install(nullptr); }

    CXmlSourceDialog* ShowSource()
    {
        mHarness.ChooseMenuItem("Edit", "Show XML Source");
        return mHarness.Frame().mXmlSourceDialog;
    }

    static void ClickTool(CXmlSourceDialog* dialog, int id)
    {
        wxCommandEvent click(wxEVT_TOOL, id);
        click.SetEventObject(dialog->mToolBar);
        dialog->mToolBar->ProcessWindowEvent(click);
    }

    // An undo and a redo entry, to see whether Apply keeps them.
    static void RecordEdits()
    {
        CActionsList* history = CActionsList::GetSingleton();
        history->Clear();
        history->Push(MakeSetTileAction(0, 0, "t1", "t2"));
        history->Push(MakeSetTileAction(1, 0, "t1", "t2"));
        history->Undo();
    }

    static std::vector<std::string> FilesIn(const fs::path& folder)
    {
        std::vector<std::string> files;
        for (const fs::directory_entry& entry : fs::directory_iterator(folder))
            files.push_back(entry.path().filename().string());
        std::sort(files.begin(), files.end());
        return files;
    }

    CTextMap mMap;
    CEditorHarness mHarness;
    TempFolder mTemp;
};
} // namespace

TEST_F(CXmlSourceDialogTest, WithoutAMapItSaysSoAndShowsNothing)
{
    IMapSteps::Install(nullptr);
    CXmlSourceDialog* dialog = ShowSource();
    EXPECT_EQ(mHarness.StatusText(), "Open a map first -.-");
    ASSERT_NE(dialog, nullptr);
    EXPECT_FALSE(dialog->IsShown());
    EXPECT_TRUE(mHarness.Prompts().mPrompts.empty());
}

TEST_F(CXmlSourceDialogTest, ShowsTheMapsXmlBesideTheEditor)
{
    mMap.mXml = kMapXml;
    CXmlSourceDialog* dialog = ShowSource();
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(dialog->IsShown());
    EXPECT_FALSE(dialog->IsModal());
    EXPECT_EQ(dialog->GetTitle(), "XML source");
    EXPECT_EQ(dialog->mTextCtrl->GetText(), wxString::FromUTF8(kMapXml));
    EXPECT_EQ(dialog->SourceBytes(), kMapXml);
    EXPECT_EQ(dialog->mTextCtrl->GetLexer(), wxSTC_LEX_XML);
    EXPECT_EQ(dialog->mTextCtrl->GetMarginType(0), wxSTC_MARGIN_NUMBER);
    EXPECT_EQ(dialog->mTextCtrl->GetPropertyInt("fold"), 1);
    EXPECT_EQ(dialog->mToolBar->GetToolShortHelp(CXmlSourceDlg::APPLY_TOOL), "Apply");
    EXPECT_EQ(dialog->mToolBar->GetToolShortHelp(CXmlSourceDlg::CANCEL_TOOL), "Cancel");

    // A stray byte that is not UTF-8 shows as its Latin-1 letter.
    mMap.mXml = "<map name=\"caf\xe9\"/>";
    EXPECT_EQ(ShowSource(), dialog);
    EXPECT_EQ(dialog->mTextCtrl->GetText(), wxString::FromUTF8("<map name=\"caf\xc3\xa9\"/>"));
}

TEST_F(CXmlSourceDialogTest, CancelAndTheCloseBoxHideTheDialogWithItsText)
{
    mMap.mXml = kMapXml;
    CXmlSourceDialog* dialog = ShowSource();
    ASSERT_NE(dialog, nullptr);
    dialog->mTextCtrl->SetText("<map/>");
    ClickTool(dialog, CXmlSourceDlg::CANCEL_TOOL);
    EXPECT_FALSE(dialog->IsShown());
    EXPECT_EQ(dialog->SourceBytes(), "<map/>");

    dialog->Show();
    ASSERT_TRUE(mHarness.RunUntilMapped(dialog));
    dialog->Close();
    ASSERT_TRUE(mHarness.RunFrames(2));
    EXPECT_FALSE(dialog->IsShown());
    EXPECT_EQ(mHarness.Frame().mXmlSourceDialog, dialog);
    EXPECT_TRUE(mMap.mTried.empty());
}

TEST_F(CXmlSourceDialogTest, ApplyReplacesTheMapOnlyWithTextThatLoads)
{
    struct Case
    {
        const char* name;
        const char* mapFile; // in the test's folder; empty: never saved
        bool folderExists;
        std::string text;
        bool reloadFails;
        const char* cause; // part of the message; null: applied
    };
    const std::string good = "<map version=\"3\" width=\"4\" height=\"4\">\n</map>\n";
    const Case cases[] = {
        {"saved map, good text", "level.xml", true, good, false, nullptr},
        {"saved map, broken XML", "level.xml", true, "<map version=\"3\"", false, "level.xml"},
        {"saved map, not a map", "level.xml", true, "<root type=\"wall\"/>", false, "level.xml"},
        {"saved map, reload refused", "level.xml", true, good, true, "the map manager refused"},
        {"never saved, good text", "", true, good, false, nullptr},
        {"never saved, broken XML", "", true, "<map", false, "editor_temp_map"},
        {"the map's folder is gone", "gone/level.xml", false, good, false, "couldn't save file: "},
    };
    const std::string original = "<map version=\"3\" width=\"1\" height=\"1\"/>\n";
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        mHarness.Prompts().mPrompts.clear();
        mMap.mTried.clear();
        mMap.mReloaded.clear();
        mMap.mReloadFails = c.reloadFails;
        const std::string target = *c.mapFile ? mTemp / c.mapFile : std::string();
        if (*c.mapFile && c.folderExists)
            mTemp.Write(c.mapFile, original);
        mHarness.Frame().mMapPath = wxString::FromUTF8(target);
        mMap.mXml = original;
        CXmlSourceDialog* dialog = ShowSource();
        ASSERT_NE(dialog, nullptr);
        ASSERT_TRUE(dialog->IsShown());
        dialog->mTextCtrl->SetText(wxString::FromUTF8(c.text));
        RecordEdits();

        testing::internal::CaptureStderr();
        ClickTool(dialog, CXmlSourceDlg::APPLY_TOOL);
        const std::string printed = testing::internal::GetCapturedStderr();

        CActionsList* history = CActionsList::GetSingleton();
        const auto& prompts = mHarness.Prompts().mPrompts;
        if (!c.cause)
        {
            EXPECT_TRUE(prompts.empty());
            EXPECT_FALSE(dialog->IsShown());
            EXPECT_EQ(mMap.mXml, c.text) << "the map was reloaded from the text";
            EXPECT_TRUE(history->mUndoList.empty());
            EXPECT_TRUE(history->mRedoList.empty());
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
            EXPECT_EQ(history->mUndoList.size(), 1u);
            EXPECT_EQ(history->mRedoList.size(), 1u);
            if (!c.reloadFails)
            {
                EXPECT_EQ(mMap.mXml, original);
            }
        }

        // The text is tried from a file of its own, never from the map's.
        ASSERT_EQ(mMap.mTried.size(), c.folderExists ? 1u : 0u);
        for (const std::string& tried : mMap.mTried)
        {
            EXPECT_NE(tried, target);
            EXPECT_FALSE(fs::exists(tried)) << tried << " was left behind";
            if (target.empty())
                EXPECT_EQ(fs::path(tried).parent_path(), fs::temp_directory_path());
            else
                EXPECT_EQ(fs::path(tried).parent_path(), fs::path(target).parent_path());
            EXPECT_EQ(fs::path(tried).filename().string().rfind(
                          target.empty() ? "editor_temp_map." : "level.xml.", 0),
                      0u)
                << tried;
        }
        if (!target.empty() && c.folderExists)
        {
            EXPECT_EQ(FilesIn(fs::path(target).parent_path()), std::vector<std::string>{"level.xml"});
            const bool replaced = !c.cause || c.reloadFails;
            EXPECT_EQ(ReadWholeFile(target), replaced ? c.text : original);
        }
        if (!c.reloadFails && c.cause)
        {
            EXPECT_TRUE(mMap.mReloaded.empty());
        }
        if (!c.cause)
        {
            EXPECT_EQ(mMap.mReloaded, std::vector<std::string>{target.empty() ? mMap.mTried[0] : target});
        }
        if (!c.folderExists)
        {
            EXPECT_NE(printed.find("ERROR: couldn't save file: " + (mTemp / "gone/level.xml.")),
                      std::string::npos)
                << printed;
        }
        // The working folder's shared temporary map is never touched.
        EXPECT_FALSE(fs::exists("editor_temp_map"));
        if (dialog->IsShown())
            dialog->Hide();
    }
}
