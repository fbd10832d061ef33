/*
 * Converts between tree items and the slash-joined paths they stand for, and measures how wide a
 * tree must be to show its names. The tree itself is the only record: paths are rebuilt by
 * climbing to the root and found again by matching item texts level by level. InsertTreeFolders
 * uses the same child lookup, so files that share a folder end up under one item.
 */
#include "PaletteTree.h"

#include <wx/arrstr.h>
#include <wx/imaglist.h>
#include <wx/settings.h>
#include <wx/treectrl.h>

#include <algorithm>

wxString GetTreeItemPath(const wxTreeItemId& item, const wxTreeCtrl* tree)
{
    if (!item.IsOk())
        return wxString();
    wxString path = tree->GetItemText(item);
    // Each ancestor goes in front of what is already there: "grass.png" becomes
    // "forest/grass.png", then "themes/forest/grass.png", until the root has no valid parent.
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

wxTreeItemId FindTreeItem(const wxTreeCtrl* tree, const wxString& path)
{
    wxTreeItemId item = tree->GetRootItem();
    if (!item.IsOk())
        return item;
    // The root's text may itself contain "/" (a folder path).
    const wxString rootText = tree->GetItemText(item);
    wxString rest;
    if (!path.StartsWith(rootText, &rest))
        return wxTreeItemId();
    if (rest.empty())
        return item;
    // The root's text must end at a separator: with the root "data", the path "database/a" leaves
    // "base/a" and is refused, while "data/a" goes on with "a".
    if (!rest.StartsWith("/", &rest))
        return wxTreeItemId();
    // The null escape character turns off wxSplit's escaping, so a backslash in a file name stays
    // an ordinary character.
    for (const wxString& part : wxSplit(rest, '/', '\0'))
    {
        item = FindTreeChild(tree, item, part);
        if (!item.IsOk())
            return item;
    }
    return item;
}

wxTreeItemId InsertTreeFolders(wxTreeCtrl* tree, const wxTreeItemId& parent, const std::string& relativePath,
                               int folderIcon, wxString& leafName)
{
    wxTreeItemId current = parent;
    std::string rest = relativePath;
    // For "a/b/file.png" the first pass finds or adds "a" and leaves "b/file.png", the second does
    // "b" below it and leaves "file.png", which has no slash and becomes the leaf name. The leaf's
    // own item is left to the caller.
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
    // Counts direct children only. The walk ends at an item with none or with several, after that
    // item has been opened as the lone child of its parent.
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

namespace
{
// The right edge of the item's name and its descendants' names, laid out as
// the toolkit's tree lays them out: an indent per level (and one for the
// lines at the root), the spacing, the picture, a gap, the text.
int RightmostName(const wxTreeCtrl* tree, const wxTreeItemId& item, int level, int imageWidth)
{
    constexpr int kImageTextGap = 4;
    int textWidth = 0;
    int textHeight = 0;
    tree->GetTextExtent(tree->GetItemText(item), &textWidth, &textHeight);
    // At level 1, with an indent of 15, a spacing of 18, a picture 24 wide and a text of 50, the
    // edge is 2 * 15 + 18 + 24 + 4 + 50 = 126.
    int right = (level + 1) * static_cast<int>(tree->GetIndent()) + static_cast<int>(tree->GetSpacing()) +
                imageWidth + kImageTextGap + textWidth;
    wxTreeItemIdValue cookie;
    // Children are visited whether or not their folder is open, so opening one later needs no new
    // measurement.
    for (wxTreeItemId child = tree->GetFirstChild(item, cookie); child.IsOk();
         child = tree->GetNextChild(item, cookie))
        right = std::max(right, RightmostName(tree, child, level + 1, imageWidth));
    return right;
}
} // namespace

int TreeWidthForWholeNames(const wxTreeCtrl* tree)
{
    const wxTreeItemId root = tree->GetRootItem();
    if (!root.IsOk())
        return 0;
    int imageWidth = 0;
    int imageHeight = 0;
    if (wxImageList* images = tree->GetImageList())
        images->GetSize(0, imageWidth, imageHeight);
    // Room for the selection's frame, the border and a vertical scroll bar.
    constexpr int kFrame = 8;
    return RightmostName(tree, root, 0, imageWidth) + kFrame +
           wxSystemSettings::GetMetric(wxSYS_VSCROLL_X, tree);
}
