#ifndef CHELPWINDOW_H
#define CHELPWINDOW_H

#include <wx/frame.h>

class wxHtmlLinkEvent;
class wxHtmlWindow;
class wxIdleEvent;
class wxSplitterWindow;
class wxTreeCtrl;
class wxTreeEvent;

// The help window's layout: a contents tree beside an HTML window, split
// vertically. Its handlers only let the toolkit's handling go on; CHelpDialog
// gives them their behaviour.
class CHelpWindow : public wxFrame
{
public:
    CHelpWindow(wxWindow* parent, wxWindowID id, const wxString& title, const wxPoint& position,
                const wxSize& size, long style = wxDEFAULT_FRAME_STYLE | wxTAB_TRAVERSAL);
    ~CHelpWindow() override;

    wxSplitterWindow* mSplitter = nullptr;
    wxTreeCtrl* mContentsTree = nullptr;
    wxHtmlWindow* mHtmlWindow = nullptr;

protected:
    virtual void OnTreeSelection(wxTreeEvent& event);
    virtual void OnLinkClicked(wxHtmlLinkEvent& event);

private:
    // The splitter knows its width only once it is shown; the sash is put
    // back in place then, once.
    void OnSplitterIdle(wxIdleEvent& event);
};

#endif
