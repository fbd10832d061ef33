#include "Logic/CPlayer.h"

#include "Utils/Diagnostics.h"
#include "Utils/EngineAssert.h"
#include "Utils/StringUtils.h"
#include "input/CPlayerController.h"

#include <memory>

CPlayer::CPlayer(const std::wstring& name) : CActor(name)
{
    Diagnostics::Printf("CPlayer::CPlayer(%s)\n", WStringToUtf8(name).c_str());
    mController = std::make_unique<CPlayerController>(this);
    SetLayer(kLayer);
}

CPlayer::~CPlayer()
{
    Diagnostics::Printf("CPlayer::~CPlayer(%s)\n", WStringToUtf8(mName).c_str());
}

CPlayerController* CPlayer::GetController() const
{
    return static_cast<CPlayerController*>(mController.get());
}

void CPlayer::SetAbilityTrees(const std::vector<std::string>& codes, const std::vector<CAbilityTree*>& trees)
{
    HV_ASSERT(codes.size() == trees.size());
    mAbilityTreeCodes = codes;
    mAbilityTrees = trees;
    mAbilityCodes.Build();
}
