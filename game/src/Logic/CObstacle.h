#ifndef COBSTACLE_H
#define COBSTACLE_H

#include "Logic/CPhysical.h"
#include "Logic/Stats/CStats.h"

struct SAnimation;

// A destructible obstacle with stats: killed, it plays its death animation
// (when it has one) and disappears when that has run.
class CObstacle : public CPhysical
{
public:
    static constexpr int kLayer = 49;

    explicit CObstacle(const std::wstring& name);

    // Counts the time of the death animation; an obstacle does not move.
    void Update(float secondsElapsed) override;
    void Kill() override;
    CStats* GetStats() override { return &mStats; }

    bool mDestroyed = false;
    // Seconds since it was destroyed.
    float mDeathTime = 0.0f;
    CStats mStats;
    const SAnimation* mDeathAnimation = nullptr;
};

#endif
