/*
 * Counts holders so that a resource is dropped once it is both unloaded and held by nobody.
 */
#include "resourcemanager/IResource.h"

namespace System
{
namespace Resource
{
void IResource::RemoveReference() const
{
    if (--mHolders == 0 && mUnloaded)
        const_cast<IResource*>(this)->Drop();
}

void IResource::Unload()
{
    if (mHolders > 0)
        mUnloaded = true;
    else
        Drop();
}
} // namespace Resource
} // namespace System
