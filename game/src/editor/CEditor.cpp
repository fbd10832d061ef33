#include "editor/CEditor.h"

#include "CGame.h"

#include <cstdio>

CEditor::CEditor()
{
    std::fprintf(stderr, "CEditor::CEditor()\n");
    CGame* game = CGame::GetSingleton();
    game->AddFrameListener(this);
    game->AddKeyListener(this);
    game->AddMouseListener(this);
}

CEditor::~CEditor()
{
    std::fprintf(stderr, "CEditor::~CEditor()\n");
}

void CEditor::FrameStarted(float secondsElapsed)
{
}

void CEditor::Activate()
{
    mActive = true;
    CGame::GetSingleton()->mFrozen = true;
}
