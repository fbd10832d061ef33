#include "CHelpDialog.h"

#include "HelpPages.h"
#include "IUserPrompts.h"
#include "PaletteTree.h"
#include "Utils/Diagnostics.h"

#include <wx/filename.h>
#include <wx/filesys.h>
#include <wx/html/htmlwin.h>
#include <wx/treectrl.h>

#include <filesystem>
#include <system_error>
#include <vector>

namespace
{
// The page the help opens on.
const char* const kStartPage = "intro";
} // namespace

CHelpDialog::CHelpDialog(wxWindow* parent)
    : CFocusReturningWindow(parent, wxID_ANY, "Help", wxDefaultPosition, wxSize(640, 480))
{
    Bind(wxEVT_CLOSE_WINDOW, &CHelpDialog::OnClose, this);
    LoadContents();
}

std::string CHelpDialog::PageFile(const std::string& page)
{
    return std::string(kHelpFolder) + page + ".html";
}

void CHelpDialog::LoadContents()
{
    std::error_code ec;
    if (!std::filesystem::is_directory(kHelpFolder, ec))
    {
        IUserPrompts::Get().ShowMessage(this, "Cannot find help contents!", "Message", wxOK | wxCENTRE);
        return;
    }
    const std::vector<std::string> pages = ListHelpPages(kHelpFolder);
    const wxTreeItemId root = mContentsTree->AddRoot("Help contents");
    const unsigned count = static_cast<unsigned>(pages.size());
    for (unsigned i = 0; i < count; ++i)
    {
        wxString leafName;
        const wxTreeItemId parent = InsertTreeFolders(mContentsTree, root, pages[i], -1, leafName);
        mContentsTree->AppendItem(parent, leafName);
        Diagnostics::Printf("Loading help.. (%u/%u)\r", i + 1, count);
    }
    mContentsTree->Expand(root);

    // The window opens on the start page, or on the contents' first page,
    // rather than a blank pane; the selection loads it.
    wxTreeItemId first = FindTreeChild(mContentsTree, root, kStartPage);
    if (!first.IsOk())
    {
        first = root;
        wxTreeItemIdValue cookie;
        while (mContentsTree->ItemHasChildren(first))
            first = mContentsTree->GetFirstChild(first, cookie);
    }
    if (first != root)
        mContentsTree->SelectItem(first);
}

std::string CHelpDialog::PageOfItem(const wxTreeItemId& item) const
{
    const wxTreeItemId root = mContentsTree->GetRootItem();
    wxString page;
    for (wxTreeItemId current = item; current.IsOk() && current != root;
         current = mContentsTree->GetItemParent(current))
        page = page.empty() ? mContentsTree->GetItemText(current)
                            : mContentsTree->GetItemText(current) + "/" + page;
    return PathToBytes(page);
}

wxTreeItemId CHelpDialog::FindPageItem(const std::string& page) const
{
    wxTreeItemId current = mContentsTree->GetRootItem();
    if (!current.IsOk())
        return current;
    for (const wxString& part : wxSplit(PathFromBytes(page), '/', '\0'))
    {
        const wxTreeItemId child = FindTreeChild(mContentsTree, current, part);
        if (child.IsOk())
            current = child;
    }
    return current;
}

void CHelpDialog::OnTreeSelection(wxTreeEvent& event)
{
    const wxTreeItemId item = event.GetItem();
    if (!item.IsOk() || item == mContentsTree->GetRootItem())
        return;
    // A folder loads the page of its own name when there is one; a missing
    // page is reported by the HTML window.
    mHtmlWindow->LoadFile(wxFileName(PathFromBytes(PageFile(PageOfItem(item)))));
}

void CHelpDialog::OnLinkClicked(wxHtmlLinkEvent& event)
{
    // The window does not follow the link itself: the target is looked up in
    // the contents, whose selection then shows it.
    const wxString opened = mHtmlWindow->GetOpenedPage();
    const wxString openedFile =
        opened.StartsWith("file:") ? wxFileSystem::URLToFileName(opened).GetFullPath() : opened;
    const std::string page =
        ResolveHelpLink(kHelpFolder, PathToBytes(openedFile), PathToBytes(event.GetLinkInfo().GetHref()));
    const wxTreeItemId item = FindPageItem(page);
    if (item.IsOk())
        mContentsTree->SelectItem(item);
}

void CHelpDialog::OnClose(wxCloseEvent& event)
{
    Hide();
}
