/*
 * Finds physicals around an origin by category, range, direction and whether they are dead, and
 * can run an effect on them. FindTargets has FindCandidates query the map's quad tree, then
 * SelectTargets filter the result, sort it by distance and cut it to the count. ChooseAroundBullet
 * takes the nearest of these for a bullet, while Retarget runs an effect on each and may fill up
 * with random points from GroundPoint. The candidate and chosen lists are members that the next
 * search overwrites.
 */
#include "Logic/Abilities/CTargetChooser.h"

#include "Logic/Abilities/CBulletEmitter.h"
#include "Logic/CBullet.h"
#include "Logic/CPhysical.h"
#include "Logic/Effects/CEffectManager.h"
#include "Logic/PhysicalCategory.h"
#include "Map/CMapManager.h"
#include "Map/CPhysicalQuadTree.h"
#include "Utils/MathsFunc.h"
#include "Utils/Memory/CSafePtrable.h"
#include "Utils/Random.h"

#include <algorithm>
#include <cmath>

CTargetChooser::CTargetChooser()
{
    mCount.base = 1.0f;
}

void CTargetChooser::Load(const XmlDocument& document, xml_node* element)
{
    if (!element)
        return;
    // Without a filter the chooser finds nothing: no category is asked for.
    xml_node* filter = document.GetChild("filter", element);
    mFilter = ParsePhysicalFilter(filter ? document.GetString("value", filter) : std::string());
    mRange = CEffectManager::ParseValue(document.GetChild("range", element), document, 0.0f);
    mAngle = CEffectManager::ParseValue(document.GetChild("angle", element), document, 0.0f);
    mCount = CEffectManager::ParseValue(document.GetChild("count", element), document, 1.0f);
    xml_node* aim = document.GetChild("aim-at-ground", element);
    mAimAtGround = aim ? document.GetInt("value", aim, 0) : 0;
    xml_node* dead = document.GetChild("dead-bodies", element);
    mDeadBodies = dead ? document.GetInt("value", dead, 0) : 0;
}

void CTargetChooser::FindCandidates(const sf::Vector2f& point, const RefCntPtr<CExecutionContext>& context)
{
    // Cleared before the early return, so a search that cannot run does not leave the previous
    // one's candidates behind.
    mCandidates.clear();
    const CPhysicalQuadTree* tree = Map::CMapManager::GetSingleton()->GetQuadTree();
    if (!tree || mFilter == 0)
        return;
    tree->FindInRadius(point, mRange.Evaluate(context), mFilter, mCandidates);
}

void CTargetChooser::SelectTargets(CPhysical* origin, const std::vector<CPhysical*>& candidates,
                                   std::vector<CPhysical*>& out, CPhysical* excluded,
                                   const RefCntPtr<CExecutionContext>& context) const
{
    // The output must be a different vector from the candidates, which would be emptied here
    // before they are read.
    out.clear();
    if (!origin)
        return;
    // The limit applies to either side of the facing: 45 covers a cone of 90 degrees, and 0 leaves
    // only what lies straight ahead.
    const float angle = mAngle.Evaluate(context);
    // Measured with a pi cut short, a candidate straight behind lies a hair
    // over 180 degrees off: a half-turn either way takes in every direction.
    const bool anyDirection = angle >= 180.0f;
    const sf::Vector2f facing = AngleToDirection(static_cast<float>(origin->mRotation));
    for (CPhysical* candidate : candidates)
    {
        if (candidate == excluded)
            continue;
        // Takes either the dead or the living, never both: with mDeadBodies set, living candidates
        // are dropped.
        if (candidate->IsDead() != (mDeadBodies != 0))
            continue;
        if (!anyDirection &&
            std::fabs(AngleBetweenVectors(facing, candidate->mPosition - origin->mPosition)) > angle)
            continue;
        out.push_back(candidate);
    }
    const sf::Vector2f from = origin->mPosition;
    // Equal distances keep the order the world found them in.
    std::stable_sort(out.begin(), out.end(),
                     [&from](const CPhysical* a, const CPhysical* b)
                     {
                         const sf::Vector2f da = a->mPosition - from;
                         const sf::Vector2f db = b->mPosition - from;
                         return da.x * da.x + da.y * da.y < db.x * db.x + db.y * db.y;
                     });
    // Cut after sorting, so the nearest remain; a count of 0 keeps none.
    const int count = mCount.EvaluateInt(context);
    // A negative count keeps all.
    if (count >= 0 && out.size() > static_cast<size_t>(count))
        out.resize(static_cast<size_t>(count));
}

