#ifndef CXMLSOURCEDIALOG_H
#define CXMLSOURCEDIALOG_H

#include "CFocusReturningWindow.h"
#include "CXmlSourceDlg.h"

#include <cstdint>
#include <string>

class CEditorWnd;

// Shows the current map's XML and applies the edited text back to the map.
// The map it edits is the frame's current map and its file the frame's
// mMapPath.
class CXmlSourceDialog : public CFocusReturningWindow<CXmlSourceDlg>
{
public:
    explicit CXmlSourceDialog(CEditorWnd* parent);

    // Replaces the editor's whole text with the map's XML (bytes as the map
    // files hold them), taken at the map's revision, and shows the dialog
    // without making it modal.
    void ShowSource(const std::string& xml, uint64_t revision);
    // The editor's text as the bytes a map file holds.
    std::string SourceBytes() const;
    // Whether the text was edited since it was taken from the map.
    bool HasUnappliedEdits() const;

protected:
    // Tries the text from a file of its own first; the map's file is replaced
    // and the map reloaded only when the text loads. On failure the file, the
    // map and the undo history stay as they were, and the message names the
    // cause. Refused while a game has the canvas; when the map has changed
    // since the text was taken, applied only once the designer agrees to
    // drop those changes.
    void OnApply(wxCommandEvent& event) override;
    void OnCancel(wxCommandEvent& event) override;

private:
    CEditorWnd* Frame() const;
    void ReportFailure(const std::string& cause);

    // The map's revision when the text was taken from it.
    uint64_t mSourceRevision = 0;
};

#endif
