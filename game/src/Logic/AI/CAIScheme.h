#ifndef CAISCHEME_H
#define CAISCHEME_H

#include "Utils/EngineAssert.h"
#include "Utils/Memory/CSafePtrable.h"

#include <string>

class CActorAI;
class CAIOrders;
class CAISchemeManager;

// A named behaviour shared by every actor that uses it: each frame it
// decides for one order block and leaves at most one order there. Schemes
// hold no per-actor state; composite ones reach their parts by name.
class CAIScheme
{
public:
    CAIScheme() = default;
    CAIScheme(const CAIScheme&) = delete;
    CAIScheme& operator=(const CAIScheme&) = delete;
    virtual ~CAIScheme() = default;

    // An actor takes this scheme.
    virtual void Attach(CSafePtrNode<CActorAI> ai) {}
    // An actor leaves this scheme.
    virtual void Detach(CSafePtrNode<CActorAI> ai) {}
    // Once per frame, for the scheme itself.
    virtual void FrameUpdate(float secondsElapsed) {}
    // Decides for one order block, which must not be null.
    virtual void Update(CAIOrders* orders, float secondsElapsed) = 0;
    virtual std::string GetName() const = 0;
    // Looks up the sub-schemes by name.
    virtual void Link(CAISchemeManager* manager) {}
};

// Every scheme's decision needs its order block.
#define HV_ASSERT_ORDERS(orders) HV_ASSERT_AT((orders) != nullptr, "ai != NULL", __FILE__, __LINE__)

#endif
