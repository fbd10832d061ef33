/*
 * Carries a map region between its XML element, the fields held in memory and the live
 * CDynamicRegion. The constructor takes the name, place and scale, LoadFromXml fills in the rest,
 * and WriteXml and Spawn only read the fields. The serial taken at construction is stamped on the
 * spawned physical and on its scene node when it has one, which ties both back to their
 * descriptor.
 */
#include "Map/CRegionDescriptor.h"

#include "Logic/CDynamicRegion.h"
#include "Logic/CPhysicalManager.h"
#include "Logic/Effects/CEffectManager.h"
#include "Map/SceneNode.h"
#include "Map/XmlElementLine.h"
#include "Utils/ClassicStreamScope.h"
#include "Utils/Diagnostics.h"
#include "Utils/StringUtils.h"

#include <sstream>

namespace Map
{
namespace
{
int gNextRegionSerial = 1;
}

CRegionDescriptor::CRegionDescriptor(const std::string& name, float scale, float x, float y)
    : mName(name), mX(x), mY(y), mScale(scale), mSerial(gNextRegionSerial++)
{
    // The initialiser list has already set the serial, so an unnamed third descriptor of the
    // process becomes "region3".
    if (mName.empty())
        mName = "region" + std::to_string(mSerial);
}

CRegionDescriptor::~CRegionDescriptor()
{
    Diagnostics::Printf("destroying region descriptor %s\n", mName.c_str());
}

void CRegionDescriptor::LoadFromXml(const XmlDocument& document, xml_node* element)
{
    // An absent child leaves its field as it was, while a missing "rot" sets the rotation to 0.
    if (xml_node* nextMap = document.GetChild("next-map", element))
        mNextMap = document.GetString("", nextMap);
    if (xml_node* nextMapRegion = document.GetChild("next-map-region", element))
        mNextMapRegion = document.GetString("", nextMapRegion);
    if (xml_node* condition = document.GetChild("cond", element))
    {
        mCondition = std::make_unique<CCondition>();
        mCondition->LoadFromXml(document, condition);
    }
    if (xml_node* effect = document.GetChild("effect-on-enter", element))
    {
        mEffectOnEnter.reset(CEffectManager::GetSingleton()->LoadEffect(document, effect));
        // Kept whatever LoadEffect returned: the handle may be null while this text is not, so
        // WriteXml tests the text and Spawn tests the handle.
        mEffectOnEnterSource = document.GetSourceText(effect);
    }
    mRotation = document.GetFloat("rot", element, 0.0f);
}

void CRegionDescriptor::WriteXml(std::ostream& out, int depth) const
{
    XmlElementLine(out, depth, "region")
        .Attribute("name", mName)
        .Attribute("x", mX)
        .Attribute("y", mY)
        .Attribute("rot", mRotation)
        .Attribute("scale", mScale)
        .Open();
    // The target map decides for both elements: when it is set, the region name is written even if
    // empty.
    if (!mNextMap.empty())
    {
        XmlElementLine::WriteTextElement(out, depth + 1, "next-map", mNextMap);
        XmlElementLine::WriteTextElement(out, depth + 1, "next-map-region", mNextMapRegion);
    }
    if (mCondition)
        mCondition->Serialize(depth + 1, out);
    // The element exactly as it was read: effects of every type survive,
    // those that did not compile as well.
    if (!mEffectOnEnterSource.empty())
    {
        XmlElementLine::WriteTabs(out, depth + 1);
        out << mEffectOnEnterSource << '\n';
    }
    XmlElementLine::WriteClosingTag(out, depth, "region");
}

std::string CRegionDescriptor::ToXmlString() const
{
    std::ostringstream out;
    ClassicStreamScope classic(out);
    WriteXml(out, 0);
    return out.str();
}

CDynamicRegion* CRegionDescriptor::Spawn() const
{
    CDynamicRegion* region = CPhysicalManager::GetSingleton()->Create<CDynamicRegion>(StringToWString(mName));
    if (!region)
        return nullptr;
    region->SetPosition(sf::Vector2f(mX, mY));
    if (!mNextMap.empty())
    {
        region->mNextMap = mNextMap;
        region->mNextMapRegion = mNextMapRegion;
    }
    region->SetCondition(mCondition.get());
    // The region gets a handle of its own, built on the same first cell, so each side deletes only
    // its own handle object.
    if (mEffectOnEnter)
        region->mEffectOnEnter = std::make_unique<CEffectHandle>(mEffectOnEnter->mFirstCell);
    region->mFacingAngle = mRotation;
    region->SetBox(sf::Vector2f(mScale, mScale));
    region->mDescriptorSerial = mSerial;
    if (region->mSceneNode)
        region->mSceneNode->mRegionSerial = mSerial;
    return region;
}
} // namespace Map
