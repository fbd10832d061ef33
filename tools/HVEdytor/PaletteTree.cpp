#include "PaletteTree.h"

#include <wx/treectrl.h>

wxString GetTreeItemPath(const wxTreeItemId& item, const wxTreeCtrl* tree)
{
    if (!item.IsOk())
        return wxString();
    wxString path = tree->GetItemText(item);
    for (wxTreeItemId parent = tree->GetItemParent(item); parent.IsOk(); parent = tree->GetItemParent(parent))
        path = tree->GetItemText(parent) + "/" + path;
    return path;
}

wxTreeItemId FindTreeChild(const wxTreeCtrl* tree, const wxTreeItemId& parent, const wxString& text)
{
    wxTreeItemIdValue cookie;
    for (wxTreeItemId child = tree->GetFirstChild(parent, cookie); child.IsOk();
         child = tree->GetNextChild(parent, cookie))
    {
        if (tree->GetItemText(child) == text)
            return child;
    }
    return wxTreeItemId();
}

wxTreeItemId InsertTreeFolders(wxTreeCtrl* tree, const wxTreeItemId& parent, const std::string& relativePath,
                               int folderIcon, wxString& leafName)
{
    wxTreeItemId current = parent;
    std::string rest = relativePath;
    for (std::string::size_type slash = rest.find('/'); slash != std::string::npos; slash = rest.find('/'))
    {
        const wxString folder = PathFromBytes(rest.substr(0, slash));
        wxTreeItemId child = FindTreeChild(tree, current, folder);
        if (!child.IsOk())
            child = tree->AppendItem(current, folder, folderIcon);
        current = child;
        rest.erase(0, slash + 1);
    }
    leafName = PathFromBytes(rest);
    return current;
}

void ExpandSingleChildChain(wxTreeCtrl* tree)
{
    wxTreeItemId current = tree->GetRootItem();
    while (current.IsOk() && tree->GetChildrenCount(current, false) == 1)
    {
        wxTreeItemIdValue cookie;
        const wxTreeItemId child = tree->GetFirstChild(current, cookie);
        tree->Expand(child);
        current = child;
    }
}

wxString PathFromBytes(const std::string& path)
{
    return wxString::FromUTF8(path.data(), path.size());
}

std::string PathToBytes(const wxString& path)
{
    return path.utf8_string();
}
