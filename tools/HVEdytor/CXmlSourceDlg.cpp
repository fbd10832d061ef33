#include "CXmlSourceDlg.h"

#include "Thumbnail.h"

#include <wx/bitmap.h>
#include <wx/image.h>
#include <wx/sizer.h>
#include <wx/stc/stc.h>
#include <wx/toolbar.h>

namespace
{
// A tool's picture; a blank one when the file does not load, so the tool is
// still there to click.
wxBitmap ToolBitmap(const std::string& file)
{
    wxImage image;
    if (LoadImageFile(file, image))
        return wxBitmap(image);
    return wxBitmap(16, 16);
}
} // namespace

CXmlSourceDlg::CXmlSourceDlg(wxWindow* parent, wxWindowID id, const wxString& title, const wxPoint& position,
                             const wxSize& size, long style)
    : wxDialog(parent, id, title, position, size, style, "dialog")
{
    SetSizeHints(wxSize(800, 600), wxDefaultSize);
    wxBoxSizer* sizer = new wxBoxSizer(wxVERTICAL);

    mToolBar = new wxToolBar(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTB_HORIZONTAL, "toolbar");
    mToolBar->AddTool(APPLY_TOOL, "tool", ToolBitmap("editor/img/save.png"), wxNullBitmap, wxITEM_NORMAL,
                      "Apply");
    mToolBar->AddTool(CANCEL_TOOL, "tool", ToolBitmap("editor/img/delete.png"), wxNullBitmap, wxITEM_NORMAL,
                      "Cancel");
    mToolBar->Realize();
    sizer->Add(mToolBar, 0, wxEXPAND, 5);

    mTextCtrl = new wxStyledTextCtrl(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, 0, "stcwindow");
    SetUpTextCtrl();
    sizer->Add(mTextCtrl, 1, wxEXPAND | wxALL, 5);

    SetSizer(sizer);
    Layout();
    Centre(wxBOTH);

    // Reached through their virtual slots, so the derived dialog's behaviour
    // runs.
    Bind(wxEVT_TOOL, &CXmlSourceDlg::OnApply, this, APPLY_TOOL);
    Bind(wxEVT_TOOL, &CXmlSourceDlg::OnCancel, this, CANCEL_TOOL);
}

CXmlSourceDlg::~CXmlSourceDlg()
{
    Unbind(wxEVT_TOOL, &CXmlSourceDlg::OnApply, this, APPLY_TOOL);
    Unbind(wxEVT_TOOL, &CXmlSourceDlg::OnCancel, this, CANCEL_TOOL);
}

void CXmlSourceDlg::SetUpTextCtrl()
{
    mTextCtrl->SetLayoutCache(wxSTC_CACHE_PAGE);
    mTextCtrl->SetLexer(wxSTC_LEX_XML);
    mTextCtrl->SetKeyWords(1,
                           "map version width height tiletype tiles objtype cond type param effect-on-open "
                           "text region next-map next-map-region sprite");

    mTextCtrl->StyleSetForeground(wxSTC_H_TAG, wxColour("BLUE"));
    mTextCtrl->StyleSetForeground(wxSTC_H_ATTRIBUTE, wxColour("PURPLE"));
    mTextCtrl->StyleSetForeground(wxSTC_H_DOUBLESTRING, wxColour("ORANGE"));
    mTextCtrl->StyleSetForeground(wxSTC_STYLE_DEFAULT, wxColour("DARK GREY"));
    mTextCtrl->StyleSetForeground(wxSTC_STYLE_INDENTGUIDE, wxColour("DARK GREY"));

    // Line numbers.
    mTextCtrl->SetMarginType(0, wxSTC_MARGIN_NUMBER);
    mTextCtrl->SetMarginWidth(0, 40);
    mTextCtrl->StyleSetForeground(wxSTC_STYLE_LINENUMBER, wxColour("DARK GREY"));
    mTextCtrl->StyleSetBackground(wxSTC_STYLE_LINENUMBER, wxColour(170, 170, 170));

    mTextCtrl->SetMarginType(1, wxSTC_MARGIN_SYMBOL);
    mTextCtrl->SetMarginWidth(1, 0);
    mTextCtrl->SetMarginSensitive(1, false);

    // Folding markers.
    mTextCtrl->SetMarginType(2, wxSTC_MARGIN_SYMBOL);
    mTextCtrl->SetMarginMask(2, wxSTC_MASK_FOLDERS);
    mTextCtrl->StyleSetBackground(2, wxColour("LIGHT GREY"));
    mTextCtrl->SetMarginWidth(2, 16);
    mTextCtrl->SetMarginSensitive(2, false);

    mTextCtrl->SetProperty("fold.html", "1");
    mTextCtrl->SetProperty("fold", "1");
    mTextCtrl->SetProperty("fold.compact", "0");
    mTextCtrl->SetFoldFlags(wxSTC_FOLDFLAG_LINEBEFORE_CONTRACTED | wxSTC_FOLDFLAG_LINEAFTER_CONTRACTED);

    mTextCtrl->SetTabWidth(4);
    mTextCtrl->SetUseTabs(false);
    mTextCtrl->SetTabIndents(true);
    mTextCtrl->SetBackSpaceUnIndents(true);
    mTextCtrl->SetIndent(4);
}
