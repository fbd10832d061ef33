#include "editor/CEditor.h"

#include "CGame.h"
#include "Logic/CDynamicRegion.h"
#include "Rendering/CDisplayable.h"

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

void CEditor::SetSelectedObject(SceneNode* node)
{
    if (node == mSelected.Get())
        return;
    if (SceneNode* old = mSelected.Get())
        Highlight(old, false);
    mSelected = node;
    if (node)
        Highlight(node, true);
}

void CEditor::Highlight(SceneNode* node, bool on)
{
    static constexpr std::array<float, 4> kTint{1.0f, 0.5f, 0.5f, 0.7f};
    CPhysical* physical = node->mPhysical.Get();
    if (CDynamicRegion* region = dynamic_cast<CDynamicRegion*>(physical))
    {
        region->mHighlighted = on;
        return;
    }
    // The node remembers the object's own colour while it is tinted.
    const std::array<float, 4> color = on ? kTint : node->mColor;
    if (physical)
    {
        if (on)
            node->mColor = physical->mColor;
        physical->SetColor(color[0], color[1], color[2], color[3]);
    }
    else if (node->mDisplayable)
    {
        if (on)
            node->mColor = node->mDisplayable->GetColor();
        node->mDisplayable->SetColor(color[0], color[1], color[2], color[3]);
    }
}
