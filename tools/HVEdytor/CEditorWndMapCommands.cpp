// The frame's commands on whole maps (new, open, save, resize), the game's
// launch, About and the close of the frame.
#include "CEditorWnd.h"

#include "CGame.h"
#include "CMapSizeDlg.h"
#include "CXmlSourceDialog.h"
#include "IUserPrompts.h"
#include "Logic/CLogic.h"
#include "Map/CMap.h"
#include "Map/CMapManager.h"
#include "MapLoading.h"
#include "PaletteTree.h"
#include "Rendering/CCamera.h"
#include "ScopedFlag.h"
#include "UniqueFile.h"
#include "Utils/Diagnostics.h"
#include "Utils/FileStamp.h"
#include "Utils/FileUtils.h"
#include "Utils/StringUtils.h"
#include "console/CConsole.h"
#include "editor/CActionsList.h"
#include "editor/CEditor.h"
#include "resourcemanager/CResourceManager.h"

#include <wx/app.h>
#include <wx/filedlg.h>
#include <wx/filename.h>
#include <wx/process.h>
#include <wx/spinctrl.h>
#include <wx/treectrl.h>
#include <wx/utils.h>
#include <wx/weakref.h>

#include <cstdlib>
#include <filesystem>
#include <system_error>
#include <vector>

namespace fs = std::filesystem;
using System::Resource::CResourceManager;

namespace
{
// New and resized maps pass through temporary files of this name and a
// unique ending.
const char* const kTemporaryMapName = "editor_temp_map";
// The map the launched game reads, in the working directory; the game's
// command line names it so.
const char* const kRunMapPath = "./editor_temp_map";
// Names another game executable than the default ones.
const char* const kGameExecutableVariable = "HV_GAME_EXECUTABLE";
const int kNewMapSize = 32;

const char* const kSaveQuestion = "Do you want to save your map?";
const char* const kConsoleError = "Something went wrong, check console for more info.";
const char* const kResizeWarning =
    "Warning:\n\n- resizing a map will erase your undo-redo list.\n- the top-left corner of the map will "
    "remain unmodified, right/bottom sides are cut off if the new size is less than current.\n- all objects "
    "outside the bounds of a resized map will be irretrievably deleted.";
const char* const kResizeError = "An error occured when trying to resize map. Check console for more info.";

// The executables Run tries, in order.
std::vector<std::string> GameExecutables()
{
    const char* chosen = std::getenv(kGameExecutableVariable);
    if (chosen && *chosen)
        return {chosen};
    return {"./Halvorn.exe", "./Quillmarch.exe"};
}

// One line of Run's report. The message box sends the user to the console:
// the in-game console (F11) shows it, and it goes to the diagnostics with
// every console line.
void ReportRun(const std::string& line)
{
    CConsole::GetSingleton()->Print(StringToWString(line));
}

// A failure's box: the text that sends the user to the console, and beneath
// it the cause, which a program without a console window of its own would
// otherwise show only on the standard error stream.
wxString FailureText(const std::string& cause)
{
    wxString text = kConsoleError;
    if (!cause.empty())
        text += "\n\n" + wxString::FromUTF8(cause);
    return text;
}

// The folder of the file, ending in a separator: a file dialog starts in it
// with no name filled in.
wxString StartFolderOf(const wxString& file)
{
    wxFileName name(file);
    name.MakeAbsolute();
    return name.GetPathWithSep();
}

// A new file of the editor's own in the system's temporary folder, so
// editors running side by side never share one; false with the cause.
bool ReserveTemporaryMapFile(std::string& path, std::string& error)
{
    std::error_code ec;
    const fs::path folder = fs::temp_directory_path(ec);
    if (ec)
    {
        error = "no temporary folder: " + ec.message();
        return false;
    }
    return WriteUniqueFile(folder, kTemporaryMapName, std::string(), path, error);
}
} // namespace

Outcome CEditorWnd::SwitchToMapFile(const std::string& file, bool temporary, EDesignersMap which)
{
    ReadMap read;
    if (Outcome loaded = ReadMapFile(file, file, read); !loaded)
        return loaded;
    return SwitchToReadMap(std::move(read), temporary, which);
}

