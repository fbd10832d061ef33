#include "CEditorWnd.h"

#include "AnimationThumbnail.h"
#include "CCanvasFocusGuard.h"
#include "CGame.h"
#include "CHelpDialog.h"
#include "CPromptEvents.h"
#include "CSFMLWnd.h"
#include "CXmlSourceDialog.h"
#include "FormatFloat.h"
#include "IUserPrompts.h"
#include "Map/CMap.h"
#include "MapLoading.h"
#include "PaletteFiles.h"
#include "PaletteTree.h"
#include "PhysicalPaletteEntry.h"
#include "ScopedFlag.h"
#include "Thumbnail.h"
#include "Utils/Diagnostics.h"
#include "console/CConsole.h"
#include "editor/CEditor.h"

#include <wx/image.h>
#include <wx/imaglist.h>
#include <wx/notebook.h>
#include <wx/process.h>
#include <wx/statusbr.h>
#include <wx/treectrl.h>

#include <algorithm>

namespace
{
const char* const kFolderIconFile = "editor/img/open.png";
const char* const kEraseIconFile = "editor/img/delete.png";
const char* const kGameHasCanvas = "A game has the canvas: File > New or Open returns to the editor";
} // namespace

CEditorWnd::CEditorWnd(const wxString& title, const wxPoint& position, const wxSize& size)
    : CMainWindow(nullptr, title, position, size)
{
    wxImageList* images = new wxImageList(kThumbnailSize, kThumbnailSize, true);
    tilesTree->AssignImageList(images);
    doodahsTree->SetImageList(images);
    physicalsTree->SetImageList(images);
    otherTree->SetImageList(images);

    wxInitAllImageHandlers();

    if (!LoadEditorData("data"))
        Diagnostics::Printf("ERROR: Couldn't load default editor data (%s)!\n", "data");

    mCanvas->UpdateGameView();
    CCanvasFocusGuard::SetCanvas(mCanvas);
    CPromptEvents::SetFrame(this);
    Bind(wxEVT_END_PROCESS, &CEditorWnd::OnGameEnded, this);
    for (wxTreeCtrl* tree : {doodahsTree, physicalsTree})
        tree->Bind(wxEVT_LEFT_DOWN, &CEditorWnd::OnMultiTreeLeftDown, this);
    // The toolkit reports a double click's second press as a double click,
    // which reaches the engine as a press: the frame takes it as one too, or
    // the engine would carry out a press the frame made nothing of.
    mCanvas->Bind(wxEVT_LEFT_DCLICK, &CEditorWnd::OnCanvasLeftDown, this);

    // "quit" and the main menu's exit close the frame as its close button
    // does, after the frame step that asked for it.
    CGame::GetSingleton()->SetQuitHandler([this]() { CallAfter([this]() { Close(); }); });
    CEditor* editor = CEditor::GetSingleton();
    editor->mEditingChanged = [this](bool editing) { ShowWhoHasTheCanvas(editing); };
    editor->mTurned = [this] { ShowRotation(); };
    editor->mScaled = [this] { ShowScale(); };
    editor->mMapFileOf = [this] { return PathToBytes(DesignersMapFile()); };
    editor->mMapFileWritten = [this] { RememberMapFile(PathToBytes(DesignersMapFile())); };
    editor->mHoldsUnappliedSource = [this]
    { return mXmlSourceDialog && mXmlSourceDialog->HoldsUnappliedEdits(); };
    editor->mWorkKept = [this](const std::wstring& refusal) { SetStatus(wxString(refusal)); };
    // Whichever road replaced the map (a console's command, a game's), the
    // frame's commands and the XML source go with the canvas.
    editor->mMapChanged = [this]
    {
        FollowCanvasMap();
        SyncXmlSource();
    };
}

