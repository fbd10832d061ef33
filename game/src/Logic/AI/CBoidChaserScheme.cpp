/*
 * Steers monsters as a flock in two separate steps. The flock step drops members that are gone,
 * measures centre and spread, and runs the chase on the flock's own block, which yields the shared
 * target. The member step runs the same chase on one monster's block and, if the monster sees
 * flock-mates, replaces the goal with one bent by them. Both need the schemes fetched in Link and
 * leave out a part that is null. The neighbour and obstacle lists are buffers shared by all
 * members and refilled for each, so members must be stepped one after another.
 */
#include "Logic/AI/CBoidChaserScheme.h"

#include "Logic/AI/CAISchemeManager.h"
#include "Logic/AI/CActorAI.h"
#include "Logic/CActor.h"
#include "Logic/PhysicalCategory.h"
#include "Map/CMapManager.h"
#include "Map/CPhysicalQuadTree.h"
#include "Rendering/primitives/CPrimitivesDrawer.h"
#include "Utils/MathsFunc.h"

#include <cmath>

namespace
{
constexpr float kBoidPi = 3.14159265f;
// Relative velocities heading farther from the own one than this are not
// seen.
constexpr float kAngleLimit = 2.3561945f;
// A member this near the flock's target follows the melee chaser alone.
constexpr float kStrikeDistance = 1.0f;
// The weights scale terms that are added to the goal point. They form no average and need not sum
// to one: here they give 0.4 + 4 * 0.2 = 1.2.
constexpr float kSeekWeight = 0.4f;
constexpr float kAlignWeight = 0.2f;
constexpr float kCohesionWeight = 0.2f;
constexpr float kSeparationWeight = 0.2f;
constexpr float kAvoidWeight = 0.2f;
// Reaches in radii of the member.
constexpr float kSeparationReach = 2.5f;
constexpr float kAvoidReach = 2.5f;
// An obstacle nearer than this many radii pushes with the near weight instead of 1.
constexpr float kAvoidNear = 1.25f;
constexpr float kAvoidNearWeight = 1.5f;

constexpr uint32_t kObstacles = PHYSICAL_WALL | PHYSICAL_DOOR | PHYSICAL_OBSTACLE;

float BoidLengthSquared(const sf::Vector2f& v)
{
    return v.x * v.x + v.y * v.y;
}
} // namespace

CBoidChaserScheme::CBoidChaserScheme() : mFlock(std::make_unique<CBoidFlock>())
{
    // The list only points at the flock; mFlock owns it.
    mFlocks.push_back(mFlock.get());
}

void CBoidChaserScheme::Attach(CSafePtrNode<CActorAI> ai)
{
    if (!ai)
        return;
    // No search for an earlier entry is made: whoever attaches an AI again must detach it first,
    // as CActorAI::SetScheme does.
    mFlock->mMembers.push_back(ai);
    ai->mOrders.mFlock = mFlock.get();
}

void CBoidChaserScheme::Detach(CSafePtrNode<CActorAI> ai)
{
    if (!ai)
        return;
    std::vector<CSafePtrNode<CActorAI>>& members = mFlock->mMembers;
    for (size_t i = 0; i < members.size(); ++i)
        if (members[i].Get() == ai.Get())
        {
            // The last member fills the gap, so the order of members is not kept and nothing may
            // rely on it.
            members[i] = members.back();
            members.pop_back();
            break;
        }
    // A block that already points at another flock is left alone.
    if (ai->mOrders.mFlock == mFlock.get())
        ai->mOrders.mFlock = nullptr;
}

void CBoidChaserScheme::FrameUpdate(float secondsElapsed)
{
    for (CBoidFlock* flock : mFlocks)
        FlockStep(*flock, secondsElapsed);
}

void CBoidChaserScheme::FlockStep(CBoidFlock& flock, float secondsElapsed)
{
    flock.mAge += secondsElapsed;
    // Nobody carries out a flock's orders, so its sub-scheme's time is kept
    // here: a flock that lost its target looks again after its idle second.
    flock.mOrders.mSubSchemeTime += secondsElapsed;
    std::vector<CSafePtrNode<CActorAI>>& members = flock.mMembers;
    for (size_t i = 0; i < members.size();)
    {
        // The index moves on only past a live entry. After a removal the same place holds the
        // former last entry, which may be null as well.
        if (members[i])
        {
            ++i;
            continue;
        }
        members[i] = members.back();
        members.pop_back();
    }
    // An empty flock keeps its last centre and spread rather than dividing
    // by nothing.
    if (members.empty())
        return;
    sf::Vector2f sum;
    for (const CSafePtrNode<CActorAI>& member : members)
        sum += member->mActor->mPosition;
    const float count = static_cast<float>(members.size());
    flock.mCentre = sum / count;
    float spread = 0.0f;
    for (const CSafePtrNode<CActorAI>& member : members)
        spread += VectorLength(member->mActor->mPosition - flock.mCentre);
    // Half the mean distance from the centre: two members 2 tiles apart are each 1 tile away,
    // which gives 2 / 4 = 0.5.
    flock.mSpread = spread / (2.0f * count);
    // Runs after the spread is renewed, because the quick chaser uses it as the reach of a block
    // without an actor.
    if (mChase)
        mChase->Update(&flock.mOrders, secondsElapsed);
}

