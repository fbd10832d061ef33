#ifndef CSPAWNEDDISPLAYABLES_H
#define CSPAWNEDDISPLAYABLES_H

#include "Utils/CSingleton.h"
#include "Utils/Memory/CSafePtrable.h"

#include <memory>
#include <vector>

class CDisplayable;

// The free-standing world sprites scripts spawn ("spawn-displayable"): it
// owns every one of them, the newest being the current one the displayable
// commands work on. They stay on screen when a newer one is spawned and go
// when the world is cleared or the map unloaded.
class CSpawnedDisplayables : public CSingleton<CSpawnedDisplayables>
{
    friend class CSingleton<CSpawnedDisplayables>;

public:
    void Cleanup() override {}

    // A new displayable in layer z, made the current one; null for a layer
    // the drawable manager refuses.
    CDisplayable* Spawn(int z);
    // Destroys every spawned displayable; there is no current one then.
    void Clear();

    // Null before the first Spawn and after Clear.
    CDisplayable* GetCurrent() const { return mCurrent.Get(); }
    size_t GetCount() const { return mDisplayables.size(); }

private:
    CSpawnedDisplayables() = default;
    ~CSpawnedDisplayables() override;

    std::vector<std::unique_ptr<CDisplayable>> mDisplayables;
    CSafePtrNode<CDisplayable> mCurrent;
};

#endif
