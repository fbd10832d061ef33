#ifndef IEDITORRESOURCE_H
#define IEDITORRESOURCE_H

#include <string>

class CDisplayable;

namespace Map
{
class CMap;
}

// One placeable item of the palette: it dresses the editor's cursor as its
// preview, keeps that preview under the mouse, and places itself into the
// current map. Positions are in tiles, rotations in degrees.
class IEditorResource
{
public:
    virtual ~IEditorResource() = default;

    // Dresses the cursor when the item becomes current.
    virtual void AttachPreview(CDisplayable* cursor) = 0;
    // Called every frame step while the item is current in placement mode.
    virtual void UpdatePreview(CDisplayable* cursor, float x, float y, float rotation, float scale,
                               bool foreground) = 0;
    // Does nothing without a current map.
    virtual void Place(float x, float y, float rotation, float scale, bool foreground) = 0;
    // Whether moving the mouse with the button held places it again.
    virtual bool PaintsWhileDragging() const { return false; }
    // The name the editor selects the item by.
    virtual const std::string& GetPath() const = 0;

protected:
    // The map being edited, or null.
    static Map::CMap* CurrentMap();
    // Takes the cursor to layer z unless it is there already.
    static void MoveCursorToLayer(CDisplayable* cursor, int z);
    // Tells the user why the item at that path is not placed.
    static void ReportNotPlaced(const std::string& path, const wchar_t* cause);
};

#endif
