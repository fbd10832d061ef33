#ifndef PALETTETREE_H
#define PALETTETREE_H

#include <wx/string.h>
#include <wx/treebase.h>

#include <string>

class wxTreeCtrl;

// The tree path of an item: its text and the texts of all its ancestors, from
// the root down, joined by "/". For a leaf of a data tree this is the file's
// path from the working directory.
wxString GetTreeItemPath(const wxTreeItemId& item, const wxTreeCtrl* tree);

// The first child of the parent whose text is exactly the text; invalid when
// there is none.
wxTreeItemId FindTreeChild(const wxTreeCtrl* tree, const wxTreeItemId& parent, const wxString& text);

// The item whose tree path is the path; invalid when there is none.
wxTreeItemId FindTreeItem(const wxTreeCtrl* tree, const wxString& path);

// Walks the folders of a relative path ("a/b/file.png") down from the parent,
// appending every folder item that is missing (with the folder icon) after its
// siblings. Returns the item the file belongs under and sets leafName to the
// file's name.
wxTreeItemId InsertTreeFolders(wxTreeCtrl* tree, const wxTreeItemId& parent, const std::string& relativePath,
                               int folderIcon, wxString& leafName);

// Opens a chain of single children below the root, so a tree whose content
// lies below a run of lone folders shows the first level that has a choice.
void ExpandSingleChildChain(wxTreeCtrl* tree);

// The width of the tree's window that shows every item's name whole, with
// every folder open (the vertical scroll bar included).
int TreeWidthForWholeNames(const wxTreeCtrl* tree);

// The toolkit's text for a file-system name (UTF-8) and back.
wxString PathFromBytes(const std::string& path);
std::string PathToBytes(const wxString& path);

#endif
