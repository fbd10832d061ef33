/*
 * Chooses the wall's layer once, at construction, from the logic's state.
 */
#include "Logic/CWall.h"

#include "Logic/CLogic.h"

CWall::CWall(const std::wstring& name) : CPhysical(name)
{
    SetLayer(CLogic::GetSingleton()->GetState() == L"editor" ? kEditorLayer : kPlayLayer);
}
