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

void CEditor::FrameStarted(float secondsElapsed) {}

void CEditor::Activate()
{
    mActive = true;
    CGame::GetSingleton()->mFrozen = true;
}

void CEditor::SelectItem(const std::string& path)
{
    SetResource(nullptr);
    mCurrentItem = path;
}

void CEditor::SetResource(IEditorResource* resource)
{
    mRotation = 0.0f;
    mForeground = false;
    mScale = 1.0f;
    mCurrentResource = resource;
    mCurrentItem.clear();
}

void CEditor::SetMode(int mode, bool backToModify)
{
    if (mode != mMode)
        std::fprintf(stderr, "Editor mode set to %s\n", EditorModeName(mode));
    mBackToModify = backToModify;
    mMode = mode;
}
