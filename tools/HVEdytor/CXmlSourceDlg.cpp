#include "CXmlSourceDlg.h"

#include "Thumbnail.h"

#include <wx/bitmap.h>
#include <wx/image.h>
#include <wx/sizer.h>
#include <wx/stc/stc.h>
#include <wx/toolbar.h>

#include <utility>

namespace
{
// The toolkit's "DARK GREY" as its colour names had it when this editor's
// look was chosen. The colour database now gives that name the CSS
// darkgrey, (169, 169, 169), which leaves the line numbers invisible on their
// (170, 170, 170) margin.
const wxColour kDarkGrey(47, 47, 47);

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
    mTextCtrl->StyleSetForeground(wxSTC_STYLE_DEFAULT, kDarkGrey);
    mTextCtrl->StyleSetForeground(wxSTC_STYLE_INDENTGUIDE, kDarkGrey);

    // Line numbers.
    mTextCtrl->SetMarginType(0, wxSTC_MARGIN_NUMBER);
    mTextCtrl->SetMarginWidth(0, 40);
    mTextCtrl->StyleSetForeground(wxSTC_STYLE_LINENUMBER, kDarkGrey);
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
    // A box where a fold begins (plus when folded, minus when open), nothing
    // on the lines inside it: every fold marker is a circle until it is
    // given a symbol.
    const std::pair<int, int> foldSymbols[] = {
        {wxSTC_MARKNUM_FOLDEROPEN, wxSTC_MARK_BOXMINUS}, {wxSTC_MARKNUM_FOLDER, wxSTC_MARK_BOXPLUS},
        {wxSTC_MARKNUM_FOLDERSUB, wxSTC_MARK_EMPTY},     {wxSTC_MARKNUM_FOLDERTAIL, wxSTC_MARK_EMPTY},
        {wxSTC_MARKNUM_FOLDEREND, wxSTC_MARK_BOXPLUS},   {wxSTC_MARKNUM_FOLDEROPENMID, wxSTC_MARK_BOXMINUS},
        {wxSTC_MARKNUM_FOLDERMIDTAIL, wxSTC_MARK_EMPTY},
    };
    for (const auto& [marker, symbol] : foldSymbols)
        mTextCtrl->MarkerDefine(marker, symbol, *wxWHITE, kDarkGrey);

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