CEditorWnd::~CEditorWnd()
{
    CCanvasFocusGuard::SetCanvas(nullptr);
    CPromptEvents::SetFrame(nullptr);
    for (wxTreeCtrl* tree : {doodahsTree, physicalsTree})
        tree->Unbind(wxEVT_LEFT_DOWN, &CEditorWnd::OnMultiTreeLeftDown, this);
    mCanvas->Unbind(wxEVT_LEFT_DCLICK, &CEditorWnd::OnCanvasLeftDown, this);
    if (CGame* game = CGame::GetSingletonIfExists())
        game->SetQuitHandler(nullptr);
    // A game still running outlives the frame; its process object then
    // deletes itself when the game ends.
    if (mGameProcess)
        mGameProcess->Detach();
    // A pick waiting for the engine's step would reach a frame that is gone.
    if (CEditor* editor = CEditor::GetSingletonIfExists())
    {
        editor->mAfterPendingPresses = nullptr;
        editor->mEditingChanged = nullptr;
        editor->mTurned = nullptr;
        editor->mScaled = nullptr;
        editor->mMapFileOf = nullptr;
        editor->mMapFileWritten = nullptr;
        editor->mHoldsUnappliedSource = nullptr;
        editor->mWorkKept = nullptr;
        editor->mMapChanged = nullptr;
    }
}

// ---------------------------------------------------------------------------
// Palette trees

bool CEditorWnd::LoadEditorData(const std::string& folder)
{
    wxImageList* images = tilesTree->GetImageList();
    if (!images)
    {
        Diagnostics::Line("ERROR: no image list assigned to tilesTree! loading mod aborted.");
        return false;
    }
    ScopedFlag changing(mChangingTrees);

    // Items of the old trees point into the list; they go before it shrinks.
    for (wxTreeCtrl* tree : {tilesTree, doodahsTree, physicalsTree, otherTree})
        tree->DeleteAllItems();
    images->RemoveAll();
    mThumbnails.Clear();

    std::vector<std::string> folders{folder};
    std::vector<std::string> files;
    CollectDataFiles(folders, files);
    Diagnostics::Printf("\n\nFound %d files!", static_cast<int>(files.size()));
    const PaletteFiles palette = SortPaletteFiles(folder, files);

    const int folderIcon = AddThumbnailFile(images, kFolderIconFile);

    LoadTileThumbnails(folder, palette.tiles, folderIcon);
    LoadDoodahThumbnails(folder, palette.doodahs, folderIcon);
    LoadPhysicalThumbnails(folder, palette.physicals, folderIcon);
    FillOtherTree(folderIcon);

    for (wxTreeCtrl* tree : {tilesTree, doodahsTree, physicalsTree, otherTree})
        ExpandSingleChildChain(tree);
    FitPaletteToNames();
    return true;
}

void CEditorWnd::LoadTileThumbnails(const std::string& folder, const std::vector<std::string>& tiles,
                                    int folderIcon)
{
    Diagnostics::Write("\n\nLoading treeview thumbs:\n");
    LoadImageThumbnails(tilesTree, TILES_PAGE, folder, tiles, folderIcon, "Loading tiles.. (%u/%u)\r");
}

void CEditorWnd::LoadDoodahThumbnails(const std::string& folder, const std::vector<std::string>& doodahs,
                                      int folderIcon)
{
    Diagnostics::Line("");
    LoadImageThumbnails(doodahsTree, DOODAHS_PAGE, folder, doodahs, folderIcon,
                        "Loading doodahs.. (%u/%u)\r");
}

void CEditorWnd::LoadImageThumbnails(wxTreeCtrl* tree, int page, const std::string& folder,
                                     const std::vector<std::string>& files, int folderIcon,
                                     const char* progress)
{
    const wxTreeItemId root = tree->AddRoot(PathFromBytes(folder), folderIcon);
    const unsigned count = static_cast<unsigned>(files.size());
    for (unsigned i = 0; i < count; ++i)
    {
        wxString leafName;
        const wxTreeItemId parent = InsertTreeFolders(tree, root, files[i], folderIcon, leafName);
        const int image = mThumbnails.Add(tree->GetImageList(), page, folder + "/" + files[i]);
        tree->AppendItem(parent, leafName, image);
        Diagnostics::Printf(progress, i + 1, count);
    }
    tree->Expand(root);
}

