#ifndef ICAMERATARGET_H
#define ICAMERATARGET_H

#include "Utils/Memory/CSafePtrable.h"

#include <SFML/System/Vector2.hpp>

// Something the camera can follow (a physical). The camera holds it through a
// safe pointer, so a followed object that is deleted reads as gone.
class ICameraTarget : public Memory::CSafePtrable<ICameraTarget>
{
public:
    // The position to follow, in tiles.
    virtual sf::Vector2f GetCameraTargetPosition() const = 0;
};

#endif
