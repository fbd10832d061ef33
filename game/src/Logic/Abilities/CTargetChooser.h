#ifndef CTARGETCHOOSER_H
#define CTARGETCHOOSER_H

#include "Logic/Effects/CEffectSource.h"
#include "Logic/Effects/CExecutionContext.h"
#include "Logic/Effects/SEffectValue.h"
#include "Utils/Memory/RefCntPtr.h"
#include "Utils/XmlDocument.h"

#include <SFML/System/Vector2.hpp>

#include <cstdint>
#include <vector>

class CBullet;
class CPhysical;

// Chooses the physicals an effect or a bullet turns to: those of the
// filter's categories within the range and within the angle of the origin's
// facing, living (or, with "dead-bodies", dead), nearest first, at most the
// count. A "retarget" effect runs its sub-effect on them (and at ground
// points for the ones missing, with "aim-at-ground"); a homing bullet steers
// for the nearest one around itself.
class CTargetChooser
{
public:
    // Range and angle 0, count 1, no filter.
    CTargetChooser();
    virtual ~CTargetChooser() = default;

    // Reads the "target-chooser" element; absent children keep the defaults.
    void Load(const XmlDocument& document, xml_node* element);

    // The chosen physicals around the origin (the origin itself excluded).
    void FindTargets(CPhysical* origin, std::vector<CPhysical*>& out,
                     const RefCntPtr<CExecutionContext>& context);
    // The physical the bullet should home on, searched around it (the bullet
    // itself excluded), or null.
    virtual CPhysical* ChooseAroundBullet(const RefCntPtr<CExecutionContext>& context, CBullet* bullet);
    // Runs the effect at `cell` (-1: none) on every target chosen around the
    // origin and, with aim at ground, at a ground point for each target
    // short of the count. Under a source naming the origin chained to
    // `source` when that is given.
    void Retarget(CPhysical* origin, int cell, const RefCntPtr<CExecutionContext>& context,
                  const RefCntPtr<CEffectSource>& source);

    // Keeps of the candidates those the origin may choose (not `excluded`,
    // alive or dead as asked, within the angle), nearest first, at most the
    // count.
    void SelectTargets(CPhysical* origin, const std::vector<CPhysical*>& candidates,
                       std::vector<CPhysical*>& out, CPhysical* excluded,
                       const RefCntPtr<CExecutionContext>& context) const;
    // A random point in the sector of the angle in front of the origin, at
    // most the range away; false without an origin.
    bool GroundPoint(CPhysical* origin, const RefCntPtr<CExecutionContext>& context,
                     sf::Vector2f& point) const;

    SEffectValue mRange;
    uint32_t mFilter = 0;
    // Degrees off the facing; when aiming at the ground, the sector's whole
    // width.
    SEffectValue mAngle;
    int32_t mAimAtGround = 0;
    SEffectValue mCount;
    int32_t mDeadBodies = 0;

private:
    // Candidates of the filter's categories within the range of the point.
    void FindCandidates(const sf::Vector2f& point, const RefCntPtr<CExecutionContext>& context);

    // Scratch lists of the last search, kept for their storage: homing
    // bullets ask every step.
    std::vector<CPhysical*> mCandidates;
    std::vector<CPhysical*> mChosen;
};

#endif
