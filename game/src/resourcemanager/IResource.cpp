#include "resourcemanager/IResource.h"

namespace System
{
namespace Resource
{
void IResource::RemoveReference()
{
    if (--mHolders == 0 && mUnloaded)
        Drop();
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
