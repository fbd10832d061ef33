#ifndef CHOOK_H
#define CHOOK_H

#include "Logic/CPhysical.h"
#include "Logic/Effects/CAppliedEffectContainer.h"

// An invisible anchor that carries effects acting over time. In the editor
// it shows an icon so that it can be seen and picked.
class CHook : public CPhysical
{
public:
    static constexpr const char* kEditorIcon = "data/GUI/hook-icon.png";

    explicit CHook(const std::wstring& name);

    // Advances its effects; a hook does not move.
    void Update(float secondsElapsed) override;
    CAppliedEffectContainer* GetAppliedEffects() override { return &mAppliedEffects; }

    CAppliedEffectContainer mAppliedEffects;
};

#endif
