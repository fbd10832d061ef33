#include "resourcemanager/IResource.h"

#include <utility>

namespace System
{
namespace Resource
{
namespace
{
IResource::ChangeListener& Listener()
{
    static IResource::ChangeListener listener;
    return listener;
}
} // namespace

void IResource::SetChangeListener(ChangeListener listener)
{
    Listener() = std::move(listener);
}

void IResource::TellChanged()
{
    if (const ChangeListener& listener = Listener())
        listener(*this);
}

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
