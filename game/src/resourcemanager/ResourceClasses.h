#ifndef RESOURCECLASSES_H
#define RESOURCECLASSES_H

namespace System
{
namespace Resource
{
class CResourceManager;

// Registers every resource kind and physical template class of the engine
// with the manager: the one table to extend when a kind or class arrives.
void RegisterResourceClasses(CResourceManager& manager);
} // namespace Resource
} // namespace System

#endif
