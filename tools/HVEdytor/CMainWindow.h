#ifndef CMAINWINDOW_H
#define CMAINWINDOW_H

#include <wx/frame.h>

class wxMenuBar;
class wxMenu;
class wxBoxSizer;
class wxNotebook;
class wxPanel;
class wxTreeCtrl;
class wxStatusBar;
class CSFMLWnd;

// The main frame's layout: menu bar, the engine canvas, the notebook of
// palette trees and the status line. Behaviour lives in CEditorWnd.
class CMainWindow : public wxFrame
{
public:
    CMainWindow(wxWindow* parent, const wxString& title, const wxPoint& position, const wxSize& size);
    ~CMainWindow() override;

    wxMenuBar* mMenuBar = nullptr;
    wxMenu* mFileMenu = nullptr;
    wxMenu* mEditMenu = nullptr;
    wxMenu* mOtherMenu = nullptr;
    wxBoxSizer* mMainSizer = nullptr;
    CSFMLWnd* mCanvas = nullptr;
    wxNotebook* mNotebook = nullptr;
    wxPanel* mTilesPanel = nullptr;
    wxTreeCtrl* tilesTree = nullptr;
    wxPanel* mDoodahsPanel = nullptr;
    wxTreeCtrl* doodahsTree = nullptr;
    wxPanel* mPhysicalsPanel = nullptr;
    wxTreeCtrl* physicalsTree = nullptr;
    wxPanel* mOtherPanel = nullptr;
    wxTreeCtrl* otherTree = nullptr;
    wxStatusBar* mStatusBar = nullptr;

private:
    wxPanel* AddTreePage(const wxString& title, long treeStyle, wxTreeCtrl*& tree, bool select);
};

#endif
