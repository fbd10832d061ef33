/*
 * Loads a wall kind's images, colour and size from XML and gives them to new walls. The editor's
 * preview takes only the first image and the size. OverrideImage replaces the image list that
 * ReadXml filled, so later creations and previews use the new one.
 */
#include "Logic/CWallTemplate.h"

#include "Logic/CPhysicalManager.h"
#include "Logic/CWall.h"
#include "Logic/PhysicalCategory.h"
#include "Rendering/CDisplayable.h"
#include "Rendering/CDrawableManager.h"
#include "Utils/Random.h"
#include "editor/CEditor.h"

bool CWallTemplate::ReadXml(const XmlDocument& document)
{
    // The base's result is ignored: the type alone decides, and another type leaves the images and
    // wall size untouched.
    CPhysicalTemplate::ReadXml(document);
    if (!HasType(document, "wall"))
        return false;
    mImages.clear();
    for (xml_node* image = document.GetChild("image"); image; image = image->next_sibling("image"))
        mImages.push_back(document.GetString("filename", image));
    ReadColor(document);
    xml_node* size = document.GetChild("size");
    mWallSize = sf::Vector2f(document.GetFloat("x", size, 1.0f), document.GetFloat("y", size, 1.0f));
    return true;
}

CPhysical* CWallTemplate::CreatePhysical(const std::wstring& name)
{
    CWall* wall = CPhysicalManager::GetSingleton()->Create<CWall>(L"");
    if (!wall)
        return nullptr;
    wall->mTemplate.Reset(this);
    wall->mCategory = PHYSICAL_WALL;
    wall->SetBox(mWallSize);
    wall->SetColor(mColor[0], mColor[1], mColor[2], mColor[3]);
    // The modulo needs a non-empty list; with 3 images, a draw of 7 gives index 1.
    if (!mImages.empty())
        wall->SetImage(mImages[static_cast<size_t>(EngineRand()) % mImages.size()]);
    if (wall->mDisplayable)
    {
        wall->mDisplayable->SetSize(mWallSize.x, mWallSize.y);
        // An invisible wall has a picture only for the editor's sake.
        if (IsInvisibleWall())
            wall->mDisplayable->SetVisible(CEditor::ShowsInvisibleWalls());
    }
    return wall;
}

void CWallTemplate::SetupPreview(CDisplayable* cursor)
{
    // Without images the cursor keeps its present picture and size; only its layer may change.
    if (!mImages.empty())
    {
        cursor->SetStaticImage(mImages.front(), -1, 0.0f);
        cursor->SetSize(mWallSize.x, mWallSize.y);
    }
    if (cursor->GetZIndex() != CWall::kEditorLayer)
        CDrawableManager::GetSingleton()->AddDrawable(cursor, CWall::kEditorLayer);
}

void CWallTemplate::OverrideImage(const std::string& image)
{
    mImages.clear();
    if (!image.empty())
        mImages.push_back(image);
}
