#ifndef CAPPLIEDEFFECTCONTAINER_H
#define CAPPLIEDEFFECTCONTAINER_H

class CPhysical;

// The effects that act on one physical over time (actors, bullets, hooks),
// advanced by the physical's own update. Effects that last do not exist yet,
// so the container holds none; its place in the physicals is final.
class CAppliedEffectContainer
{
public:
    // The attached physical must exist.
    explicit CAppliedEffectContainer(CPhysical* attached);
    CAppliedEffectContainer(const CAppliedEffectContainer&) = delete;
    CAppliedEffectContainer& operator=(const CAppliedEffectContainer&) = delete;

    void Update(float secondsElapsed);

    CPhysical* GetAttached() const { return mAttached; }

private:
    CPhysical* mAttached;
};

#endif