void CEditorWnd::LoadPhysicalThumbnails(const std::string& folder, const std::vector<std::string>& physicals,
                                        int folderIcon)
{
    const wxTreeItemId root = physicalsTree->AddRoot(PathFromBytes(folder), folderIcon);
    Diagnostics::Line("");
    const unsigned count = static_cast<unsigned>(physicals.size());
    for (unsigned i = 0; i < count; ++i)
    {
        const std::string file = folder + "/" + physicals[i];
        wxString leafName;
        // Kinds the palette does not offer (bullets, players, NPCs, broken
        // files) get no item.
        const PhysicalPaletteEntry entry = ReadPhysicalPaletteEntry(file);
        if (!IsPaletteTemplateType(entry.type))
            continue;
        const wxTreeItemId parent =
            InsertTreeFolders(physicalsTree, root, physicals[i], folderIcon, leafName);
        const int image = LoadPhysicalThumbnail(entry, physicals[i]);
        physicalsTree->AppendItem(parent, leafName, image);
        Diagnostics::Printf("Loading physicals.. (%u/%u)\r", i + 1, count);
    }
    physicalsTree->Expand(root);
}

int CEditorWnd::LoadPhysicalThumbnail(const PhysicalPaletteEntry& entry, const std::string& relativePath)
{
    wxImageList* images = physicalsTree->GetImageList();
    if (entry.pictureKind == PhysicalPaletteEntry::AnimationPicture)
    {
        std::string frameImage;
        wxRect frameRect;
        if (!FindAnimationFirstFrame(entry.picture, frameImage, frameRect))
            return -1;
        return mThumbnails.Add(images, PHYSICALS_PAGE, frameImage, frameRect);
    }
    if (entry.pictureKind != PhysicalPaletteEntry::ImagePicture || entry.picture.empty())
        return -1;
    const int image = mThumbnails.Add(images, PHYSICALS_PAGE, entry.picture);
    if (image < 0)
        IUserPrompts::Get().ShowMessage(this,
                                        "Image not found: " + PathFromBytes(entry.picture) +
                                            "\nIn file: " + PathFromBytes(relativePath),
                                        "Message", wxOK | wxCENTRE);
    return image;
}

void CEditorWnd::FillOtherTree(int folderIcon)
{
    const int eraseIcon = AddThumbnailFile(otherTree->GetImageList(), kEraseIconFile);
    const wxTreeItemId root = otherTree->AddRoot("Other", folderIcon);
    otherTree->AppendItem(root, "Erase doodahs", eraseIcon);
    otherTree->AppendItem(root, "Erase physicals", eraseIcon);
    otherTree->AppendItem(root, "Erase region", eraseIcon);
    otherTree->AppendItem(root, "Place region", folderIcon);
    otherTree->AppendItem(root, "Modify object", folderIcon);
    otherTree->ExpandAll();
}

// ---------------------------------------------------------------------------
// Palette selections

void CEditorWnd::OnTileSelected(wxTreeEvent& event)
{
    if (!mChangingTrees)
        SelectTile(event.GetItem());
}

void CEditorWnd::OnDoodahSelected(wxTreeEvent& event)
{
    if (!mChangingTrees)
        SelectFromMultiTree(doodahsTree, CLICK_PLACE_DOODAHS, "Selected doodah: ");
}

void CEditorWnd::OnPhysicalSelected(wxTreeEvent& event)
{
    if (!mChangingTrees)
        SelectFromMultiTree(physicalsTree, CLICK_PLACE_PHYSICALS, "Selected physical: ");
}

void CEditorWnd::OnOtherSelected(wxTreeEvent& event)
{
    if (!mChangingTrees)
        SelectTool(event.GetItem());
}

void CEditorWnd::SelectTile(const wxTreeItemId& item)
{
    if (!item.IsOk() || tilesTree->ItemHasChildren(item))
        return;
    const wxString path = GetTreeItemPath(item, tilesTree);
    mClickKind = CLICK_TILES;
    mSelectedPath = path;
    CEditor* editor = CEditor::GetSingleton();
    // Another tool: an object lifted and not put down goes back.
    editor->CancelLift();
    editor->SetMode(PLACEMENT_MODE, false);
    editor->SelectItem(PathToBytes(path));
    SetStatus("Selected tile: " + path);
}

