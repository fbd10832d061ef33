/*
 * Owns the single instance of each AI behaviour and hands out plain pointers to them by name. The
 * constructor registers the schemes, links them to one another and then joins the game's frame
 * listeners, through which each scheme gets its shared per-frame update. Decisions for single
 * actors are not run from here.
 */
#include "Logic/AI/CAISchemeManager.h"

#include "CGame.h"
#include "Logic/AI/CBoidChaserScheme.h"
#include "Logic/AI/CGenericCombatScheme.h"
#include "Logic/AI/CIdleMovementScheme.h"
#include "Logic/AI/CLairGuardianScheme.h"
#include "Logic/AI/CMeleeChaserScheme.h"
#include "Logic/AI/CQuickChaserScheme.h"
#include "Logic/AI/CRangedCasterScheme.h"
#include "Logic/AI/CStupidChaserScheme.h"
#include "Logic/AI/CTurningScheme.h"
#include "Logic/AI/CWandererScheme.h"
#include "Utils/Diagnostics.h"
#include "Utils/EngineAssert.h"

CAISchemeManager::CAISchemeManager()
{
    Diagnostics::Line("CAISchemeManager::CAISchemeManager()");
    Register(L"wanderer", std::make_unique<CWandererScheme>());
    Register(L"stupidchaser", std::make_unique<CStupidChaserScheme>());
    Register(L"quickchaser", std::make_unique<CQuickChaserScheme>());
    Register(L"lair-guardian", std::make_unique<CLairGuardianScheme>());
    Register(L"ranged-caster", std::make_unique<CRangedCasterScheme>());
    Register(L"melee-chaser", std::make_unique<CMeleeChaserScheme>());
    auto boidChaser = std::make_unique<CBoidChaserScheme>();
    // The pointer is taken before the move below empties the local owner; it stays valid as long
    // as the map keeps the scheme.
    mBoidChaser = boidChaser.get();
    Register(L"boid-chaser", std::move(boidChaser));
    Register(L"generic-combat", std::make_unique<CGenericCombatScheme>());
    Register(L"idle-movement", std::make_unique<CIdleMovementScheme>());
    Register(L"turning-only", std::make_unique<CTurningScheme>());
    // Linking waits until all schemes are registered, since a composite may look up one that was
    // added after it.
    for (auto& [name, scheme] : mSchemes)
        scheme->Link(this);
    CGame::GetSingleton()->AddFrameListener(this);
}

CAISchemeManager::~CAISchemeManager()
{
    Diagnostics::Line("CAISchemeManager::~CAISchemeManager()");
    // The game may already be gone at shutdown, hence the lookup that tolerates its absence.
    if (CGame* game = CGame::GetSingletonIfExists())
        game->RemoveFrameListener(this);
}

void CAISchemeManager::Register(const std::wstring& name, std::unique_ptr<CAIScheme> scheme)
{
    // Names must be unique: storing a second scheme under one name would destroy the first, and
    // pointers already handed out would dangle.
    HV_ASSERT_AT(mSchemes.count(name) == 0, "schemes.count(name) == 0", __FILE__, __LINE__);
    mSchemes[name] = std::move(scheme);
}

CAIScheme* CAISchemeManager::GetScheme(const std::wstring& name) const
{
    const auto it = mSchemes.find(name);
    // An unknown name gives null, so callers must test the result; ownership stays with the map.
    return it != mSchemes.end() ? it->second.get() : nullptr;
}

void CAISchemeManager::SetBoidDebugLines(bool show)
{
    if (mBoidChaser)
        mBoidChaser->mDebugLines = show;
}

void CAISchemeManager::FrameStarted(float secondsElapsed)
{
    for (auto& [name, scheme] : mSchemes)
        scheme->FrameUpdate(secondsElapsed);
}
