#ifndef CEDITORWND_H
#define CEDITORWND_H

#include "CMainWindow.h"
#include "CPaletteThumbnails.h"
#include "Utils/Outcome.h"
#include "editor/EditorAction.h"
#include "resourcemanager/ResourceRef.h"

#include <wx/string.h>
#include <wx/treebase.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class CEditor;
class CXmlSourceDialog;
class CHelpDialog;
class CMapSizeDlg;
class CRandomBrushPropertiesDlg;
class wxProcess;
class wxProcessEvent;
struct PhysicalPaletteEntry;
struct ReadMap;
struct SceneNode;

namespace Map
{
class CMap;
class CRegionDescriptor;
} // namespace Map

// The main frame's behaviour: fills the palette trees, turns tree selections,
// menu commands and canvas keys into the in-world editor's state, and keeps
// the status line.
class CEditorWnd : public CMainWindow
{
public:
    // What a left click on the canvas records and does.
    enum ClickKind
    {
        CLICK_NOTHING = 0,
        CLICK_TILES = 1,
        CLICK_ERASE_DOODAHS = 2,
        CLICK_ERASE_PHYSICALS = 3,
        CLICK_ERASE_REGIONS = 4,
        CLICK_PLACE_DOODAHS = 5,
        CLICK_PLACE_PHYSICALS = 6,
        CLICK_PLACE_REGIONS = 7,
        CLICK_MODIFY = 8
    };

    // Notebook pages, in the order the frame adds them.
    enum NotebookPage
    {
        TILES_PAGE = 0,
        DOODAHS_PAGE = 1,
        PHYSICALS_PAGE = 2,
        OTHER_PAGE = 3
    };

    CEditorWnd(const wxString& title, const wxPoint& position, const wxSize& size);
    ~CEditorWnd() override;

    // Fills the four palette trees from the folder (a path from the working
    // directory; its text is the data trees' root). False only when tilesTree
    // has no image list.
    bool LoadEditorData(const std::string& folder);
    // Gives the keyboard focus to the tree of the notebook's current page.
    void FocusActiveTree();
    // With several doodahs or physicals selected in the tree of the page
    // shown, makes one of them current, at random, with a random rotation
    // and, for doodahs, a random scale within the brush's range.
    void ApplyRandomBrush();
    // Carries an undo or redo action out on the current map (through
    // CActionExecutor). The result is the action that takes it back as it
    // was carried out: it holds what an erasure removed (the descriptor's
    // whole element), which the record of a placement cannot know; None when
    // nothing changed (no current map, nothing found to remove).
    EditorAction HandleAction(EditorAction action);

    // Whether a map the frame makes current is the designer's map as it was
    // (resized, its XML source applied) or another one (new, opened).
    enum class EDesignersMap
    {
        Same,
        Another
    };
    // Makes the map file current, read afresh, and empties the undo history,
    // whose records belong to the map before. A temporary file is one of the
    // editor's own, removed by the caller once read: the map read from it is
    // cached under a name nobody asks for again, so it is dropped as soon as
    // another map becomes current. On failure, which names its cause, the
    // current map and the history stay.
    Outcome SwitchToMapFile(const std::string& file, bool temporary, EDesignersMap which);
    // The same for a map already read, which goes by its own file name.
    Outcome SwitchToReadMap(ReadMap&& read, bool temporary, EDesignersMap which);
    // The map the designer edits, saves and is asked about: the canvas's
    // map in the editor, and while a game has the canvas the map the
    // designer left there, whatever the game did with the canvas. Null
    // without one.
    Map::CMap* DesignersMap() const;
    // The generation of the designer's map: a new one begins when another
    // map becomes the designer's (new, opened, loaded at the console), not
    // when the same map is resized or its source applied.
    uint64_t DesignersMapGeneration() const { return mDesignersMapGeneration; }
    // Whether a game started in the canvas ("start-new-game", a loaded save)
    // has it instead of the editor: its keys are the game's (F1, F5 to F8
    // do not also run Help, Run and Show XML Source), its clicks edit
    // nothing. File > New and Open end the game and return to the editor.
    bool GameHasCanvas() const;
    // Ends the game in the canvas: unpaused, the world cleared, the logic
    // back in its "editor" state.
    void ReturnToEditor();
    // Whether the game launched by Run is still running.
    bool IsGameRunning() const { return mGameProcess != nullptr; }
    // A command that reads, writes or reshapes the designer's map is
    // refused while a game has the canvas, whose map is the game's: true,
    // with a status line, then.
    bool RefuseWhileGameHasCanvas();
    // Puts an object lifted and not yet put down back where it stood;
    // modifying goes on, as the status line and the palette show. False when
    // nothing was lifted.
    bool CancelLift();
    // Before a command on the whole map: a map another road made current in
    // the editor ("load-map", "unload-map", a script) is the map the
    // commands work on, with its own file (FollowCanvasMap), and an object in
    // hand goes back where it stood; true when it put one back.
    bool BeginMapCommand();
    // A map another road made current in the editor becomes the designer's,
    // saved to its own file; the status line names it and the XML source
    // follows (SyncXmlSource).
    void FollowCanvasMap();
    // The file the designer's map is saved to, as the next command finds it
    // (a map the console made current goes to its own): nothing changes.
    wxString DesignersMapFile() const;
    // The map no longer is as its file has it, and no undo brings it back.
    void MarkChangedSinceFile();
    // Before a write onto the file: asks whether to write over what another
    // program changed in it since the designer's map was read from it or
    // last written to it, over `parent`. True when nothing changed there or
    // the designer answers Yes.
    bool MayWriteOverFile(wxWindow* parent, const wxString& path);
    // Text typed into the XML source and not applied is the designer's work:
    // asks whether to drop it for what `consequence` names (a question
    // ending in "drop them?"); on Yes the window closes, on No it comes to
    // the front. True when there is nothing to ask.
    bool AskToDropSourceEdits(const wxString& consequence);

