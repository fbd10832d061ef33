#include "Logic/CLair.h"

#include "Logic/CPhysicalTemplate.h"
#include "resourcemanager/CResourceManager.h"

#include <algorithm>

CLair::CLair(const std::wstring& name) : CActor(name)
{
    SetLayer(kLayer);
}

void CLair::AddMonsterTemplate(const std::string& file)
{
    CPhysicalTemplate* monster = System::Resource::CResourceManager::GetSingleton()->GetTemplate(file);
    if (!monster)
        return;
    mTemplates.push_back(monster);
    mLargestRadius = std::max(mLargestRadius, monster->mRadiusMax);
}

bool CLair::IsWaveDue() const
{
    return mSpawnRate > 0.0f && static_cast<float>(mGroupingHint) / mSpawnRate < mSpawnTimer;
}
