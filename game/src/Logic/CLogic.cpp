#include "Logic/CLogic.h"

#include "CGame.h"
#include "GUI/CImageBox.h"
#include "GUI/CRoot.h"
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

    // The screens are built on the widget root here. The menus hide its
    // cursor image; until they exist, start-up does, so the editor keeps the
    // system's pointer.
    GUI::CRoot* root = GUI::CRoot::GetSingleton();
    root->mCursor->SetVisible(false, true);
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
