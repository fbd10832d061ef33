#ifndef CTILERESOURCE_H
#define CTILERESOURCE_H

#include "editor/IEditorResource.h"
#include "resourcemanager/CImage.h"
#include "resourcemanager/ResourceRef.h"

#include <string>

// A tile image of the palette: its preview snaps to the cell under the
// mouse, and it paints cells while the button is held, recording each
// changed cell in the undo history.
class CTileResource : public IEditorResource
{
public:
    // Loads the image.
    explicit CTileResource(const std::string& path);

    void AttachPreview(CDisplayable* cursor) override;
    void UpdatePreview(CDisplayable* cursor, float x, float y, float rotation, float scale,
                       bool foreground) override;
    // Paints the cell under the point; a point outside the grid changes
    // nothing.
    void Place(float x, float y, float rotation, float scale, bool foreground) override;
    bool PaintsWhileDragging() const override { return true; }
    const std::string& GetPath() const override { return mPath; }

private:
    std::string mPath;
    System::Resource::ResourceRef<System::Resource::CImage> mImage;
    // A drag over many cells says once that the image is missing.
    bool mReportedMissingImage = false;
};

#endif