Outcome CEditorWnd::SwitchToReadMap(ReadMap&& read, bool temporary, EDesignersMap which)
{
    const std::string file = read.map ? read.map->GetFileName() : std::string();
    // A map that comes along (Resize, Apply to no file) was read from a copy
    // and still goes to the file the map it replaces was read from.
    if (const Map::CMap* before = DesignersMap();
        read.map && before && temporary && which == EDesignersMap::Same)
        read.map->SetFileStamp(before->GetFileStamp());
    // The designer was asked what becomes of the work on the map that goes
    // (New, Open), or it comes along (Resize, Apply).
    const CEditor::CHostReplacesMap replacing;
    if (Outcome made = MakeCurrent(std::move(read)); !made)
        return made;
    DropTemporaryMap(file);
    mTemporaryMapName = temporary ? file : std::string();
    // Read from its own file, the map is as that file is now; a new map has
    // none, and a resized one still goes to the file it had.
    if (!temporary || which == EDesignersMap::Another)
        RememberMapFile(temporary ? std::string() : file);
    mDesignersMap.Reset(CurrentMap());
    if (which == EDesignersMap::Another)
        ++mDesignersMapGeneration;
    // Read afresh, the map is as its file has it.
    CActionsList* history = CActionsList::GetSingleton();
    history->Clear();
    history->MarkClean();
    SyncXmlSource();
    return Outcome::Success();
}

void CEditorWnd::DropTemporaryMap(const std::string& keep)
{
    if (!mTemporaryMapName.empty() && mTemporaryMapName != keep)
        CResourceManager::GetSingleton()->UnloadResource(mTemporaryMapName);
    mTemporaryMapName.clear();
}

Map::CMap* CEditorWnd::DesignersMap() const
{
    return mDesignersMap.Get();
}

bool CEditorWnd::BeginMapCommand()
{
    FollowCanvasMap();
    return CancelLift();
}

bool CEditorWnd::CanvasMapReplaced() const
{
    return !GameHasCanvas() && CurrentMap() != DesignersMap();
}

wxString CEditorWnd::DesignersMapFile() const
{
    if (!CanvasMapReplaced())
        return mMapPath;
    const Map::CMap* map = CurrentMap();
    return map ? PathFromBytes(map->GetFileName()) : wxString();
}

void CEditorWnd::FollowCanvasMap()
{
    if (!CanvasMapReplaced())
        return;
    // Saved, it goes back to the file it was read from.
    mMapPath = DesignersMapFile();
    Map::CMap* map = CurrentMap();
    DropTemporaryMap(map ? map->GetFileName() : std::string());
    RememberMapFile(map ? map->GetFileName() : std::string());
    mDesignersMap.Reset(map);
    ++mDesignersMapGeneration;
    // The status line no longer speaks of the map that went.
    SetStatus(map ? "Loaded map: " + mMapPath : wxString("No map is open: File > New or Open makes one"));
    SyncXmlSource();
}

void CEditorWnd::MarkChangedSinceFile()
{
    if (Map::CMap* map = CurrentMap())
        map->SetModified(true);
    CActionsList::GetSingleton()->ForgetCleanMark();
}

// ---------------------------------------------------------------------------
// New, open, save

CMapSizeDlg* CEditorWnd::MapSizeDialog(int width, int height)
{
    if (!mMapSizeDialog)
        mMapSizeDialog = new CMapSizeDlg(this, wxID_ANY, "Map size", wxDefaultPosition, wxSize(175, 131));
    mMapSizeDialog->mWidthSpin->SetValue(width);
    mMapSizeDialog->mHeightSpin->SetValue(height);
    return mMapSizeDialog;
}

bool CEditorWnd::GameHasCanvas() const
{
    const CEditor* editor = CEditor::GetSingletonIfExists();
    return editor && editor->IsActive() && !editor->IsEditing();
}

void CEditorWnd::ReturnToEditor()
{
    CGame::GetSingleton()->mPaused = false;
    CLogic::GetSingleton()->EnterEditor();
}

