#ifndef CPHYSICALMANAGER_H
#define CPHYSICALMANAGER_H

#include "IFrameListener.h"
#include "Rendering/ICameraTargetFinder.h"
#include "Utils/CSingleton.h"

#include <map>
#include <string>
#include <vector>

class CPhysical;

// The registry that owns every physical: creates them by class and name,
// finds them by name, and deletes the dead ones once per frame step (in
// normal play and in the frozen world, not while paused or while the
// console is open). It finds the physicals the camera is told to follow.
class CPhysicalManager : public CSingleton<CPhysicalManager>,
                         public IFrameListener,
                         public ICameraTargetFinder
{
    friend class CSingleton<CPhysicalManager>;

public:
    // The dead sweep. While a collision sweep runs it waits for the next
    // frame step.
    void FrameStarted(float secondsElapsed) override;
    bool RunsInState(int runState) override { return runState == 2; }

    ICameraTarget* FindCameraTarget(const std::wstring& name) const override;

    // A new physical of class T, registered; a non-empty name is made unique
    // first. Null when the name is taken all the same.
    template <typename T>
    T* Create(const std::wstring& name);

    // The physical registered under the name, or null.
    CPhysical* FindPhysical(const std::wstring& name) const;
    // Removes and deletes the physical of that name at once.
    void DeletePhysical(const std::wstring& name);
    // Removes one physical from the registry and deletes it.
    void UnregisterPhysical(CPhysical* physical);
    // Marks every physical dead; with sweepNow they are gone on return.
    void KillAll(bool sweepNow);
    // While the world steps (the physicals' updates and the collision
    // sweep), reactions (an item's effect, a region's entry effect, the
    // commands they run) must not delete what the step still walks: the
    // three above only mark the physicals dead then, the dead sweep waits,
    // and the dead are removed at the next frame step. The map manager
    // defers map loads for the same reason.
    void BeginWorldStep() { ++mWorldStepDepth; }
    void EndWorldStep() { --mWorldStepDepth; }
    bool IsInWorldStep() const { return mWorldStepDepth > 0; }

    // One collision sweep over the current map's quadtree; nothing while
    // one already runs.
    void ResolveCollisions();
    // Leaves a free non-empty name as it is; otherwise gives the next free
    // "physical" plus a number (numbers are never reused within a run).
    void MakeUniqueName(std::wstring& name);

    const std::vector<CPhysical*>& GetPhysicals() const { return mPhysicals; }
    const std::map<std::wstring, CPhysical*>& GetNamedPhysicals() const { return mNamedPhysicals; }

private:
    CPhysicalManager();
    ~CPhysicalManager() override;

    // Makes `name` unique and reserves it; false (with the console line) when
    // it is still taken.
    bool ReserveName(std::wstring& name);
    void Register(CPhysical* physical, const std::wstring& name);
    // Takes the physical out of the array and the name map, not deleting it.
    void Detach(CPhysical* physical);

    std::map<std::wstring, CPhysical*> mNamedPhysicals;
    std::vector<CPhysical*> mPhysicals;
    // Number of the next generated name; never goes back, so a name once
    // given is not given again while the registry lives.
    unsigned mNextNameNumber = 0;
    int mWorldStepDepth = 0;
    bool mResolvingCollisions = false;
};

template <typename T>
T* CPhysicalManager::Create(const std::wstring& name)
{
    std::wstring unique = name;
    if (!name.empty() && !ReserveName(unique))
        return nullptr;
    T* physical = new T(unique);
    Register(physical, name.empty() ? name : unique);
    return physical;
}

#endif
