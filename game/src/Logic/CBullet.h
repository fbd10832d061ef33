#ifndef CBULLET_H
#define CBULLET_H

#include "Logic/CPhysical.h"

// A flying missile of an ability. Its template gives it its size, radius and
// picture; how it flies and hits is still to come.
class CBullet : public CPhysical
{
public:
    explicit CBullet(const std::wstring& name) : CPhysical(name) {}
};

#endif
