#ifndef CREGIONDESCRIPTOR_H
#define CREGIONDESCRIPTOR_H

#include "Logic/Effects/CEffectHandle.h"
#include "Logic/conditions/CCondition.h"
#include "Utils/XmlDocument.h"

#include <memory>
#include <ostream>
#include <string>

class CDynamicRegion;

namespace Map
{
// A named square area of a map, as the map file holds it: it may lead to
// another map (players appear at a named region there), run an effect when
// a player enters, and work only while its condition holds. The map owns its
// descriptors, and a descriptor owns its condition and effect; the region
// physical it spawns keeps copies of what it needs, so either may go first.
class CRegionDescriptor
{
public:
    // An empty name becomes "region" followed by the serial.
    CRegionDescriptor(const std::string& name, float scale, float x, float y);
    virtual ~CRegionDescriptor();
    CRegionDescriptor(const CRegionDescriptor&) = delete;
    CRegionDescriptor& operator=(const CRegionDescriptor&) = delete;

    // Reads "rot" and the children of a map file's "region" element; the
    // name, position and scale were given to the constructor.
    void LoadFromXml(const XmlDocument& document, xml_node* element);
    // The "region" element at that depth.
    void WriteXml(std::ostream& out, int depth) const;
    // The element at depth 0, as the editor's undo history keeps it.
    std::string ToXmlString() const;
    // Creates the region physical; null when the registry refuses the name.
    CDynamicRegion* Spawn() const;

    std::string mName;
    float mX = 0.0f;
    float mY = 0.0f;
    std::unique_ptr<CCondition> mCondition;
    std::string mNextMap;
    std::string mNextMapRegion;
    // The facing of players placed at the region; the square is not turned.
    float mRotation = 0.0f;
    // The side of the square, in tiles.
    float mScale = 1.0f;
    std::unique_ptr<CEffectHandle> mEffectOnEnter;
    // The effect's element as it stood in the file, written back as it was
    // even when the effect did not compile.
    std::string mEffectOnEnterSource;
    int mSerial = 0;
};
} // namespace Map

#endif
