/*
 * Creates displayables through the drawable manager and keeps them in a list until Clear or
 * destruction empties it.
 */
#include "Rendering/CSpawnedDisplayables.h"

#include "Rendering/CDisplayable.h"
#include "Rendering/CDrawableManager.h"

CSpawnedDisplayables::~CSpawnedDisplayables()
{
    Clear();
}

CDisplayable* CSpawnedDisplayables::Spawn(int z)
{
    CDisplayable* displayable = CDrawableManager::GetSingleton()->CreateDisplayable(z);
    if (displayable)
        mDisplayables.emplace_back(displayable);
    // A refused z makes this null too.
    mCurrent = displayable;
    return displayable;
}

void CSpawnedDisplayables::Clear()
{
    mCurrent = nullptr;
    mDisplayables.clear();
}