void CEditorWnd::SelectFromMultiTree(wxTreeCtrl* tree, int clickKind, const wxString& statusPrefix)
{
    wxArrayTreeItemIds selections;
    const size_t count = tree->GetSelections(selections);
    if (count == 1)
    {
        const wxTreeItemId item = selections[0];
        if (tree->ItemHasChildren(item))
            return;
        CEditor::GetSingleton()->CancelLift();
        mSelectedPath = GetTreeItemPath(item, tree);
        CEditor::GetSingleton()->SelectItem(PathToBytes(mSelectedPath));
        SetStatus(statusPrefix + mSelectedPath);
    }
    else
    {
        ApplyRandomBrush();
    }
    mClickKind = clickKind;
    CEditor::GetSingleton()->SetMode(PLACEMENT_MODE, false);
}

void CEditorWnd::SelectTool(const wxTreeItemId& item)
{
    if (!item.IsOk() || otherTree->ItemHasChildren(item))
        return;
    CEditor* editor = CEditor::GetSingleton();
    const wxString tool = otherTree->GetItemText(item);
    editor->CancelLift();
    if (tool == "Erase doodahs")
    {
        mClickKind = CLICK_ERASE_DOODAHS;
        editor->SetMode(DOODAHS_ERASING_MODE, false);
        mSelectedPath.clear();
        SetStatus("Mode: erasing doodahs");
    }
    else if (tool == "Erase physicals")
    {
        mClickKind = CLICK_ERASE_PHYSICALS;
        editor->SetMode(PHYSICALS_ERASING_MODE, false);
        mSelectedPath.clear();
        SetStatus("Mode: erasing physicals");
    }
    else if (tool == "Erase region")
    {
        mClickKind = CLICK_ERASE_REGIONS;
        editor->SetMode(REGIONS_ERASING_MODE, false);
        editor->SetResource(nullptr);
        mSelectedPath.clear();
        SetStatus("Mode: erasing regions");
    }
    else if (tool == "Place region")
    {
        mClickKind = CLICK_PLACE_REGIONS;
        editor->SetMode(PLACEMENT_MODE, false);
        editor->SelectItem("region");
        mSelectedPath.clear();
        SetStatus("Mode: placing regions");
    }
    else if (tool == "Modify object")
    {
        mClickKind = CLICK_MODIFY;
        editor->SetMode(MODIFYING_MODE, false);
        SetStatus("Mode: modifying objects");
    }
}

void CEditorWnd::OnPageChanged(wxBookCtrlEvent& event)
{
    event.Skip();
    // Pictures changed on disk since they were read show as they are now,
    // as the canvas shows them after the next load.
    if (wxTreeCtrl* tree = PageTree(event.GetSelection());
        tree && mThumbnails.Refresh(tree->GetImageList(), event.GetSelection()) > 0)
        tree->Refresh();
    switch (event.GetSelection())
    {
    case TILES_PAGE:
        ReselectTreeItems(tilesTree);
        SelectTile(tilesTree->GetSelection());
        break;
    case OTHER_PAGE:
        ReselectTreeItems(otherTree);
        SelectTool(otherTree->GetSelection());
        break;
    case DOODAHS_PAGE:
        ReselectTreeItems(doodahsTree);
        ReturnToMultiTreeTool(doodahsTree);
        break;
    case PHYSICALS_PAGE:
        ReselectTreeItems(physicalsTree);
        ReturnToMultiTreeTool(physicalsTree);
        break;
    default:
        break;
    }
}

wxTreeCtrl* CEditorWnd::PageTree(int page) const
{
    switch (page)
    {
    case TILES_PAGE:
        return tilesTree;
    case DOODAHS_PAGE:
        return doodahsTree;
    case PHYSICALS_PAGE:
        return physicalsTree;
    case OTHER_PAGE:
        return otherTree;
    default:
        return nullptr;
    }
}

