#ifndef CREGIONRESOURCE_H
#define CREGIONRESOURCE_H

#include "editor/IEditorResource.h"

#include <string>

struct SPrimitiveKind;

// The region tool: its preview is the outline of the square a new region
// would cover, drawn every frame instead of the cursor; the frame places
// regions and records their undo actions.
class CRegionResource : public IEditorResource
{
public:
    // The name SelectItem takes for it.
    static constexpr const char* kName = "region";

    CRegionResource();

    void AttachPreview(CDisplayable* cursor) override {}
    void UpdatePreview(CDisplayable* cursor, float x, float y, float rotation, float scale,
                       bool foreground) override;
    // Adds an unnamed region of that size at the point to the current map,
    // spawned and outlined.
    void Place(float x, float y, float rotation, float scale, bool foreground) override;
    const std::string& GetPath() const override { return mName; }

private:
    const SPrimitiveKind* mKind = nullptr;
    const std::string mName = kName;
};

#endif
