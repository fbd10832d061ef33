#ifndef CPHYSICALRESOURCE_H
#define CPHYSICALRESOURCE_H

#include "Logic/CPhysicalTemplate.h"
#include "editor/IEditorResource.h"
#include "resourcemanager/ResourceRef.h"

#include <string>

// A physical template file of the palette, placed as a map object of that
// template's type. The frame records its undo action.
class CPhysicalResource : public IEditorResource
{
public:
    // Loads the template; a file that does not load leaves none, and the
    // item then previews as a plain white square and is never placed.
    explicit CPhysicalResource(const std::string& path);

    void AttachPreview(CDisplayable* cursor) override;
    void UpdatePreview(CDisplayable* cursor, float x, float y, float rotation, float scale,
                       bool foreground) override;
    void Place(float x, float y, float rotation, float scale, bool foreground) override;
    const std::string& GetPath() const override { return mPath; }

    CPhysicalTemplate* GetTemplate() const { return mTemplate.Get(); }
    // Invisible walls are placed unturned, with a picture of the editor's.
    bool IsInvisibleWall() const { return mTemplate && mTemplate->IsInvisibleWall(); }

private:
    std::string mPath;
    System::Resource::ResourceRef<CPhysicalTemplate> mTemplate;
};

#endif
