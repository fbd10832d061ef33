#ifndef RESOURCEREF_H
#define RESOURCEREF_H

#include "Utils/Memory/RefCntPtr.h"

namespace System
{
namespace Resource
{
// A holder's reference to a resource: while it exists, unloading the
// resource's name only detaches the resource from the manager, and the object
// is dropped when the last reference lets go.
template <typename T>
using ResourceRef = RefCntPtr<T>;
} // namespace Resource
} // namespace System

#endif