void CEditorWnd::OnNewMap(wxCommandEvent& event)
{
    // A game's own map is the game's: what is asked about is the designer's.
    const bool inGame = GameHasCanvas();
    if (!inGame)
        BeginMapCommand();
    if (!AskToSaveChangedMap())
        return;
    // Every question before the size is chosen; the typed text goes only
    // with the map it was typed for.
    const bool dropsSource = mXmlSourceDialog && mXmlSourceDialog->HoldsUnappliedEdits();
    if (!MayDropSourceEdits("Make the new map and drop them?"))
        return;
    CMapSizeDlg* dialog = MapSizeDialog(kNewMapSize, kNewMapSize);
    if (IUserPrompts::Get().ShowModal(dialog) != wxID_OK)
        return;
    // The engine went on while the dialog was up: a game may have the
    // canvas now.
    if (GameHasCanvas())
        ReturnToEditor();

    std::string file;
    std::string error;
    bool created = ReserveTemporaryMapFile(file, error);
    if (created)
    {
        created = Map::CMapManager::BuildEmptyMapXml(dialog->mWidthSpin->GetValue(),
                                                     dialog->mHeightSpin->GetValue(), file);
        if (created)
        {
            const Outcome switched = SwitchToMapFile(file, true, EDesignersMap::Another);
            created = switched.Succeeded();
            error = switched.GetCause();
        }
        std::error_code ec;
        fs::remove(file, ec);
    }
    if (!created)
    {
        if (!error.empty())
            Diagnostics::Printf("ERROR: CEditorWnd::OnNewMap - %s\n", error.c_str());
        IUserPrompts::Get().ShowMessage(this, FailureText(error), "Error", wxOK | wxCENTRE);
        return;
    }
    if (dropsSource)
        mXmlSourceDialog->Hide();
    ShowMapFromItsCorner();
    SetStatus("New map created!");
    mMapPath.clear();
}

void CEditorWnd::OnOpenMap(wxCommandEvent& event)
{
    const bool inGame = GameHasCanvas();
    if (!inGame)
        BeginMapCommand();
    if (!AskToSaveChangedMap())
        return;
    // A map saved under another extension is offered too.
    wxString path = StartFolder();
    if (!IUserPrompts::Get().ChooseFile(this, "Select map file", "XML files (*.xml)|*.xml|All files (*)|*",
                                        wxFD_OPEN, path))
        return;
    if (!AskToDropSourceEdits("Open " + path + " and drop them?"))
        return;
    if (GameHasCanvas())
        ReturnToEditor();
    if (const Outcome opened = SwitchToMapFile(PathToBytes(path), false, EDesignersMap::Another); !opened)
    {
        Diagnostics::Printf("ERROR: CEditorWnd::OnOpenMap - %s\n", opened.GetCause().c_str());
        SetStatus("Failed loading map: " + path);
        return;
    }
    ShowMapFromItsCorner();
    mMapPath = path;
    mLastFolder = StartFolderOf(path);
    SetStatus("Loaded map: " + mMapPath);
}

void CEditorWnd::ShowMapFromItsCorner()
{
    // Where the last map's view was (or where a drag left it) means nothing
    // on another map.
    CCamera* camera = CCamera::GetSingleton();
    camera->mMode = CCamera::ModeStay;
    camera->mGlideTime = 0.0f;
    camera->CenterOn(0.0f, 0.0f);
}

void CEditorWnd::OnSaveMap(wxCommandEvent& event)
{
    // The map in the canvas is the game's, not the designer's.
    if (RefuseWhileGameHasCanvas())
        return;
    BeginMapCommand();
    SaveMap();
}

void CEditorWnd::OnSaveMapAs(wxCommandEvent& event)
{
    if (RefuseWhileGameHasCanvas())
        return;
    BeginMapCommand();
    SaveMapAs();
}

bool CEditorWnd::AskToSaveMap()
{
    switch (IUserPrompts::Get().ShowMessage(this, kSaveQuestion, "Question", wxYES_NO | wxCANCEL | wxCENTRE))
    {
    case wxYES:
        return SaveMap();
    case wxNO:
        return true;
    default:
        return false;
    }
}

bool CEditorWnd::AskToSaveChangedMap()
{
    const Map::CMap* map = DesignersMap();
    return !map || !map->IsModified() || AskToSaveMap();
}

bool CEditorWnd::MayDropSourceEdits(const wxString& consequence)
{
    if (!mXmlSourceDialog || !mXmlSourceDialog->HoldsUnappliedEdits())
        return true;
    if (IUserPrompts::Get().ShowMessage(this,
                                        "The XML source has edits that are not applied.\n\n" + consequence,
                                        "Question", IUserPrompts::kWritesOverQuestion) != wxYES)
    {
        mXmlSourceDialog->Raise();
        return false;
    }
    return true;
}