    wxString mMapPath;
    CXmlSourceDialog* mXmlSourceDialog = nullptr;
    CHelpDialog* mHelpDialog = nullptr;
    CMapSizeDlg* mMapSizeDialog = nullptr;
    CRandomBrushPropertiesDlg* mRandomBrushDialog = nullptr;
    float mBrushMinScale = 0.7f;
    float mBrushMaxScale = 1.1f;
    int mClickKind = CLICK_NOTHING;
    wxString mSelectedPath;
    int mGamePid = 0;

protected:
    void OnClose(wxCloseEvent& event) override;
    void OnSize(wxSizeEvent& event) override;
    void OnNewMap(wxCommandEvent& event) override;
    void OnOpenMap(wxCommandEvent& event) override;
    void OnSaveMap(wxCommandEvent& event) override;
    void OnSaveMapAs(wxCommandEvent& event) override;
    void OnExit(wxCommandEvent& event) override;
    void OnUndo(wxCommandEvent& event) override;
    void OnRedo(wxCommandEvent& event) override;
    void OnResizeMap(wxCommandEvent& event) override;
    void OnRandomBrushProperties(wxCommandEvent& event) override;
    void OnRun(wxCommandEvent& event) override;
    void OnShowXmlSource(wxCommandEvent& event) override;
    void OnHelp(wxCommandEvent& event) override;
    void OnAbout(wxCommandEvent& event) override;
    void OnCanvasEnter(wxMouseEvent& event) override;
    void OnCanvasKeyDown(wxKeyEvent& event) override;
    void OnCanvasLeave(wxMouseEvent& event) override;
    void OnCanvasLeftDown(wxMouseEvent& event) override;
    void OnCanvasLeftUp(wxMouseEvent& event) override;
    void OnCanvasSize(wxSizeEvent& event) override;
    void OnPageChanged(wxBookCtrlEvent& event) override;
    void OnTileSelected(wxTreeEvent& event) override;
    void OnDoodahSelected(wxTreeEvent& event) override;
    void OnPhysicalSelected(wxTreeEvent& event) override;
    void OnOtherSelected(wxTreeEvent& event) override;
    // The end of the game launched by Run.
    void OnGameEnded(wxProcessEvent& event);

private:
    void SelectTile(const wxTreeItemId& item);
    void SelectFromMultiTree(wxTreeCtrl* tree, int clickKind, const wxString& statusPrefix);
    void SelectTool(const wxTreeItemId& item);
    // Selects the items of the tree again after its page came back. The
    // toolkit may or may not raise selection events for this; they are
    // ignored and the caller runs the selection handling itself.
    void ReselectTreeItems(wxTreeCtrl* tree);
    // Makes the highlighted item of the doodah or physical tree the tool
    // again: one item is selected, several go to the random brush. Nothing
    // changes when none is highlighted.
    void ReturnToMultiTreeTool(wxTreeCtrl* tree);
    void OnMultiTreeLeftDown(wxMouseEvent& event);

    void LoadTileThumbnails(const std::string& folder, const std::vector<std::string>& tiles, int folderIcon);
    void LoadDoodahThumbnails(const std::string& folder, const std::vector<std::string>& doodahs,
                              int folderIcon);
    void LoadPhysicalThumbnails(const std::string& folder, const std::vector<std::string>& physicals,
                                int folderIcon);
    void FillOtherTree(int folderIcon);
    // Widens the palette beside the canvas so the trees show whole names.
    void FitPaletteToNames();
    void LoadImageThumbnails(wxTreeCtrl* tree, int page, const std::string& folder,
                             const std::vector<std::string>& files, int folderIcon, const char* progress);
    // The thumbnail's index in the image list; -1 for none.
    int LoadPhysicalThumbnail(const PhysicalPaletteEntry& entry, const std::string& relativePath);
    // The tree of a notebook page; null for none.
    wxTreeCtrl* PageTree(int page) const;

