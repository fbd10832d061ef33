#ifndef COBJECTTYPE_H
#define COBJECTTYPE_H

#include "Logic/CPhysicalTemplate.h"
#include "resourcemanager/ResourceRef.h"

#include <string>

namespace Map
{
// One kind of object of a map: the short code its objects use and the
// physical template they are created from. The template belongs to the
// resource manager; the reference keeps it while the map uses it.
struct CObjectType
{
    std::string mCode;
    System::Resource::ResourceRef<CPhysicalTemplate> mTemplate;
};
} // namespace Map

#endif
