#ifndef CEDITORRESOURCESET_H
#define CEDITORRESOURCESET_H

#include "editor/IEditorResource.h"

#include <map>
#include <memory>
#include <string>

// The editor resources of one kind, by path: each item is made once, the
// first time it is selected, and serves every later selection.
class CEditorResourceSet
{
public:
    // Keeps the resource; a path already present keeps its own.
    IEditorResource* Insert(const std::string& path, std::unique_ptr<IEditorResource> resource);
    // Null for a path not present.
    IEditorResource* Get(const std::string& path) const;

private:
    std::map<std::string, std::unique_ptr<IEditorResource>> mResources;
};

#endif
