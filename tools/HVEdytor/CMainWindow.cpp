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
    SetSizeHints(wxSize(1000, 750), wxDefaultSize);

    mMenuBar = new wxMenuBar(0);
    mFileMenu = new wxMenu();
    mEditMenu = new wxMenu();
    mOtherMenu = new wxMenu();
    mMenuBar->Append(mFileMenu, "File");
    mMenuBar->Append(mEditMenu, "Edit");
    mMenuBar->Append(mOtherMenu, "Other");
    SetMenuBar(mMenuBar);

    mMainSizer = new wxBoxSizer(wxHORIZONTAL);
    mCanvas = new CSFMLWnd(this, wxPoint(10, 10), wxSize(800, 700));
    mMainSizer->Add(mCanvas, 3, wxEXPAND, 0);

    mNotebook = new wxNotebook(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxNB_LEFT, "notebook");
    const long single = wxTR_DEFAULT_STYLE | wxTR_HAS_BUTTONS | wxTR_LINES_AT_ROOT | wxTR_SINGLE;
    const long multiple = wxTR_DEFAULT_STYLE | wxTR_HAS_BUTTONS | wxTR_LINES_AT_ROOT | wxTR_MULTIPLE;
    mTilesPanel = AddTreePage("Tiles", single, tilesTree, true);
    mDoodahsPanel = AddTreePage("Doodahs", multiple, doodahsTree, false);
    mPhysicalsPanel = AddTreePage("Physicals", multiple, physicalsTree, false);
    mOtherPanel = AddTreePage("Other", single, otherTree, false);
    mMainSizer->Add(mNotebook, 1, wxEXPAND, 0);

    SetSizer(mMainSizer);
    Layout();

    mStatusBar = CreateStatusBar(1, wxSTB_SIZEGRIP, wxID_ANY, "status_line");
}

CMainWindow::~CMainWindow() = default;

wxPanel* CMainWindow::AddTreePage(const wxString& title, long treeStyle, wxTreeCtrl*& tree, bool select)
{
    wxPanel* panel = new wxPanel(mNotebook, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL, "panel");
    wxBoxSizer* sizer = new wxBoxSizer(wxVERTICAL);
    tree = new wxTreeCtrl(panel, wxID_ANY, wxDefaultPosition, wxDefaultSize, treeStyle, wxDefaultValidator,
                          "treeCtrl");
    sizer->Add(tree, 1, wxALL | wxEXPAND, 5);
    panel->SetSizer(sizer);
    panel->Layout();
    sizer->Fit(panel);
    mNotebook->AddPage(panel, title, select);
    return panel;
}
