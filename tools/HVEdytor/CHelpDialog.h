#ifndef CHELPDIALOG_H
#define CHELPDIALOG_H

#include "CFocusReturningWindow.h"
#include "CHelpWindow.h"

#include <string>

class wxTreeItemId;

// The editor's help: the pages below the help folder in a contents tree; a
// selected page shows in the HTML window, and links between pages select
// their target in the tree. Closing only hides the window, so it comes back
// as it was.
class CHelpDialog : public CFocusReturningWindow<CHelpWindow>
{
public:
    explicit CHelpDialog(wxWindow* parent);

    // The page's file: the help folder, the page name and ".html".
    static std::string PageFile(const std::string& page);

protected:
    void OnTreeSelection(wxTreeEvent& event) override;
    void OnLinkClicked(wxHtmlLinkEvent& event) override;
    virtual void OnClose(wxCloseEvent& event);

private:
    void LoadContents();
    // The page an item stands for: the texts below the root down to the item,
    // "/"-joined; empty for the root.
    std::string PageOfItem(const wxTreeItemId& item) const;
    // Walks the page's parts down the tree; a part that matches no child
    // leaves the walk where it is.
    wxTreeItemId FindPageItem(const std::string& page) const;
};

#endif