void CEditorWnd::ReturnToMultiTreeTool(wxTreeCtrl* tree)
{
    // Without a highlighted item the page has no tool to return to.
    wxArrayTreeItemIds selections;
    if (tree->GetSelections(selections) == 0)
        return;
    if (tree == doodahsTree)
        SelectFromMultiTree(doodahsTree, CLICK_PLACE_DOODAHS, "Selected doodah: ");
    else if (tree == physicalsTree)
        SelectFromMultiTree(physicalsTree, CLICK_PLACE_PHYSICALS, "Selected physical: ");
}

void CEditorWnd::OnMultiTreeLeftDown(wxMouseEvent& event)
{
    event.Skip();
    wxTreeCtrl* tree = static_cast<wxTreeCtrl*>(event.GetEventObject());
    if (event.ControlDown() || event.ShiftDown())
        return;
    int where = 0;
    const wxTreeItemId item = tree->HitTest(event.GetPosition(), where);
    wxArrayTreeItemIds selections;
    // A click on the item that is already the tree's only selection changes
    // no selection, so the toolkit reports none; it is still the designer's
    // choice of that item (after a lift in modify mode, say, made another
    // item the tool).
    if (item.IsOk() && (where & wxTREE_HITTEST_ONITEM) && tree->GetSelections(selections) == 1 &&
        selections[0] == item)
        ReturnToMultiTreeTool(tree);
}

void CEditorWnd::ReselectTreeItems(wxTreeCtrl* tree)
{
    ScopedFlag changing(mChangingTrees);
    wxArrayTreeItemIds selections;
    tree->GetSelections(selections);
    for (size_t i = 0; i < selections.size(); ++i)
        tree->SelectItem(selections[i]);
}

void CEditorWnd::FitPaletteToNames()
{
    int names = 0;
    for (const wxTreeCtrl* tree : {tilesTree, doodahsTree, physicalsTree, otherTree})
        names = std::max(names, TreeWidthForWholeNames(tree));
    // The notebook around a page that holds the tree with its border; the
    // canvas keeps most of the frame, and names longer still scroll.
    const int wanted = mNotebook->CalcSizeFromPage(wxSize(names + 2 * kTreeBorder, 0)).x;
    const int widest = GetClientSize().x * 2 / 5;
    mNotebook->SetMinSize(wxSize(std::min(wanted, widest), -1));
    Layout();
}

void CEditorWnd::FocusActiveTree()
{
    switch (mNotebook->GetSelection())
    {
    case TILES_PAGE:
        tilesTree->SetFocus();
        break;
    case DOODAHS_PAGE:
        doodahsTree->SetFocus();
        break;
    case PHYSICALS_PAGE:
        physicalsTree->SetFocus();
        break;
    case OTHER_PAGE:
        otherTree->SetFocus();
        break;
    default:
        break;
    }
}

// ---------------------------------------------------------------------------
// Canvas and frame

void CEditorWnd::OnCanvasKeyDown(wxKeyEvent& event)
{
    // The in-world editor handles the same key in its next frame step; the
    // texts name the state that key produces there. With Control or Alt the
    // key is a menu shortcut (Ctrl+Z), which the editor ignores too, as it
    // does a key typed at the open console.
    event.Skip();
    const CConsole* console = CConsole::GetSingletonIfExists();
    if (event.ControlDown() || event.AltDown() || GameHasCanvas() || (console && console->IsShown()))
        return;
    const CEditor* editor = CEditor::GetSingleton();
    switch (event.GetKeyCode())
    {
    case 'I':
        SetStatus(wxString("Invisible-walls: ") + (editor->mShowInvisibleWalls ? "invisible" : "visible"));
        break;
    case 'M':
        ShowModifyMode();
        mCanvas->SetFocus();
        break;
    case 'Z':
        SetStatus(wxString("Z-index: ") + (editor->mForeground ? "BACKGROUND" : "FOREGROUND"));
        break;
    case WXK_LEFT:
    case WXK_RIGHT:
        ShowRotation();
        break;
    case WXK_UP:
    case WXK_DOWN:
        ShowScale();
        break;
    default:
        break;
    }
}

void CEditorWnd::OnCanvasEnter(wxMouseEvent& event)
{
    event.Skip();
    mCanvas->SetFocus();
}