bool CEditorWnd::AskToDropSourceEdits(const wxString& consequence)
{
    const bool holds = mXmlSourceDialog && mXmlSourceDialog->HoldsUnappliedEdits();
    if (!MayDropSourceEdits(consequence))
        return false;
    if (holds)
        mXmlSourceDialog->Hide();
    return true;
}

void CEditorWnd::SyncXmlSource()
{
    CXmlSourceDialog* source = mXmlSourceDialog;
    if (!source || !source->IsShown() || source->HoldsUnappliedEdits())
        return;
    const Map::CMap* map = DesignersMap();
    if (GameHasCanvas() || !map)
        source->Hide();
    else if (!source->BelongsTo(mDesignersMapGeneration))
        source->TakeSource(*map, mDesignersMapGeneration);
}

wxString CEditorWnd::StartFolder() const
{
    return mMapPath.empty() ? mLastFolder : StartFolderOf(mMapPath);
}

bool CEditorWnd::SaveMap()
{
    if (mMapPath.empty())
        return SaveMapAs();
    return WriteMapTo(mMapPath);
}

bool CEditorWnd::SaveMapAs()
{
    if (!DesignersMap())
    {
        SetStatus("Error saving map!");
        return false;
    }
    IUserPrompts& prompts = IUserPrompts::Get();
    // The map's own folder, so a copy lands beside it, but no name: the
    // toolkit would select only the name's stem, and a full name typed over
    // it would keep the old extension after the new one.
    wxString path = StartFolder();
    if (!prompts.ChooseFile(this, "Select map file", "*.xml", wxFD_SAVE, path))
        return false;
    // A name typed without an extension is a map file all the same, which
    // Open's filter finds; a name with one is the file written, as typed.
    if (wxFileName chosen(path); !chosen.HasExt())
    {
        chosen.SetExt("xml");
        path = chosen.GetFullPath();
    }
    std::error_code ec;
    if (fs::exists(PathToBytes(path), ec) &&
        prompts.ShowMessage(this, "The file " + path + " already exists.\nDo you want to replace it?",
                            "Question", IUserPrompts::kWritesOverQuestion) != wxYES)
        return false;
    return WriteMapTo(path);
}

bool CEditorWnd::WriteMapTo(const wxString& path)
{
    // Every caller began its command (BeginMapCommand): an object in hand
    // stands where it stood, in the file as on the canvas.
    Map::CMap* map = DesignersMap();
    const std::string file = PathToBytes(path);
    if (map && !MayWriteOverFile(this, path))
        return false;
    std::string cause = "there is no map to save";
    FileStamp written;
    if (!map || !map->SaveToFile(file, &cause, &written))
    {
        SetStatus("Error saving map!");
        IUserPrompts::Get().ShowMessage(this, "Error saving map!\n\n" + wxString::FromUTF8(cause), "Error",
                                        wxOK | wxCENTRE);
        return false;
    }
    map->SetFileStamp(written);
    RememberMapFile(file);
    map->SetModified(false);
    CActionsList::GetSingleton()->MarkClean();
    mMapPath = path;
    mLastFolder = StartFolderOf(path);
    SetStatus("Map saved: " + mMapPath);
    return true;
}

bool CEditorWnd::MayWriteOverFile(wxWindow* parent, const wxString& path)
{
    // Another program's change to the file would go without a word.
    return !ChangedOnDisk(PathToBytes(path)) ||
           IUserPrompts::Get().ShowMessage(
               parent,
               "The file " + path + " changed on disk since it was opened.\nDo you want to replace it?",
               "Question", IUserPrompts::kWritesOverQuestion) == wxYES;
}

void CEditorWnd::RememberMapFile(const std::string& file)
{
    mRememberedFile = file;
}

bool CEditorWnd::ChangedOnDisk(const std::string& file) const
{
    const Map::CMap* map = DesignersMap();
    if (!map || mRememberedFile.empty() || (file != mRememberedFile && !IsSameFile(file, mRememberedFile)))
        return false;
    return ChangedSince(file, map->GetFileStamp());
}

// ---------------------------------------------------------------------------
// Resize