void CTargetChooser::FindTargets(CPhysical* origin, std::vector<CPhysical*>& out,
                                 const RefCntPtr<CExecutionContext>& context)
{
    out.clear();
    if (!origin)
        return;
    FindCandidates(origin->mPosition, context);
    // The origin is passed as the excluded one too, since a search around its own position can
    // find it.
    SelectTargets(origin, mCandidates, out, origin, context);
}

CPhysical* CTargetChooser::ChooseAroundBullet(const RefCntPtr<CExecutionContext>& context, CBullet* bullet)
{
    if (!bullet)
        return nullptr;
    // The list comes back sorted by distance, so its front is the nearest target.
    FindTargets(bullet, mChosen, context);
    return mChosen.empty() ? nullptr : mChosen.front();
}

bool CTargetChooser::GroundPoint(CPhysical* origin, const RefCntPtr<CExecutionContext>& context,
                                 sf::Vector2f& point) const
{
    if (!origin)
        return false;
    // One draw sets both the direction and the distance.
    const float q = BiasedRandom(0.5f);
    const float angle = mAngle.Evaluate(context);
    const float range = mRange.Evaluate(context);
    float direction = std::trunc(angle * q + static_cast<float>(origin->mRotation) - angle * 0.5f);
    if (direction > 359.0f)
        direction -= 360.0f;
    else if (direction < 0.0f)
        direction += 360.0f;
    point = origin->mPosition + AngleToDirection(direction) * (range * q);
    return true;
}

void CTargetChooser::Retarget(CPhysical* origin, int cell, const RefCntPtr<CExecutionContext>& context,
                              const RefCntPtr<CEffectSource>& source)
{
    if (!origin)
        return;
    // A local list, because its size is needed again after the effects have run, and those could
    // start another search on this chooser.
    std::vector<CPhysical*> found;
    FindTargets(origin, found, context);

    RefCntPtr<CEffectSource> effectSource = source;
    if (source)
    {
        // The origin becomes the source of the effect, with the caller's source chained behind it.
        // Without a source, none is made.
        effectSource = CEffectSource::Init(eskGenericPhysical, origin);
        effectSource->SetSecondaryChained(source);
    }

    const int count = mCount.EvaluateInt(context);
    // With a cell of -1 the targets are looked up but nothing is executed.
    if (cell == -1)
        return;
    // What the effect does may remove the origin or a target before the
    // next one's turn.
    CSafePtrNode<CPhysical> keptOrigin(origin);
    std::vector<CSafePtrNode<CPhysical>> targets(found.size());
    for (size_t i = 0; i < found.size(); ++i)
        targets[i] = found[i];
    CEffectManager* effects = CEffectManager::GetSingleton();
    for (const CSafePtrNode<CPhysical>& target : targets)
        if (target)
            effects->Execute(target.Get(), cell, effectSource, context, {});

    // With a count of 5 and 2 targets found, 3 ground points follow. Targets that vanished before
    // their turn still count as found, and a negative count never adds points.
    if (mAimAtGround <= 0 || static_cast<int64_t>(found.size()) >= count)
        return;
    // A calc count is unbounded: the ground points are held to what one
    // volley of bullets may hold.
    const int missing = std::min(count - static_cast<int>(found.size()), CBulletEmitter::kMaxCount);
    // Each point gets its own draw. If an effect has removed the origin, GroundPoint fails and the
    // loop ends.
    for (int i = 0; i < missing; ++i)
    {
        sf::Vector2f point;
        if (!GroundPoint(keptOrigin.Get(), context, point))
            break;
        effects->ExecuteAtPoint(point, cell, effectSource, context, {});
    }
}
