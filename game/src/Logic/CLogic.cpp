#include "Logic/CLogic.h"

#include "CGame.h"
#include "editor/CEditor.h"

#include <cstdio>

CLogic::CLogic()
{
    std::fprintf(stderr, "CLogic::CLogic()\n");
    CGame* game = CGame::GetSingleton();
    game->AddFrameListener(this);
    game->AddKeyListener(this);
    game->AddMouseListener(this);
}

CLogic::~CLogic()
{
    std::fprintf(stderr, "CLogic::~CLogic()\n");
}

void CLogic::FrameStarted(float secondsElapsed)
{
}

void CLogic::EnterEditor()
{
    CEditor::GetSingleton()->Activate();
    mState = L"editor";
}
