/*
 * Advances the hook's effects on each update; the icon depends on the state at construction.
 */
#include "Logic/CHook.h"

#include "Logic/CLogic.h"

CHook::CHook(const std::wstring& name) : CPhysical(name), mAppliedEffects(this)
{
    if (CLogic::GetSingleton()->GetState() == L"editor")
        SetImage(kEditorIcon);
}

void CHook::Update(float secondsElapsed)
{
    mAppliedEffects.Update(secondsElapsed);
}
