#include "Logic/CLogic.h"

#include "CGame.h"
#include "Logic/CDynamicRegion.h"
#include "Logic/CPhysicalManager.h"
#include "Logic/PhysicalCategory.h"
#include "Map/CMapManager.h"
#include "Utils/Diagnostics.h"
#include "editor/CEditor.h"

CLogic::CLogic()
{
    Diagnostics::Line("CLogic::CLogic()");
    CGame* game = CGame::GetSingleton();
    game->AddFrameListener(this);
    game->AddKeyListener(this);
    game->AddMouseListener(this);
}

CLogic::~CLogic()
{
    Diagnostics::Line("CLogic::~CLogic()");
}

void CLogic::FrameStarted(float secondsElapsed)
{
    UpdateDynamicRegions(secondsElapsed);
}

void CLogic::UpdateDynamicRegions(float secondsElapsed)
{
    CPhysicalManager* physicals = CPhysicalManager::GetSingletonIfExists();
    if (!physicals)
        return;
    const std::vector<CPhysical*>& all = physicals->GetPhysicals();
    // By index: an update may create physicals.
    for (size_t i = 0; i < all.size(); ++i)
        if (all[i]->mCategory & PHYSICAL_REGION)
            if (CDynamicRegion* region = dynamic_cast<CDynamicRegion*>(all[i]))
                region->Update(secondsElapsed);
}

void CLogic::ClearWorld()
{
    CPhysicalManager::GetSingleton()->KillAll(true);
    Map::CMapManager::GetSingleton()->UnloadMap();
}

void CLogic::EnterEditor()
{
    ClearWorld();
    CEditor::GetSingleton()->Activate();
    mState = L"editor";
    mGameScreens.Show(L"editor");
}