    // Asks "Do you want to save your map?" and saves on Yes; false when the
    // user cancelled or the save did not happen, so the caller stops.
    bool AskToSaveMap();
    // The same, asked only when the designer's map has unsaved changes,
    // whatever has the canvas; true when there is nothing to ask.
    bool AskToSaveChangedMap();
    // The same question, the window left open on Yes: what drops the text
    // comes later. True when there is nothing to ask.
    bool MayDropSourceEdits(const wxString& consequence);
    // The XML source shows the designer's map in the canvas: taken afresh
    // when another map is the designer's, hidden while a game or no map has
    // the canvas. Typed text not applied stays as it is (the commands ask
    // before it would go; Apply then writes it to no other map).
    void SyncXmlSource();
    // Whether, in the editor, the canvas's map is another than the
    // designer's, or none: a road other than the frame's own replaced it.
    bool CanvasMapReplaced() const;
    // Forgets the map read from a temporary file unless it is `keep`.
    void DropTemporaryMap(const std::string& keep);
    // The folder the file dialogs start in, ending in a separator.
    wxString StartFolder() const;
    // Save: to mMapPath, or through Save as when the map has no file yet.
    // False when nothing was saved.
    bool SaveMap();
    bool SaveMapAs();
    // Writes the designer's map to the file, first asking whether to write
    // over another program's change to it (MayWriteOverFile).
    bool WriteMapTo(const wxString& path);
    // Remembers the file the designer's map was just read from or written
    // to; what the file held then is the map's stamp. An empty name
    // remembers none.
    void RememberMapFile(const std::string& file);
    // Whether the file is the one remembered and another program changed
    // it since the designer's map was read from it or written to it. A file
    // gone holds nothing to lose.
    bool ChangedOnDisk(const std::string& file) const;
    // A map the designer opens or makes shows from its top-left corner.
    void ShowMapFromItsCorner();
    // The map size dialog, created on first use; both sizes set.
    CMapSizeDlg* MapSizeDialog(int width, int height);
    // The selected tile leaf's path; empty without one.
    std::string SelectedFillTile() const;
    bool ResizeCurrentMap(int width, int height, const std::string& fillTile);
    // Starts the game on the map written for it; false when it did not start.
    bool LaunchGame(const std::string& executable);
    // Kills the game launched by Run, if it still runs.
    void KillGame();
    // The close asked while a prompt was up, once the command under it has
    // returned.
    void CloseAsAsked();

    void SetStatus(const wxString& text);
    // The status line while a game has the canvas says so.
    void ShowWhoHasTheCanvas(bool editing);

    // The parts of a left click on the canvas.
    // The editor's mode whose pick finds what a press of the click kind
    // erases or lifts.
    int PressMode() const;
    // A modifying click on the object under it: the click kind and the page
    // of its item; false when there is nothing to lift.
    bool BeginLift(const SceneNode* node, const Map::CMap& map);
    void FinishLift(CEditor& editor);
    // Erases the region of the node (none when the node is no region); what
    // it removed, for a lift to hold, and the record that puts it back.
    std::unique_ptr<Map::CRegionDescriptor> EraseRegion(Map::CMap& map, CEditor& editor, SceneNode* node,
                                                        std::optional<EditorAction>& record);
    // The press places a doodah or a physical at the stored click position.
    void ExpectPlacement(CEditor& editor, EditorActionKind kind);
    void PlaceRegion(Map::CMap& map, CEditor& editor);
    // The brush's pick after a click: at once, or once the engine has carried
    // out the presses waiting for it. None while an object is in hand or
    // modifying goes on.
    void PickAfterClick();
    // One step back (or forward) through the history, carried out by
    // HandleAction.
    void Replay(bool redo);
    // The status line, the notebook and the "Other" tree show that modifying
    // is the tool, as the M key makes it.
    void ShowModifyMode();
    // The tree of the page shown highlights the item a lift took in hand
    // (a palette path; the region tool for a region), and nothing else.
    void ShowItemInHand(int page, const std::string& item);
    // The status line shows the rotation, or the scale, that a held arrow
    // key gave the item in hand.
    void ShowRotation();
    void ShowScale();

    // Set while the frame itself changes a tree (filling, re-selection), so
    // the selection events this raises are not taken for the user's.
    bool mChangingTrees = false;
    // What the trees' thumbnails were read from, for a page shown after its
    // pictures changed on disk.
    CPaletteThumbnails mThumbnails;
    // The game launched by Run while it runs; its end event clears it.
    wxProcess* mGameProcess = nullptr;
    // Whether Run wrote the game's map file in the working directory, so
    // closing removes only a file of this editor's making.
    bool mRunMapWritten = false;
    // The name the current map was read under when it came from a temporary
    // file; empty otherwise.
    std::string mTemporaryMapName;
    // Kept whatever the resource manager or a game does with its name.
    System::Resource::ResourceRef<Map::CMap> mDesignersMap;
    uint64_t mDesignersMapGeneration = 0;
    // The folder of the map last opened or saved; empty before the first.
    wxString mLastFolder;
    // The file the designer's map was last read from or written to; what
    // it held then is the map's stamp.
    std::string mRememberedFile;
    // Set while closing asks its questions: a close asked meanwhile is this
    // one.
    bool mClosing = false;
    // A close asked under a prompt waits for CloseAsAsked.
    bool mCloseWaiting = false;
    // A close that cannot be refused was asked, as the one under way or
    // waiting or while it was: the close that goes on cannot be refused.
    bool mCloseForced = false;
};

#endif
