#include "CXmlSourceDialog.h"

#include "CEditorWnd.h"
#include "IUserPrompts.h"
#include "Map/CMap.h"
#include "MapLoading.h"
#include "PaletteTree.h"
#include "UniqueFile.h"
#include "Utils/AtomicWriteFile.h"
#include "Utils/Diagnostics.h"
#include "Utils/StringUtils.h"

#include <wx/stc/stc.h>

#include <filesystem>
#include <sstream>
#include <system_error>

namespace fs = std::filesystem;

namespace
{
// Name of the trial file of a map never saved; such a map has no file to
// replace and is loaded from the trial file itself.
const char* const kTempMapName = "editor_temp_map";

// Map files and the causes read from them are UTF-8; a byte that is not shows
// as its Latin-1 letter rather than emptying the text.
wxString TextFromBytes(const std::string& bytes)
{
    const std::u32string text = WStringToCodePoints(StringToWString(bytes));
    return wxString(std::wstring(text.begin(), text.end()));
}
// The map's XML as its file would hold it.
std::string XmlOf(const Map::CMap& map)
{
    std::ostringstream xml;
    map.Serialize(xml);
    return xml.str();
}

// The cause of a failed trial as the user knows the file: the trial file's
// name, which means nothing to the user, is replaced by the map's own.
std::string CauseForMapFile(std::string cause, const std::string& trial, const std::string& mapFile)
{
    for (size_t at = cause.find(trial); at != std::string::npos; at = cause.find(trial, at + mapFile.size()))
        cause.replace(at, trial.size(), mapFile);
    return cause;
}
} // namespace

CXmlSourceDialog::CXmlSourceDialog(CEditorWnd* parent) : CFocusReturningWindow(parent, wxID_ANY, "XML source")
{
    Bind(wxEVT_CLOSE_WINDOW, &CXmlSourceDialog::OnCloseBox, this);
}

CEditorWnd* CXmlSourceDialog::Frame() const
{
    return static_cast<CEditorWnd*>(GetParent());
}

void CXmlSourceDialog::ShowSource(const Map::CMap& map, uint64_t owner)
{
    TakeSource(map, owner);
    Show();
    Raise();
}

void CXmlSourceDialog::TakeSource(const Map::CMap& map, uint64_t owner)
{
    mTaken = XmlOf(map);
    mOwner = owner;
    mTextCtrl->SetText(TextFromBytes(mTaken));
    mTextCtrl->SetSavePoint();
}

bool CXmlSourceDialog::HoldsUnappliedEdits() const
{
    return IsShown() && mTextCtrl->IsModified();
}

std::string CXmlSourceDialog::SourceBytes() const
{
    return mTextCtrl->GetText().utf8_string();
}

void CXmlSourceDialog::OnApply(wxCommandEvent& event)
{
    CEditorWnd* frame = Frame();
    // The map in the canvas is the game's.
    if (frame->RefuseWhileGameHasCanvas())
        return;
    frame->BeginMapCommand();
    IUserPrompts& prompts = IUserPrompts::Get();
    const Map::CMap* map = CurrentMap();
    // Written over another map, the text would take its place and its file.
    if (!map || !BelongsTo(frame->DesignersMapGeneration()))
    {
        prompts.ShowMessage(this,
                            "The map this text was taken from is no longer open in the editor: the text is "
                            "applied to no other.",
                            "Message", wxOK | wxCENTRE);
        return;
    }
    // Edits made on the canvas since the text was taken would go without a
    // word; an edit undone again is no change. The question names the file
    // the text goes to.
    const wxString& file = frame->mMapPath;
    const wxString changed =
        file.empty()
            ? wxString("The map has changed since this text was taken.\n\nApply the text to the new map (not "
                       "saved yet) and drop those changes?")
            : wxString::Format(
                  "The map %s has changed since this text was taken.\n\nApply the text to %s and "
                  "drop those changes?",
                  file, file);
    if (XmlOf(*map) != mTaken &&
        prompts.ShowMessage(this, changed, "Question", IUserPrompts::kWritesOverQuestion) != wxYES)
        return;
    // The text goes straight to the map's file, as a save does.
    if (!frame->MayWriteOverFile(this, file))
        return;
    const std::string target = PathToBytes(frame->mMapPath);
    // The trial file lies beside the map's file, in a folder the map can be
    // written to.
    fs::path folder = fs::path(target).parent_path();
    if (target.empty())
    {
        std::error_code ec;
        folder = fs::temp_directory_path(ec);
    }
    else if (folder.empty())
    {
        folder = ".";
    }
    const std::string name = target.empty() ? kTempMapName : fs::path(target).filename().string();

    std::string trial;
    std::string error;
    if (!WriteUniqueFile(folder, name, SourceBytes(), trial, error))
    {
        Diagnostics::Printf("ERROR: couldn't save file: %s\n", error.c_str());
        ReportFailure("couldn't save file: " + error);
        return;
    }

    // The trial is read once, as the map itself: what was read becomes the
    // current map.
    std::error_code ec;
    ReadMap read;
    if (const Outcome tried = ReadMapFile(trial, target.empty() ? trial : target, read); !tried)
    {
        fs::remove(trial, ec);
        ReportFailure(CauseForMapFile(tried.GetCause(), trial, target.empty() ? kTempMapName : target));
        return;
    }

    if (!target.empty())
    {
        // The text loads: it replaces the map's file in one step.
        fs::remove(trial, ec);
        // The map read from the trial is what the file holds now.
        if (!AtomicWriteFile(target, SourceBytes(), error, &read.version))
        {
            const std::string cause = "couldn't replace " + target + ": " + error;
            Diagnostics::Printf("ERROR: %s\n", cause.c_str());
            ReportFailure(cause);
            return;
        }
    }

    const Outcome switched =
        frame->SwitchToReadMap(std::move(read), target.empty(), CEditorWnd::EDesignersMap::Same);
    if (target.empty())
        fs::remove(trial, ec);
    if (!switched)
    {
        ReportFailure(switched.GetCause());
        return;
    }
    // A map never saved has the text nowhere but in memory.
    if (target.empty())
        frame->MarkChangedSinceFile();
    Hide();
}

void CXmlSourceDialog::OnCancel(wxCommandEvent& event)
{
    Hide();
}

void CXmlSourceDialog::OnCloseBox(wxCloseEvent& event)
{
    if (!Frame()->AskToDropSourceEdits("Close the XML source and drop them?") && event.CanVeto())
    {
        event.Veto();
        return;
    }
    Hide();
}

void CXmlSourceDialog::ReportFailure(const std::string& cause)
{
    IUserPrompts::Get().ShowMessage(this, "Error somewhere in code! :C\n\n" + TextFromBytes(cause), "Message",
                                    wxOK | wxCENTRE);
}
