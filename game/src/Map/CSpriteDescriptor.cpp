/*
 * Turns a decorative sprite's fields into a drawable filed in the quadtree, or into the XML
 * element that stores them. CreateDrawable builds in steps that can fail, displayable first, then
 * image, then quadtree, and a failure undoes the steps before it and returns null. Neither path
 * changes the descriptor; its serial on the scene node links the drawable back to it.
 */
#include "Map/CSpriteDescriptor.h"

#include "Map/CPhysicalQuadTree.h"
#include "Map/SceneNode.h"
#include "Map/XmlElementLine.h"
#include "Rendering/CDisplayable.h"
#include "Rendering/CDrawableManager.h"
#include "Utils/ClassicStreamScope.h"
#include "Utils/MathsFunc.h"
#include "Utils/Units.h"
#include "resourcemanager/CImage.h"
#include "resourcemanager/CResourceManager.h"

#include <sstream>

namespace Map
{
namespace
{
int gNextSpriteSerial = 1;
} // namespace

CSpriteDescriptor::CSpriteDescriptor() : mSerial(gNextSpriteSerial++) {}

SceneNode* CSpriteDescriptor::CreateDrawable(CPhysicalQuadTree& quadTree) const
{
    CDrawableManager* drawables = CDrawableManager::GetSingleton();
    CDisplayable* displayable = drawables->CreateDisplayable(mLayer);
    if (!displayable)
        return nullptr;
    if (!mAnimationName.empty())
    {
        // An animation name wins over mFile: no image is looked up here, and the scale alone gives
        // the size.
        displayable->SetAnimation(mAnimationName);
        displayable->SetSize(mScale, mScale);
    }
    else
    {
        System::Resource::CImage* image = System::Resource::CResourceManager::GetSingleton()->GetImage(mFile);
        if (!image)
        {
            drawables->DestroyDrawable(displayable);
            return nullptr;
        }
        displayable->SetStaticImage(mFile, -1, 0.0f);
        const sf::Vector2u size = image->GetTexture().getSize();
        // Pixels are divided by the tile size: an image two kTileSize wide at scale 0.5 gets width
        // 2 * 0.5 = 1.
        displayable->SetSize(static_cast<float>(size.x) * mScale / kTileSize,
                             static_cast<float>(size.y) * mScale / kTileSize);
    }
    displayable->SetPosition(mX, mY);
    displayable->mSprite.setRotation(ToSfmlRotation(mRotation));

    SceneNode* node = new SceneNode();
    node->mDisplayable = displayable;
    node->mSpriteSerial = mSerial;
    if (!quadTree.Insert(node))
    {
        // No map to file it in: nothing would ever free it.
        drawables->DestroyDrawable(displayable);
        delete node;
        return nullptr;
    }
    return node;
}

void CSpriteDescriptor::WriteXml(std::ostream& out, int depth) const
{
    XmlElementLine line(out, depth, "sprite");
    // Any layer other than kForegroundLayer is written as "background", so a third layer number
    // would not survive the file.
    line.Attribute("file", mFile)
        .Attribute("x", mX)
        .Attribute("y", mY)
        .Attribute("z", std::string(mLayer == kForegroundLayer ? "foreground" : "background"))
        .Attribute("scale", mScale)
        .Attribute("rot", mRotation);
    // Written only when set, so a file without it reads and writes back byte
    // for byte.
    if (!mAnimationName.empty())
        line.Attribute("animname", mAnimationName);
    line.Empty();
}

std::string CSpriteDescriptor::ToXmlString() const
{
    std::ostringstream out;
    ClassicStreamScope classic(out);
    WriteXml(out, 0);
    return out.str();
}
} // namespace Map
