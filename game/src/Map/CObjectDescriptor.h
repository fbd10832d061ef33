#ifndef COBJECTDESCRIPTOR_H
#define COBJECTDESCRIPTOR_H

#include "Logic/PhysicalParams.h"
#include "resourcemanager/ResourceRef.h"

#include <SFML/System/Vector2.hpp>

#include <memory>
#include <ostream>
#include <string>

class CPhysical;
class CPhysicalTemplate;

namespace Map
{
// One object of a map: where a physical of its object type stands, how it
// is turned, its own parameters, and whether it is a boss that wakes when a
// player comes near. The map owns its descriptors; the physical it spawns
// belongs to the physical registry.
class CObjectDescriptor
{
public:
    // The serial comes from a counter that runs for the whole process.
    CObjectDescriptor();
    ~CObjectDescriptor();
    CObjectDescriptor(const CObjectDescriptor&) = delete;
    CObjectDescriptor& operator=(const CObjectDescriptor&) = delete;

    // Creates the physical through the template and places it; null when the
    // template creates nothing.
    CPhysical* Spawn() const;
    // What the object gives a physical its template made, besides its place:
    // its serial and its parameters. A saved game spawns a kept object this
    // way; the boss trigger it does not give, the save carries the bosses.
    void Attach(CPhysical* physical) const;
    // Puts a new physical at its place, turned, with an actor's AI facing the
    // same way.
    static void Place(CPhysical* physical, const sf::Vector2f& position, int rotation);
    // The "obj" element at that depth.
    void WriteXml(std::ostream& out, int depth) const;
    // The element at depth 0, as the editor's undo history keeps it.
    std::string ToXmlString() const;

    std::string mCode;
    std::string mName;
    System::Resource::ResourceRef<CPhysicalTemplate> mTemplate;
    std::unique_ptr<PhysicalParams> mParams;
    float mX = 0.0f;
    float mY = 0.0f;
    int mRotation = 0;
    int mSerial = 0;
    std::string mTriggerPlaylist;
    std::string mTriggerAIScheme;
    float mTriggerRadius = 0.0f;
};
} // namespace Map

#endif
