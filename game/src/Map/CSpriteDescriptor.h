#ifndef CSPRITEDESCRIPTOR_H
#define CSPRITEDESCRIPTOR_H

#include <ostream>
#include <string>

class CPhysicalQuadTree;
struct SceneNode;

namespace Map
{
// One decorative sprite of a map ("doodah"): an image, or an animation, at a
// point, scaled and turned, in front of the physicals or behind them. The
// map owns its descriptors; the drawable made from one belongs to its scene
// node in the quadtree.
class CSpriteDescriptor
{
public:
    static constexpr int kForegroundLayer = 35;
    static constexpr int kBackgroundLayer = 52;

    // The serial comes from a counter that runs for the whole process.
    CSpriteDescriptor();
    CSpriteDescriptor(const CSpriteDescriptor&) = delete;
    CSpriteDescriptor& operator=(const CSpriteDescriptor&) = delete;

    // Creates the displayable and files its scene node in the quadtree; null
    // (and no drawable) when the image cannot be had.
    SceneNode* CreateDrawable(CPhysicalQuadTree& quadTree) const;
    // The "sprite" element at that depth.
    void WriteXml(std::ostream& out, int depth) const;
    // The element at depth 0, as the editor's undo history keeps it.
    std::string ToXmlString() const;

    std::string mFile;
    std::string mAnimationName;
    float mX = 0.0f;
    float mY = 0.0f;
    float mScale = 1.0f;
    float mRotation = 0.0f;
    int mLayer = kForegroundLayer;
    int mSerial = 0;
};
} // namespace Map

#endif
