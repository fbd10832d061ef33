/*
 * Builds the editor frame's widgets and routes their events to virtual handlers. The constructor
 * creates the menus, the canvas, the notebook with its tree pages and the status line, and
 * connects the events last, because connecting reads the widget pointers and the menu table filled
 * on the way. The destructor goes through the same list of connections to undo them. Events the
 * frame processes pass TryBefore first, which gives the canvas a chance to wake.
 */
#include "CMainWindow.h"

#include "CSFMLWnd.h"

#include <wx/menu.h>
#include <wx/notebook.h>
#include <wx/panel.h>
#include <wx/sizer.h>
#include <wx/statusbr.h>
#include <wx/treectrl.h>

CMainWindow::CMainWindow(wxWindow* parent, const wxString& title, const wxPoint& position, const wxSize& size)
    : wxFrame(parent, wxID_ANY, title, position, size, wxDEFAULT_FRAME_STYLE | wxTAB_TRAVERSAL, "frame")
{
    // The frame cannot be made smaller than 1000 by 750; the default size as the maximum leaves
    // growth unlimited.
    SetSizeHints(wxSize(1000, 750), wxDefaultSize);

    BuildMenus();

    mMainSizer = new wxBoxSizer(wxHORIZONTAL);
    mCanvas = new CSFMLWnd(this, wxPoint(10, 10), wxSize(800, 700));
    // The creation size is the canvas's first size only, not a minimum the
    // sizer must keep: the width is shared 3 : 1 with the notebook.
    mCanvas->SetMinSize(wxDefaultSize);
    // The shares are proportions: of 1000 pixels of client width the canvas gets 750 and the
    // notebook 250, unless a minimum size needs more.
    mMainSizer->Add(mCanvas, 3, wxEXPAND, 0);

    mNotebook = new wxNotebook(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxNB_LEFT, "notebook");
    // Code reading a tree with wxTR_MULTIPLE must ask for GetSelections; GetSelection is for the
    // single ones.
    const long single = wxTR_DEFAULT_STYLE | wxTR_HAS_BUTTONS | wxTR_LINES_AT_ROOT | wxTR_SINGLE;
    const long multiple = wxTR_DEFAULT_STYLE | wxTR_HAS_BUTTONS | wxTR_LINES_AT_ROOT | wxTR_MULTIPLE;
    // The order of these calls fixes the page indices, from 0 for Tiles to 3 for Other.
    mTilesPanel = AddTreePage("Tiles", single, tilesTree, true);
    mDoodahsPanel = AddTreePage("Doodahs", multiple, doodahsTree, false);
    mPhysicalsPanel = AddTreePage("Physicals", multiple, physicalsTree, false);
    mOtherPanel = AddTreePage("Other", single, otherTree, false);
    mMainSizer->Add(mNotebook, 1, wxEXPAND, 0);

    SetSizer(mMainSizer);

    mStatusBar = CreateStatusBar(1, wxSTB_SIZEGRIP, wxID_ANY, "status_line");
    // The notebook must have its real size before the loop below hands its client size to the
    // pages.
    Layout();
    // The toolkit sizes a notebook page only when it first shows it; until
    // then its tree is a few pixels wide, too small for the scroll bars a
    // filled tree needs.
    for (size_t page = 0; page < mNotebook->GetPageCount(); ++page)
    {
        mNotebook->GetPage(page)->SetSize(mNotebook->GetClientSize());
        mNotebook->GetPage(page)->Layout();
    }

    // Events sent while the widgets were being built, such as a page change from adding a page,
    // found none of these handlers bound.
    ConnectEvents(true);
}

CMainWindow::~CMainWindow()
{
    // The child windows are destroyed by the base destructors, after this body, so the canvas,
    // notebook and tree pointers can still be used to unbind.
    ConnectEvents(false);
}

// Skip leaves the event unhandled, so the search for handlers goes on; without it the event would
// end here. The tree handlers below do the same.
void CMainWindow::OnPageChanged(wxBookCtrlEvent& event)
{
    event.Skip();
}

void CMainWindow::OnTileSelected(wxTreeEvent& event)
{
    event.Skip();
}

void CMainWindow::OnDoodahSelected(wxTreeEvent& event)
{
    event.Skip();
}

void CMainWindow::OnPhysicalSelected(wxTreeEvent& event)
{
    event.Skip();
}

void CMainWindow::OnOtherSelected(wxTreeEvent& event)
{
    event.Skip();
}

// The new tree is handed back through the reference, so that ConnectEvents finds it in its member.
// The notebook owns the panel, and the panel owns the tree and the sizer; callers must not delete
// them.
wxPanel* CMainWindow::AddTreePage(const wxString& title, long treeStyle, wxTreeCtrl*& tree, bool select)
{
    wxPanel* panel =
        new wxPanel(mNotebook, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL, "panel");
    wxBoxSizer* sizer = new wxBoxSizer(wxVERTICAL);
    tree = new wxTreeCtrl(panel, wxID_ANY, wxDefaultPosition, wxDefaultSize, treeStyle, wxDefaultValidator,
                          "treeCtrl");
    // The tree fills its page less the border on each side: a 200 by 300 panel leaves it 190 by
    // 290.
    sizer->Add(tree, 1, wxALL | wxEXPAND, kTreeBorder);
    panel->SetSizer(sizer);
    panel->Layout();
    sizer->Fit(panel);
    mNotebook->AddPage(panel, title, select);
    return panel;
}

