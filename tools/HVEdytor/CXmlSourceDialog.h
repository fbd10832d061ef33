#ifndef CXMLSOURCEDIALOG_H
#define CXMLSOURCEDIALOG_H

#include "CCanvasFocusGuard.h"
#include "CXmlSourceDlg.h"

#include <optional>
#include <string>

class CEditorWnd;

// Shows the current map's XML and applies the edited text back to the map.
// The map it edits is the frame's current map and its file the frame's
// mMapPath.
class CXmlSourceDialog : public CXmlSourceDlg
{
public:
    explicit CXmlSourceDialog(CEditorWnd* parent);

    // Replaces the editor's whole text with the map's XML (bytes as the map
    // files hold them) and shows the dialog without making it modal.
    void ShowSource(const std::string& xml);
    // The editor's text as the bytes a map file holds.
    std::string SourceBytes() const;
    // Once hidden again (Apply, Cancel, the close box), the canvas may have
    // the keyboard back.
    bool Show(bool show = true) override;

protected:
    // Tries the text from a file of its own first; the map's file is replaced
    // and the map reloaded only when the text loads. On failure the file, the
    // map and the undo history stay as they were, and the message names the
    // cause.
    void OnApply(wxCommandEvent& event) override;
    void OnCancel(wxCommandEvent& event) override;

private:
    CEditorWnd* Frame() const;
    void ReportFailure(const std::string& cause);

    // From the dialog's show to its hide.
    std::optional<CCanvasFocusGuard> mFocusGuard;
};

#endif
