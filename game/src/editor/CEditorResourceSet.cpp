/*
 * Keeps one resource per path and hands out plain pointers to objects the set still owns.
 */
#include "editor/CEditorResourceSet.h"

IEditorResource* CEditorResourceSet::Insert(const std::string& path,
                                            std::unique_ptr<IEditorResource> resource)
{
    std::unique_ptr<IEditorResource>& slot = mResources[path];
    // A slot holding null counts as free; a resource that finds its slot taken is destroyed.
    if (!slot)
        slot = std::move(resource);
    return slot.get();
}

IEditorResource* CEditorResourceSet::Get(const std::string& path) const
{
    const auto found = mResources.find(path);
    return found != mResources.end() ? found->second.get() : nullptr;
}