float CBoidChaserScheme::Heading(const sf::Vector2f& velocity)
{
    // A mate moving exactly like the member has a zero relative velocity and gets this heading.
    // For a member heading along 0 the difference wraps from 3π/2 to π/2, below the limit, so that
    // mate is seen.
    if (velocity.x == 0.0f && velocity.y == 0.0f)
        return 1.5f * kBoidPi;
    return std::atan2(velocity.y, velocity.x);
}

void CBoidChaserScheme::FindNeighbours(const CActorAI* member, std::vector<CActor*>& out) const
{
    out.clear();
    const CBoidFlock* flock = member->mOrders.mFlock;
    if (!flock)
        return;
    const CActor* actor = member->mActor;
    const float reach = 2.0f * actor->mStats.mBase.Get(aRadius);
    const float ownHeading = Heading(actor->mVelocity);
    for (const CSafePtrNode<CActorAI>& entry : flock->mMembers)
    {
        const CActorAI* other = entry.Get();
        // An AI may have been destroyed since the last flock step, so null entries can still turn
        // up here.
        if (!other || other == member || other->mActor->IsDead())
            continue;
        if (BoidLengthSquared(other->mActor->mPosition - actor->mPosition) > reach * reach)
            continue;
        // The difference of two headings, the shorter way round.
        float difference = std::fabs(std::remainder(
            ownHeading - Heading(actor->mVelocity - other->mActor->mVelocity), 2.0f * kBoidPi));
        if (difference < kAngleLimit)
            out.push_back(other->mActor);
    }
}

void CBoidChaserScheme::Align(const CActor* actor, const std::vector<CActor*>& neighbours, sf::Vector2f& v)
{
    sf::Vector2f mean;
    for (const CActor* neighbour : neighbours)
        mean += neighbour->mVelocity;
    // The list must not be empty, or this divides by zero; Update returns before the forces when
    // no mate is seen. The same holds for Cohere.
    mean /= static_cast<float>(neighbours.size());
    v += kAlignWeight * (mean - actor->mVelocity);
}

void CBoidChaserScheme::Cohere(const CActor* actor, const std::vector<CActor*>& neighbours, sf::Vector2f& v)
{
    float mean = 0.0f;
    for (const CActor* neighbour : neighbours)
        mean += VectorLength(neighbour->mPosition - actor->mPosition);
    mean /= static_cast<float>(neighbours.size());
    for (const CActor* neighbour : neighbours)
    {
        const sf::Vector2f d = neighbour->mPosition - actor->mPosition;
        const float length = VectorLength(d);
        // A mate on the same spot has no direction to pull along.
        if (length == 0.0f)
            continue;
        // Mates farther than the mean distance pull and nearer ones push. With mates at 1 and 3
        // tiles the mean is 2: the far one pulls by 0.2, the near one pushes by 0.2. A single mate
        // is at the mean itself and has no effect.
        v += kCohesionWeight * d * (length - mean) / length;
    }
}

void CBoidChaserScheme::Separate(const CActor* actor, const std::vector<CActor*>& neighbours, sf::Vector2f& v)
{
    const float reach = kSeparationReach * actor->mRadius;
    for (const CActor* neighbour : neighbours)
    {
        const sf::Vector2f d = neighbour->mPosition - actor->mPosition;
        const float length = VectorLength(d);
        if (length == 0.0f)
            continue;
        // The push grows as the mate comes nearer and is zero at the reach. With radius 0.5 the
        // reach is 1.25, so a mate at 0.75 pushes by 0.2 * 0.5 = 0.1 tiles. Beyond the reach the
        // sign would turn into a pull.
        v -= kSeparationWeight * (d * reach / length - d);
    }
}

