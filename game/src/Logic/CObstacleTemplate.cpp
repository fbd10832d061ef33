/*
 * Reads the stats, animations and colour of an obstacle type from XML and makes obstacles from
 * them. ReadXml fills the minimum and maximum values, and CreatePhysical picks a point between
 * them for each obstacle. The animations also serve the editor preview and the picture collection.
 */
#include "Logic/CObstacleTemplate.h"

#include "Logic/CObstacle.h"
#include "Logic/CPhysicalManager.h"
#include "Logic/PhysicalCategory.h"
#include "Rendering/CDisplayable.h"
#include "Rendering/animations/CAnimationManager.h"
#include "Rendering/animations/CAnimationPictures.h"
#include "Utils/Random.h"

namespace
{
// The animation named by the element's text; none without the element (the
// root's own text is no animation name).
const SAnimation* ReadAnimationText(const XmlDocument& document, const char* element)
{
    xml_node* node = document.GetChild(element);
    return node ? CAnimationManager::GetSingleton()->CreateAnimationState(document.GetString("", node))
                : nullptr;
}
} // namespace

bool CObstacleTemplate::ReadXml(const XmlDocument& document)
{
    CPhysicalTemplate::ReadXml(document);
    if (!HasType(document, "obstacle"))
        return false;
    // Start from default stats, so a second read keeps nothing of the first.
    mMinStats = CStats();
    mMaxStats = CStats();
    mMinStats.LoadFromXml(document, "min");
    mMaxStats.LoadFromXml(document, "max");
    mDefAnim = ReadAnimationText(document, "def-anim");
    mDieAnim = ReadAnimationText(document, "die-anim");
    ReadColor(document);
    return true;
}

CPhysical* CObstacleTemplate::CreatePhysical(const std::wstring& name)
{
    CObstacle* obstacle = CPhysicalManager::GetSingleton()->Create<CObstacle>(name);
    if (!obstacle)
        return nullptr;
    obstacle->mTemplate.Reset(this);
    obstacle->mCategory = PHYSICAL_OBSTACLE;
    // This call creates the sprite, so it has to come before the sprite is scaled below.
    obstacle->SetAnimation(mDefAnim);
    obstacle->mDeathAnimation = mDieAnim;
    obstacle->mGenre = mGenre;
    // One roll drives stats, radius and scale together, so a larger obstacle also sits nearer the
    // maximum stats. With radii from 10 to 20, a roll of 0.5 gives 15 and a scale halfway along
    // its own range.
    const float f = RandomFloat();
    obstacle->GetStats()->Interpolate(mMinStats, mMaxStats, f);
    obstacle->SetRadius(Lerp(mRadiusMin, mRadiusMax, f));
    obstacle->SetColor(mColor[0], mColor[1], mColor[2], mColor[3]);
    if (obstacle->mDisplayable)
        obstacle->mDisplayable->SetUniformSize(Lerp(mScaleMin, mScaleMax, f));
    return obstacle;
}

void CObstacleTemplate::SetupPreview(CDisplayable* cursor)
{
    // The smallest the obstacles it makes are.
    cursor->SetUniformSize(mScaleMin);
    cursor->SetAnimation(mDefAnim);
}

void CObstacleTemplate::AddAnimations(CAnimationPictures& pictures) const
{
    pictures.AddAnimation(mDefAnim);
    pictures.AddAnimation(mDieAnim);
}
