/*
 * Reads the look, size and damage of a kind of bullet and makes bullets from it. CreatePhysical
 * gets a bullet from the physical manager, links it to this template and gives it random values
 * within the template's ranges. Velocity, effects and limits are not set here.
 */
#include "Logic/CBulletTemplate.h"

#include "Logic/CBullet.h"
#include "Logic/CPhysicalManager.h"
#include "Logic/PhysicalCategory.h"
#include "Rendering/CDisplayable.h"
#include "Rendering/animations/CAnimationManager.h"
#include "Utils/Random.h"

namespace
{
std::vector<std::string> ReadNames(const XmlDocument& document, const char* element, const char* attribute)
{
    std::vector<std::string> names;
    // Keeps file order and gives an empty list when the element does not occur.
    for (xml_node* node = document.GetChild(element); node; node = node->next_sibling(element))
        names.push_back(document.GetString(attribute, node));
    return names;
}
} // namespace

bool CBulletTemplate::ReadXml(const XmlDocument& document)
{
    CPhysicalTemplate::ReadXml(document);
    // Checked after the common part is read, so a refused file has already changed those values.
    if (!HasType(document, "bullet"))
        return false;
    xml_node* damage = document.GetChild("damage");
    mDamageMin = document.GetFloat("min", damage, 0.0f);
    mDamageMax = document.GetFloat("max", damage, 0.0f);
    xml_node* anim = document.GetChild("anim");
    mAnimation = CAnimationManager::GetSingleton()->CreateAnimationState(document.GetString("name", anim));
    mImages = ReadNames(document, "image", "filename");
    mEffects = ReadNames(document, "effect", "name");
    mDestroyEffects = ReadNames(document, "destroyEffect", "name");
    return true;
}

CPhysical* CBulletTemplate::CreatePhysical(const std::wstring& name)
{
    // Bullets are never registered by name.
    CBullet* bullet = CPhysicalManager::GetSingleton()->Create<CBullet>(L"");
    if (!bullet)
        return nullptr;
    bullet->mTemplate.Reset(this);
    // One factor for size and radius, so a bullet that looks larger also has the larger radius.
    const float f = RandomFloat();
    const float size = Lerp(mScaleMin, mScaleMax, f);
    bullet->mCategory = PHYSICAL_BULLET;
    bullet->SetRadius(Lerp(mRadiusMin, mRadiusMax, f));
    // Picked anew for each bullet, so bullets of one kind can differ in picture.
    if (!mImages.empty())
        bullet->SetImage(mImages[RandomRange(0, static_cast<uint32_t>(mImages.size()))]);
    else
        bullet->mHasDisplayable = false;
    if (mAnimation)
        bullet->SetAnimation(mAnimation);
    if (bullet->mDisplayable)
        bullet->mDisplayable->SetUniformSize(size);
    return bullet;
}
