/*
 * Builds a frame split into a contents tree on the left and an HTML page on the right, and routes
 * tree selections and link clicks to two virtual handlers. The handlers here only pass the events
 * on; CHelpDialog overrides them to load pages and follow links.
 */
#include "CHelpWindow.h"

#include <wx/html/htmlwin.h>
#include <wx/panel.h>
#include <wx/sizer.h>
#include <wx/splitter.h>
#include <wx/treectrl.h>

namespace
{
const int kSashPosition = 150;

// A pane of the splitter: a panel whose sizer holds only the control.
wxPanel* AddPane(wxSplitterWindow* splitter)
{
    return new wxPanel(splitter, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL, "panel");
}

// The control must already be a child of the pane, which takes ownership of the sizer.
void FillPane(wxPanel* pane, wxWindow* control)
{
    wxBoxSizer* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(control, 1, wxEXPAND, 0);
    pane->SetSizer(sizer);
    pane->Layout();
    sizer->Fit(pane);
}
} // namespace

CHelpWindow::CHelpWindow(wxWindow* parent, wxWindowID id, const wxString& title, const wxPoint& position,
                         const wxSize& size, long style)
    : wxFrame(parent, id, title, position, size, style, "frame")
{
    SetSizeHints(wxDefaultSize, wxDefaultSize);
    wxBoxSizer* sizer = new wxBoxSizer(wxHORIZONTAL);

    mSplitter = new wxSplitterWindow(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxSP_3D, "splitter");
    mSplitter->Bind(wxEVT_IDLE, &CHelpWindow::OnSplitterIdle, this);

    wxPanel* contentsPane = AddPane(mSplitter);
    mContentsTree = new wxTreeCtrl(contentsPane, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                                   wxTR_DEFAULT_STYLE | wxTR_HAS_BUTTONS | wxTR_LINES_AT_ROOT | wxTR_SINGLE,
                                   wxDefaultValidator, "treeCtrl");
    FillPane(contentsPane, mContentsTree);

    wxPanel* pagePane = AddPane(mSplitter);
    mHtmlWindow = new wxHtmlWindow(pagePane, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxHW_SCROLLBAR_AUTO,
                                   "htmlWindow");
    FillPane(pagePane, mHtmlWindow);

    mSplitter->SplitVertically(contentsPane, pagePane, kSashPosition);
    sizer->Add(mSplitter, 1, wxEXPAND, 5);
    SetSizer(sizer);
    Layout();

    // Reached through their virtual slots, so the derived window's behaviour
    // runs.
    mContentsTree->Bind(wxEVT_TREE_SEL_CHANGED, &CHelpWindow::OnTreeSelection, this);
    mHtmlWindow->Bind(wxEVT_HTML_LINK_CLICKED, &CHelpWindow::OnLinkClicked, this);
}

// The base class destroys the child controls after this body has run, so events they send while
// going away must no longer reach handlers of this object.
CHelpWindow::~CHelpWindow()
{
    mContentsTree->Unbind(wxEVT_TREE_SEL_CHANGED, &CHelpWindow::OnTreeSelection, this);
    mHtmlWindow->Unbind(wxEVT_HTML_LINK_CLICKED, &CHelpWindow::OnLinkClicked, this);
}

void CHelpWindow::OnTreeSelection(wxTreeEvent& event)
{
    event.Skip();
}

// Skipping leaves the click unhandled, so the HTML window loads the link itself; an override that
// does not skip prevents that.
void CHelpWindow::OnLinkClicked(wxHtmlLinkEvent& event)
{
    event.Skip();
}

// Sets the sash again at the first idle, once pending layout is done, then unbinds itself so that
// the user's later drags of the sash stay.
void CHelpWindow::OnSplitterIdle(wxIdleEvent& event)
{
    event.Skip();
    mSplitter->SetSashPosition(kSashPosition);
    mSplitter->Unbind(wxEVT_IDLE, &CHelpWindow::OnSplitterIdle, this);
}
