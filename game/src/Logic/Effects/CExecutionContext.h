#ifndef CEXECUTIONCONTEXT_H
#define CEXECUTIONCONTEXT_H

#include "Logic/Stats/CAspectBatch.h"
#include "Utils/Memory/CPool.h"
#include "Utils/Memory/CRefPoolable.h"
#include "Utils/Memory/CSafePtrable.h"
#include "Utils/Memory/RefCntPtr.h"

class CAbiCodes;
class CActor;
class CPhysical;

// The frame of one cast: who cast it and a frozen copy of the caster's
// aspects, whose level is the level the ability is cast at. Every value an
// effect computes comes from it.
class CExecutionContext : public Memory::CRefPoolable
{
public:
    CExecutionContext();
    ~CExecutionContext() override;

    // A context of the caster's current aspects. With a level, the caster's
    // pending level bonus is added to it and used up.
    static RefCntPtr<CExecutionContext> Create(CActor* caster, CPhysical* casterPhysical,
                                               CAbiCodes* abilityCodes, const int* level);
    // The same at exactly that level: no pending bonus is used.
    static RefCntPtr<CExecutionContext> CreateAtLevel(CActor* caster, CPhysical* casterPhysical,
                                                      CAbiCodes* abilityCodes, int level);
    // Whether the context may serve another cast at the level: the caster's
    // aspects have not changed since it was made and its level is that level.
    static bool IsCurrent(CPhysical* casterPhysical, const CExecutionContext* context, int level);

    static Memory::CPool<CExecutionContext>& GetPool();

    // The table the cast's expressions read export levels from; null once
    // the player that owns it is gone (a bolt may land after its caster
    // died).
    CAbiCodes* GetAbilityCodes() const { return mCodesOwned && !mCodesOwner.Get() ? nullptr : mAbilityCodes; }

    // Null once the caster is gone.
    CSafePtrNode<CActor> mCaster;
    CPhysical* mCasterPhysical = nullptr;
    CAspectBatch mAspects;

private:
    CAbiCodes* mAbilityCodes = nullptr;
    // The player whose table mAbilityCodes is, when it has one.
    CSafePtrNode<CActor> mCodesOwner;
    bool mCodesOwned = false;

    void Init(CActor* caster, CPhysical* casterPhysical, CAbiCodes* abilityCodes, const int* level);
    void SetLevel(int level);
};

#endif