void CEditorWnd::OnResizeMap(wxCommandEvent& event)
{
    // Resized, the game's map would be what every later game plays.
    if (RefuseWhileGameHasCanvas())
        return;
    // What lies outside the new size goes: an object in hand is judged
    // where it stood.
    BeginMapCommand();
    const Map::CMap* map = CurrentMap();
    if (!map)
    {
        SetStatus("Open a map first!");
        return;
    }
    IUserPrompts& prompts = IUserPrompts::Get();
    prompts.ShowMessage(this, kResizeWarning, "Warning", wxICON_EXCLAMATION | wxOK);
    CMapSizeDlg* dialog = MapSizeDialog(map->GetWidth(), map->GetHeight());
    if (prompts.ShowModal(dialog) != wxID_OK)
        return;
    const int width = dialog->mWidthSpin->GetValue();
    const int height = dialog->mHeightSpin->GetValue();
    if (!ResizeCurrentMap(width, height, SelectedFillTile()))
    {
        prompts.ShowMessage(this, kResizeError, "Error", wxOK | wxCENTRE);
        return;
    }
    SetStatus(wxString::Format("Map resized to %d x %d, not saved", width, height));
}

std::string CEditorWnd::SelectedFillTile() const
{
    const wxTreeItemId item = tilesTree->GetSelection();
    if (!item.IsOk() || tilesTree->ItemHasChildren(item))
        return std::string();
    return PathToBytes(GetTreeItemPath(item, tilesTree));
}

bool CEditorWnd::ResizeCurrentMap(int width, int height, const std::string& fillTile)
{
    // Held while its name goes below, the map resized in place is dropped
    // once the map read back has taken its place.
    const System::Resource::ResourceRef<Map::CMap> map(CurrentMap());
    const std::string resized = map->GetFileName();
    // A fill tile that cannot be shown is refused before the map changes:
    // the resized map could not be read back with it.
    const bool grows = width > map->GetWidth() || height > map->GetHeight();
    if (grows && !fillTile.empty() && CResourceManager::GetSingleton()->LoadImage(fillTile, false) == 0)
    {
        Diagnostics::Printf("ERROR: CEditorWnd::OnResizeMap - cannot load the fill tile %s\n",
                            fillTile.c_str());
        return false;
    }
    if (!map->Resize(width, height, fillTile))
        return false;

    // The world shows the resized map once it is read back from a file.
    std::string file;
    std::string error;
    bool reloaded = ReserveTemporaryMapFile(file, error);
    if (reloaded)
    {
        reloaded = map->SaveToFile(file);
        if (reloaded)
        {
            const Outcome switched = SwitchToMapFile(file, true, EDesignersMap::Same);
            reloaded = switched.Succeeded();
            error = switched.GetCause();
        }
        std::error_code ec;
        fs::remove(file, ec);
    }
    if (!reloaded)
    {
        if (!error.empty())
            Diagnostics::Printf("ERROR: CEditorWnd::OnResizeMap - %s\n", error.c_str());
        return false;
    }
    // The resource manager read the map of that name from its file; changed
    // in place, it would be what the next load of the file gives (a game's
    // next start, a map reopened).
    if (resized != CurrentMap()->GetFileName())
        CResourceManager::GetSingleton()->UnloadResource(resized);
    // Its own file still holds the map as it was.
    MarkChangedSinceFile();
    return true;
}

// ---------------------------------------------------------------------------
// Run

void CEditorWnd::OnRun(wxCommandEvent& event)
{
    if (RefuseWhileGameHasCanvas())
        return;
    // The game plays the map whole, with an object in hand where it stood.
    BeginMapCommand();
    Map::CMap* map = CurrentMap();
    if (!map)
        return;
    IUserPrompts& prompts = IUserPrompts::Get();
    // A running game may be reading the file.
    if (IsGameRunning())
    {
        prompts.ShowMessage(this, "Close an existing game window first!", "Message", wxOK | wxCENTRE);
        return;
    }
    // What went wrong, line by line, for the console and the box alike.
    std::string cause;
    auto fail = [&cause](const std::string& line)
    {
        ReportRun(">> " + line);
        cause += cause.empty() ? line : "\n" + line;
    };
    if (!map->SaveToFile(kRunMapPath))
    {
        std::string line = "cannot write the game's map ";
        line += kRunMapPath;
        fail(line);
        SetStatus("Error saving map!");
        prompts.ShowMessage(this, FailureText(cause), "Error", wxOK | wxCENTRE);
        return;
    }
    mRunMapWritten = true;

    mGamePid = 0;
    for (const std::string& executable : GameExecutables())
    {
        ReportRun(">> " + executable + " --quick-load-map " + kRunMapPath);
        std::error_code ec;
        if (!fs::exists(executable, ec))
        {
            fail("file not found: " + executable);
            continue;
        }
        if (LaunchGame(executable))
            break;
        fail("executing file \"" + executable + "\" failed!");
    }
    ReportRun(">> wxExecute(): created process' id = " + std::to_string(mGamePid));
    if (mGamePid < 1)
    {
        // How to run a game kept somewhere else.
        const char* chosen = std::getenv(kGameExecutableVariable);
        std::string line = kGameExecutableVariable;
        line += chosen && *chosen ? " = " : " is not set; it names the game's executable to run instead";
        if (chosen && *chosen)
            line += chosen;
        fail(line);
        prompts.ShowMessage(this, FailureText(cause), "Error", wxOK | wxCENTRE);
    }
}

