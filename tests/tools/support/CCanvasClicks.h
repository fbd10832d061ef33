#ifndef CCANVASCLICKS_H
#define CCANVASCLICKS_H

#include <SFML/System/Vector2.hpp>

#include <wx/gdicmn.h>
#include <wx/string.h>

#include <string>
#include <vector>

class CEditorHarness;
class wxTreeCtrl;

// Palette choices and mouse clicks on the canvas of a harness's frame, at
// map points: what a user does with the palette and the mouse.
class CCanvasClicks
{
public:
    explicit CCanvasClicks(CEditorHarness& harness) : mHarness(harness) {}

    // The canvas pixel nearest to the map point, and the map point the
    // editor makes of that pixel.
    wxPoint PixelOf(float x, float y) const;
    sf::Vector2f TileOf(const wxPoint& pixel) const;

    // Shows the tree's page and makes these items its selection.
    void Select(wxTreeCtrl* tree, int page, const std::vector<wxString>& paths);
    // A tool of the "Other" page.
    void SelectTool(const wxString& tool);
    void MoveTo(const wxPoint& pixel);
    // Moves there, presses and releases the left button, and lets the engine
    // carry the click out; the map point it lands on.
    sf::Vector2f Click(float x, float y);
    // Presses and releases the left button at the pixel that many times,
    // quicker than the engine's steps: the frame sees them all before the
    // engine sees the first.
    void QuickClicks(const wxPoint& pixel, int count);
    // A double click at the pixel as the toolkit reports one: a press and a
    // release, then a double click and a release, before the engine's step.
    void DoubleClick(const wxPoint& pixel);

    // The last motion onto the pixel and a left press there, delivered
    // together, as a real mouse delivers a click made while it moves: the
    // frame sees both before the engine's next step does.
    void MoveAndPress(const wxPoint& pixel);
    // That press and its release, and the engine's steps that carry the
    // click out; the map point it lands on.
    sf::Vector2f ClickWhileMoving(float x, float y);
    // A double click whose first press comes with the motion onto the pixel.
    void DoubleClickWhileMoving(const wxPoint& pixel);

private:
    // The release, the second press (reported as a double click) and its
    // release of a double click at the pixel.
    void FinishDoubleClick(const wxPoint& pixel);

    CEditorHarness& mHarness;
};

#endif