void CEditorWnd::OnCanvasLeave(wxMouseEvent& event)
{
    event.Skip();
    CEditor* editor = CEditor::GetSingleton();
    editor->mLeftHeld = false;
    editor->mRightDrag = false;
    PickAfterClick();
    // A game keeps the keyboard wherever the pointer goes: with the palette
    // tree focused, its keys would be the tree's, and the tree's keyboard
    // navigation took the next Tab (the ability window's key) to give the
    // focus back to the canvas.
    if (!GameHasCanvas())
        FocusActiveTree();
}

void CEditorWnd::OnCanvasSize(wxSizeEvent& event)
{
    // The canvas resizes its render window in its own handling.
    event.Skip();
    mCanvas->UpdateGameView();
}

void CEditorWnd::OnSize(wxSizeEvent& event)
{
    event.Skip();
    Layout();
}

void CEditorWnd::SetStatus(const wxString& text)
{
    mStatusBar->SetStatusText(text, 0);
}

void CEditorWnd::ShowModifyMode()
{
    mClickKind = CLICK_MODIFY;
    // The page and its tool as a choice of the user's would show them,
    // without making that choice again.
    mNotebook->ChangeSelection(OTHER_PAGE);
    {
        ScopedFlag changing(mChangingTrees);
        if (const wxTreeItemId modify = FindTreeChild(otherTree, otherTree->GetRootItem(), "Modify object");
            modify.IsOk() && otherTree->GetSelection() != modify)
            otherTree->SelectItem(modify);
    }
    SetStatus("Mode: modifying objects");
}

void CEditorWnd::ShowItemInHand(int page, const std::string& item)
{
    wxTreeCtrl* tree = page == DOODAHS_PAGE     ? doodahsTree
                       : page == PHYSICALS_PAGE ? physicalsTree
                                                : otherTree;
    // A region goes down with the region tool.
    const wxTreeItemId found = page == OTHER_PAGE
                                   ? FindTreeChild(otherTree, otherTree->GetRootItem(), "Place region")
                                   : FindTreeItem(tree, PathFromBytes(item));
    // As a choice of the user's would show it, without making that choice:
    // it would put the object back.
    ScopedFlag changing(mChangingTrees);
    tree->UnselectAll();
    if (found.IsOk())
    {
        tree->SelectItem(found);
        tree->EnsureVisible(found);
    }
}

void CEditorWnd::ShowRotation()
{
    SetStatus("Rotation: " + wxString(FormatFloat(CEditor::GetSingleton()->mRotation)));
}

void CEditorWnd::ShowScale()
{
    SetStatus("Scale: " + wxString(FormatFloat(CEditor::GetSingleton()->mScale)));
}

// ---------------------------------------------------------------------------
// Dialogs

bool CEditorWnd::RefuseWhileGameHasCanvas()
{
    if (!GameHasCanvas())
        return false;
    SetStatus(kGameHasCanvas);
    return true;
}

void CEditorWnd::ShowWhoHasTheCanvas(bool editing)
{
    // The map the editor last loaded is not what a game plays; back in the
    // editor, the command that returned names what it did.
    if (!editing)
        SetStatus(kGameHasCanvas);
    else if (mStatusBar->GetStatusText(0) == kGameHasCanvas)
        SetStatus(wxString());
    SyncXmlSource();
}

void CEditorWnd::OnShowXmlSource(wxCommandEvent& event)
{
    if (RefuseWhileGameHasCanvas())
        return;
    if (!mXmlSourceDialog)
        mXmlSourceDialog = new CXmlSourceDialog(this);
    // The text shows the map whole, with an object in hand where it stood.
    BeginMapCommand();
    const Map::CMap* map = CurrentMap();
    if (!map)
    {
        SetStatus("Open a map first -.-");
        return;
    }
    // Text typed into the window and not applied is the designer's work too.
    if (!AskToDropSourceEdits("Replace them with the map as it is now?"))
        return;
    mXmlSourceDialog->ShowSource(*map, mDesignersMapGeneration);
}

void CEditorWnd::OnHelp(wxCommandEvent& event)
{
    if (RefuseWhileGameHasCanvas())
        return;
    if (!mHelpDialog)
        mHelpDialog = new CHelpDialog(this);
    mHelpDialog->Show();
}
