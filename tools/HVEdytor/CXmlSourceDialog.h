#ifndef CXMLSOURCEDIALOG_H
#define CXMLSOURCEDIALOG_H

#include "CFocusReturningWindow.h"
#include "CXmlSourceDlg.h"

#include <cstdint>
#include <string>

class CEditorWnd;

namespace Map
{
class CMap;
}

// Shows the XML of the designer's map and applies the edited text back to
// that map and its file. The text belongs to the map it was taken from: the
// frame refreshes or hides the window when another map takes the canvas
// (asking first when typed text would go), and Apply writes nothing else.
class CXmlSourceDialog : public CFocusReturningWindow<CXmlSourceDlg>
{
public:
    explicit CXmlSourceDialog(CEditorWnd* parent);

    // Shows the map's XML, taken now, without making the dialog modal.
    // `owner` names the designer's map it belongs to (the frame's
    // generation of the designer's map).
    void ShowSource(const Map::CMap& map, uint64_t owner);
    // The same text taken afresh without raising the window.
    void TakeSource(const Map::CMap& map, uint64_t owner);
    // The editor's text as the bytes a map file holds.
    std::string SourceBytes() const;
    // Whether the window shows text typed since it was taken and not
    // applied: the designer's work, asked about before it goes.
    bool HoldsUnappliedEdits() const;
    // Whether its text was taken from the designer's map of that generation.
    bool BelongsTo(uint64_t owner) const { return mOwner == owner; }

protected:
    // Tries the text from a file of its own first; the map's file is replaced
    // and the map reloaded only when the text loads. On failure the file, the
    // map and the undo history stay as they were, and the message names the
    // cause. Refused while a game has the canvas, and when the map the text
    // came from is no longer the designer's; when that map has changed since
    // the text was taken, applied only once the designer agrees to drop those
    // changes.
    void OnApply(wxCommandEvent& event) override;
    void OnCancel(wxCommandEvent& event) override;
    // The close box: typed text not applied is asked about first, as the
    // frame's commands ask; kept, the window stays.
    void OnCloseBox(wxCloseEvent& event);

private:
    CEditorWnd* Frame() const;
    void ReportFailure(const std::string& cause);

    // The map's XML when the text was taken, to tell whether it changed.
    std::string mTaken;
    uint64_t mOwner = 0;
};

#endif