void CBoidChaserScheme::AvoidObstacles(const CActor* actor, sf::Vector2f& v)
{
    const Map::CMapManager* maps = Map::CMapManager::GetSingletonIfExists();
    const CPhysicalQuadTree* tree = maps ? maps->GetQuadTree() : nullptr;
    // Without a map or its tree the goal stays unbent.
    if (!tree)
        return;
    const float r = actor->mRadius;
    mScratch.clear();
    tree->FindInRadius(actor->mPosition, kAvoidReach * r, kObstacles, mScratch);
    for (const CPhysical* obstacle : mScratch)
    {
        if (obstacle == actor)
            continue;
        const sf::Vector2f d = obstacle->mPosition - actor->mPosition;
        const float length = VectorLength(d);
        if (length == 0.0f)
            continue;
        // With radius 0.5 the stronger weight applies to obstacles whose position is under 0.625
        // tiles away.
        const float weight = length < kAvoidNear * r ? kAvoidNearWeight : 1.0f;
        v -= kAvoidWeight * weight * (d * kAvoidReach / length - d);
    }
}

void CBoidChaserScheme::Update(CAIOrders* orders, float secondsElapsed)
{
    HV_ASSERT_ORDERS(orders);
    const CActorAI* member = orders->mOwner;
    const CActor* actor = orders->GetActor();
    // Cleared before the chase runs, so that a set flag below means an order given in this very
    // step.
    orders->mNewOrder = false;
    if (mChase)
        mChase->Update(orders, secondsElapsed);
    // Only monsters flock; a flock's own block goes no further.
    if (!member || !actor)
        return;
    const float r = actor->mRadius;
    const sf::Vector2f p = actor->mPosition;
    if (orders->mNewOrder)
    {
        const CBoidFlock* flock = orders->mFlock;
        const CActor* target = flock ? flock->mOrders.mTarget.Get() : nullptr;
        // Measured to the flock's target, not the member's own. This close, the chaser's order
        // stands unbent, so that mates cannot push the member off its prey.
        if (target && VectorLength(target->mPosition - p) < kStrikeDistance)
        {
            DebugLine(*orders, "red-line", secondsElapsed);
            return;
        }
        FindNeighbours(member, mNeighbours);
        // A member that sees no mate keeps the chaser's order as it is.
        if (mNeighbours.empty())
            return;
        // From (0, 0) with the point at (1, 0) and speed 5, the seek term adds 0.4 * 5 = 2 tiles
        // and the goal starts at (3, 0).
        sf::Vector2f v = orders->mTargetPoint;
        // Seeking leans the goal on past the point, away from the member:
        // leaning it back towards the member would stop a member with mates
        // short of every step it is given.
        v += kSeekWeight * actor->mStats.mCurrent.Get(aSpeed) * NormalizeVector(orders->mTargetPoint - p);
        // The forces read only positions and velocities, never v, so their order does not change
        // the sum beyond rounding.
        Align(actor, mNeighbours, v);
        Cohere(actor, mNeighbours, v);
        Separate(actor, mNeighbours, v);
        AvoidObstacles(actor, v);
        // CarryOutOrder adds the radius once more, so the member stops two radii short of the bent
        // goal.
        orders->MoveTo(r, v);
        DebugLine(*orders, "blue-line", secondsElapsed);
        return;
    }
    FindNeighbours(member, mNeighbours);
    // The chase gave no new order, so the idle scheme may set the point. Mates then bend whatever
    // point the block holds, without seeking or avoiding obstacles.
    if (mIdle)
        mIdle->Update(orders, secondsElapsed);
    if (mNeighbours.empty())
        return;
    sf::Vector2f v = orders->mTargetPoint;
    Align(actor, mNeighbours, v);
    Cohere(actor, mNeighbours, v);
    Separate(actor, mNeighbours, v);
    orders->MoveTo(r, v);
    DebugLine(*orders, "", secondsElapsed);
}

void CBoidChaserScheme::DebugLine(const CAIOrders& orders, const char* kind, float secondsElapsed) const
{
    if (!mDebugLines)
        return;
    CPrimitivesDrawer* drawer = CPrimitivesDrawer::GetSingleton();
    drawer->AddLine(orders.GetPosition(), orders.mTargetPoint, drawer->GetPrimitiveKind(kind),
                    secondsElapsed * 0.5f);
}

void CBoidChaserScheme::Link(CAISchemeManager* manager)
{
    // Schemes are looked up by name and not owned. They must be registered by now, or the pointer
    // is null and Update skips that part.
    mChase = manager->GetScheme(L"melee-chaser");
    mIdle = manager->GetScheme(L"idle-movement");
}