// The toolkit takes what follows a tab in the text as the shortcut, so "New" and "Ctrl+N" become
// one string; an empty accelerator leaves the label bare.
void CMainWindow::AddMenuItem(wxMenu* menu, const wxString& label, const wxString& accelerator,
                              MenuHandler handler)
{
    const wxString text = accelerator.empty() ? label : label + "\t" + accelerator;
    wxMenuItem* item = menu->Append(wxID_ANY, text);
    // The toolkit picks the id, so it is read back from the item and kept; ConnectEvents needs it
    // to tell the items apart.
    mMenuBindings.push_back({item->GetId(), handler});
}

void CMainWindow::BuildMenus()
{
    mMenuBar = new wxMenuBar(0);

    mFileMenu = new wxMenu();
    AddMenuItem(mFileMenu, "New", "Ctrl+N", &CMainWindow::OnNewMap);
    AddMenuItem(mFileMenu, "Open", "Ctrl+O", &CMainWindow::OnOpenMap);
    mFileMenu->AppendSeparator();
    AddMenuItem(mFileMenu, "Save", "Ctrl+S", &CMainWindow::OnSaveMap);
    AddMenuItem(mFileMenu, "Save as...", "Ctrl+Shift+S", &CMainWindow::OnSaveMapAs);
    mFileMenu->AppendSeparator();
    AddMenuItem(mFileMenu, "Exit", "", &CMainWindow::OnExit);
    mMenuBar->Append(mFileMenu, "File");

    mEditMenu = new wxMenu();
    AddMenuItem(mEditMenu, "Undo", "Ctrl+Z", &CMainWindow::OnUndo);
    AddMenuItem(mEditMenu, "Redo", "Ctrl+Y", &CMainWindow::OnRedo);
    mEditMenu->AppendSeparator();
    AddMenuItem(mEditMenu, "Resize map", "Ctrl+R", &CMainWindow::OnResizeMap);
    mEditMenu->AppendSeparator();
    AddMenuItem(mEditMenu, "Random Brush Properties", "Ctrl+P", &CMainWindow::OnRandomBrushProperties);
    AddMenuItem(mEditMenu, "Run", "F5", &CMainWindow::OnRun);
    AddMenuItem(mEditMenu, "Show XML Source", "F6", &CMainWindow::OnShowXmlSource);
    mMenuBar->Append(mEditMenu, "Edit");

    mOtherMenu = new wxMenu();
    AddMenuItem(mOtherMenu, "Help", "F1", &CMainWindow::OnHelp);
    AddMenuItem(mOtherMenu, "About", "", &CMainWindow::OnAbout);
    mMenuBar->Append(mOtherMenu, "Other");

    // From here the frame owns the menu bar, which owns the menus appended to it.
    SetMenuBar(mMenuBar);
}

// Unbind finds a connection only by the same type, handler, target and id, so both directions
// share this one list. A handler added here is also disconnected.
void CMainWindow::ConnectEvents(bool connect)
{
    // Handlers are reached through their virtual slots, so the behaviour of
    // the derived frame runs while it exists and the defaults above after it
    // is gone.
    auto link = [connect](wxEvtHandler* source, const auto& type, auto handler, CMainWindow* target,
                          int id = wxID_ANY)
    {
        if (connect)
            source->Bind(type, handler, target, id);
        else
            source->Unbind(type, handler, target, id);
    };
    link(this, wxEVT_CLOSE_WINDOW, &CMainWindow::OnClose, this);
    link(this, wxEVT_SIZE, &CMainWindow::OnSize, this);
    for (const MenuBinding& binding : mMenuBindings)
        link(this, wxEVT_MENU, binding.handler, this, binding.id);
    // Mouse, key and size events do not travel up to the parent window, so these are bound on the
    // canvas itself, with the frame as target.
    link(mCanvas, wxEVT_ENTER_WINDOW, &CMainWindow::OnCanvasEnter, this);
    link(mCanvas, wxEVT_KEY_DOWN, &CMainWindow::OnCanvasKeyDown, this);
    link(mCanvas, wxEVT_LEAVE_WINDOW, &CMainWindow::OnCanvasLeave, this);
    link(mCanvas, wxEVT_LEFT_DOWN, &CMainWindow::OnCanvasLeftDown, this);
    link(mCanvas, wxEVT_LEFT_UP, &CMainWindow::OnCanvasLeftUp, this);
    link(mCanvas, wxEVT_SIZE, &CMainWindow::OnCanvasSize, this);
    link(mNotebook, wxEVT_NOTEBOOK_PAGE_CHANGED, &CMainWindow::OnPageChanged, this);
    link(tilesTree, wxEVT_TREE_SEL_CHANGED, &CMainWindow::OnTileSelected, this);
    link(doodahsTree, wxEVT_TREE_SEL_CHANGED, &CMainWindow::OnDoodahSelected, this);
    link(physicalsTree, wxEVT_TREE_SEL_CHANGED, &CMainWindow::OnPhysicalSelected, this);
    link(otherTree, wxEVT_TREE_SEL_CHANGED, &CMainWindow::OnOtherSelected, this);
}

// The canvas pointer is null until the CSFMLWnd constructor returns, and events can arrive before
// that. Waking does not consume the event: the base class decides the result.
bool CMainWindow::TryBefore(wxEvent& event)
{
    if (mCanvas)
        mCanvas->WakeFor(event);
    return wxFrame::TryBefore(event);
}