bool CEditorWnd::LaunchGame(const std::string& executable)
{
    // An argument vector: no shell reads the paths.
    const char* const argv[] = {executable.c_str(), "--quick-load-map", kRunMapPath, nullptr};
    wxProcess* process = new wxProcess(this);
    const long pid = wxExecute(argv, wxEXEC_ASYNC, process);
    if (pid <= 0)
    {
        delete process;
        return false;
    }
    mGameProcess = process;
    mGamePid = static_cast<int>(pid);
    return true;
}

void CEditorWnd::OnGameEnded(wxProcessEvent& event)
{
    if (!mGameProcess || event.GetPid() != mGameProcess->GetPid())
    {
        event.Skip();
        return;
    }
    // The process object is still sending this event: it goes later, and
    // no longer knows the frame, which may be gone by then.
    mGameProcess->Detach();
    wxTheApp->ScheduleForDestruction(mGameProcess);
    mGameProcess = nullptr;
}

void CEditorWnd::KillGame()
{
    if (!mGameProcess)
        return;
    const wxKillError result = wxProcess::Kill(mGameProcess->GetPid(), wxSIGKILL);
    Diagnostics::Printf("Kill(): %d\n", static_cast<int>(result));
    // Its end arrives after the frame is gone; the process object then
    // deletes itself.
    mGameProcess->Detach();
    mGameProcess = nullptr;
}

// ---------------------------------------------------------------------------
// About, exit and close

void CEditorWnd::OnAbout(wxCommandEvent& event)
{
    IUserPrompts::Get().ShowMessage(this, "Not yet implemented..", ":C", wxOK | wxCENTRE);
}

void CEditorWnd::OnExit(wxCommandEvent& event)
{
    Close(false);
}

void CEditorWnd::CloseAsAsked()
{
    mCloseWaiting = false;
    Close(mCloseForced);
}

void CEditorWnd::OnClose(wxCloseEvent& event)
{
    mCloseForced = mCloseForced || !event.CanVeto();
    // Asked again while closing asks its questions (a second termination
    // request), the close is the one under way.
    if (mClosing)
    {
        if (event.CanVeto())
            event.Veto();
        return;
    }
    // Asked under a prompt (a session's end, the game's "quit"), the frame
    // would go under the command that waits on that prompt, which would then
    // go on in a frame destroyed. The prompt ends as cancelled, the command
    // with it, and the close is asked once that command has returned.
    if (mCloseWaiting || IUserPrompts::IsShowing())
    {
        if (event.CanVeto())
            event.Veto();
        if (!mCloseWaiting)
        {
            mCloseWaiting = true;
            IUserPrompts::CancelAllThen(
                [frame = wxWeakRef<CEditorWnd>(this)]
                {
                    if (frame)
                        frame->CloseAsAsked();
                });
        }
        return;
    }
    ScopedFlag closingNow(mClosing);
    // The designer's map is asked about whatever has the canvas: whenever
    // there is one while editing, and when it has unsaved changes while a
    // game has the canvas (whose own map is the game's). Then typed text,
    // which a refused close keeps.
    const bool inGame = GameHasCanvas();
    if (!inGame)
        BeginMapCommand();
    const bool mapDone = inGame ? AskToSaveChangedMap() : !DesignersMap() || AskToSaveMap();
    const bool closing = mapDone && AskToDropSourceEdits("Close the editor and drop them?");
    if (!closing && !mCloseForced)
    {
        event.Veto();
        return;
    }
    KillGame();
    if (mRunMapWritten)
    {
        std::error_code ec;
        fs::remove(kRunMapPath, ec);
    }
    Destroy();
}
