#ifndef CDOODAHRESOURCE_H
#define CDOODAHRESOURCE_H

#include "editor/IEditorResource.h"
#include "resourcemanager/CImage.h"
#include "resourcemanager/ResourceRef.h"

#include <string>

// A decorative image of the palette ("doodah"), placed as a map sprite in
// front of the physicals or behind them. The frame records its undo action.
class CDoodahResource : public IEditorResource
{
public:
    // Loads the image.
    explicit CDoodahResource(const std::string& path);

    void AttachPreview(CDisplayable* cursor) override;
    // The preview lies one layer in front of the sprites of its layer.
    void UpdatePreview(CDisplayable* cursor, float x, float y, float rotation, float scale,
                       bool foreground) override;
    void Place(float x, float y, float rotation, float scale, bool foreground) override;
    const std::string& GetPath() const override { return mPath; }

    static constexpr int kForegroundPreviewLayer = 34;
    static constexpr int kBackgroundPreviewLayer = 51;

private:
    std::string mPath;
    System::Resource::ResourceRef<System::Resource::CImage> mImage;
};

#endif
