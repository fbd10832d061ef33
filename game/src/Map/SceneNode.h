#ifndef SCENENODE_H
#define SCENENODE_H

#include "Utils/Memory/CSafePtrable.h"

#include <array>
#include <cstdint>

class CPhysical;
class CDisplayable;

// The quadtree's entry of one world object: a physical, which owns its scene
// node, or a map sprite's displayable, whose scene node the quadtree owns.
// Holders that may outlive it (the editor's selection) keep safe pointers.
struct SceneNode : public Memory::CSafePtrable<SceneNode>
{
    // The physical it stands for; a safe pointer, so nothing reads a
    // physical that is gone. It and what the quadtree and the collision
    // sweep read of every move come first, together.
    CSafePtrNode<CPhysical> mPhysical;
    // The quadtree node that holds it; -1 when it is filed nowhere.
    int mNodeIndex = -1;
    // The physical's category when the quadtree last filed it: the list it is
    // in and the count it adds to.
    uint32_t mFiledCategory = 0;
    // Set while the quadtree has yet to look again at a physical whose place
    // or size changed; only those are refiled.
    bool mMoved = false;
    // Its entry in the collision sweep's index, valid while the stamp is the
    // index's current one.
    int mSweepEntry = -1;
    uint32_t mSweepStamp = 0;
    // A map sprite's displayable, owned by the scene node; none for a physical.
    CDisplayable* mDisplayable = nullptr;
    // The in-world editor keeps a highlighted object's own colour here.
    std::array<float, 4> mColor{1.0f, 1.0f, 1.0f, 1.0f};
    // The serials of the map descriptors that made it; -1 when none did.
    int mObjectSerial = -1;
    int mSpriteSerial = -1;
    int mRegionSerial = -1;
};

#endif
