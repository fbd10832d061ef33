#ifndef CMAINWINDOW_H
#define CMAINWINDOW_H

#include <wx/frame.h>

#include <vector>

class wxMenuBar;
class wxMenu;
class wxBoxSizer;
class wxNotebook;
class wxBookCtrlEvent;
class wxPanel;
class wxTreeCtrl;
class wxTreeEvent;
class wxStatusBar;
class CSFMLWnd;

// The main frame's layout: menu bar, the engine canvas, the notebook of
// palette trees and the status line, and the table of events it routes. Every
// handler here only lets the toolkit's default handling go on; CEditorWnd
// gives them their behaviour.
class CMainWindow : public wxFrame
{
public:
    CMainWindow(wxWindow* parent, const wxString& title, const wxPoint& position, const wxSize& size);
    ~CMainWindow() override;

    // The border around each palette tree in its page.
    static constexpr int kTreeBorder = 5;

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

protected:
    // Whatever reaches the frame (commands, menus, palette choices) may change
    // the scene: the canvas wakes first.
    bool TryBefore(wxEvent& event) override;
    virtual void OnClose(wxCloseEvent& event) { event.Skip(); }
    virtual void OnSize(wxSizeEvent& event) { event.Skip(); }
    virtual void OnNewMap(wxCommandEvent& event) { event.Skip(); }
    virtual void OnOpenMap(wxCommandEvent& event) { event.Skip(); }
    virtual void OnSaveMap(wxCommandEvent& event) { event.Skip(); }
    virtual void OnSaveMapAs(wxCommandEvent& event) { event.Skip(); }
    virtual void OnExit(wxCommandEvent& event) { event.Skip(); }
    virtual void OnUndo(wxCommandEvent& event) { event.Skip(); }
    virtual void OnRedo(wxCommandEvent& event) { event.Skip(); }
    virtual void OnResizeMap(wxCommandEvent& event) { event.Skip(); }
    virtual void OnRandomBrushProperties(wxCommandEvent& event) { event.Skip(); }
    virtual void OnRun(wxCommandEvent& event) { event.Skip(); }
    virtual void OnShowXmlSource(wxCommandEvent& event) { event.Skip(); }
    virtual void OnHelp(wxCommandEvent& event) { event.Skip(); }
    virtual void OnAbout(wxCommandEvent& event) { event.Skip(); }
    virtual void OnCanvasEnter(wxMouseEvent& event) { event.Skip(); }
    virtual void OnCanvasKeyDown(wxKeyEvent& event) { event.Skip(); }
    virtual void OnCanvasLeave(wxMouseEvent& event) { event.Skip(); }
    virtual void OnCanvasLeftDown(wxMouseEvent& event) { event.Skip(); }
    virtual void OnCanvasLeftUp(wxMouseEvent& event) { event.Skip(); }
    virtual void OnCanvasSize(wxSizeEvent& event) { event.Skip(); }
    virtual void OnPageChanged(wxBookCtrlEvent& event);
    virtual void OnTileSelected(wxTreeEvent& event);
    virtual void OnDoodahSelected(wxTreeEvent& event);
    virtual void OnPhysicalSelected(wxTreeEvent& event);
    virtual void OnOtherSelected(wxTreeEvent& event);

private:
    typedef void (CMainWindow::*MenuHandler)(wxCommandEvent&);

    wxPanel* AddTreePage(const wxString& title, long treeStyle, wxTreeCtrl*& tree, bool select);
    void AddMenuItem(wxMenu* menu, const wxString& label, const wxString& accelerator, MenuHandler handler);
    void BuildMenus();
    // Connects (or, with false, disconnects) every handler above.
    void ConnectEvents(bool connect);

    struct MenuBinding
    {
        int id;
        MenuHandler handler;
    };
    std::vector<MenuBinding> mMenuBindings;
};

#endif
