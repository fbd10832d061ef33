#include "Map/CObjectDescriptor.h"

#include "Logic/AI/CActorAI.h"
#include "Logic/CActor.h"
#include "Logic/CPhysical.h"
#include "Logic/CPhysicalTemplate.h"
#include "Logic/boss/CBossManager.h"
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
int gNextObjectSerial = 1;
}

CObjectDescriptor::CObjectDescriptor() : mSerial(gNextObjectSerial++) {}

CObjectDescriptor::~CObjectDescriptor() = default;

CPhysical* CObjectDescriptor::Spawn() const
{
    if (!mTemplate)
        return nullptr;
    CPhysical* physical = mTemplate->CreatePhysical(StringToWString(mName));
    if (!physical)
        return nullptr;
    Place(physical, sf::Vector2f(mX, mY), mRotation);
    if (mTriggerRadius > 0.0f)
        CBossManager::GetSingleton()->AddBoss(mTriggerAIScheme, physical->mName, mTriggerRadius,
                                              mTriggerPlaylist);
    Attach(physical);
    return physical;
}

void CObjectDescriptor::Attach(CPhysical* physical) const
{
    if (physical->mSceneNode)
        physical->mSceneNode->mObjectSerial = mSerial;
    if (mParams && mTemplate)
        mTemplate->ApplyParams(physical, mParams.get());
}

void CObjectDescriptor::Place(CPhysical* physical, const sf::Vector2f& position, int rotation)
{
    physical->SetPosition(position);
    physical->SetRotation(rotation);
    // The AI turns from its own running facing: left at 0, a placed monster
    // would swing round to face up as soon as the world runs.
    if (auto* actor = dynamic_cast<CActor*>(physical))
        if (auto* ai = dynamic_cast<CActorAI*>(actor->mController.get()))
            ai->mAngle = static_cast<float>(rotation);
}

void CObjectDescriptor::WriteXml(std::ostream& out, int depth) const
{
    XmlElementLine line(out, depth, "obj");
    line.Attribute("code", mCode);
    // Written only when set, so a file without them reads and writes back
    // byte for byte.
    if (!mName.empty())
        line.Attribute("name", mName);
    line.Attribute("x", mX).Attribute("y", mY);
    if (mRotation != 0)
        line.Attribute("rot", mRotation);
    if (mTriggerRadius != 0.0f)
        line.Attribute("trigger-radius", mTriggerRadius);
    if (!mTriggerAIScheme.empty())
        line.Attribute("trigger-ai", mTriggerAIScheme);
    if (!mTriggerPlaylist.empty())
        line.Attribute("trigger-playlist", mTriggerPlaylist);
    std::ostringstream params;
    params.imbue(out.getloc());
    if (mParams && mTemplate)
        mTemplate->WriteParams(params, mParams.get(), depth);
    else if (mParams)
        Diagnostics::Line("ERROR: null object descriptor's template pointer @ CMap::Serialize!");
    // Parameters the template does not write (an unknown element read from
    // the file) leave the element empty, as it will read back next time.
    if (params.str().empty())
    {
        line.Empty();
        return;
    }
    line.Open();
    out << params.str();
    XmlElementLine::WriteClosingTag(out, depth, "obj");
}

std::string CObjectDescriptor::ToXmlString() const
{
    std::ostringstream out;
    ClassicStreamScope classic(out);
    WriteXml(out, 0);
    return out.str();
}
} // namespace Map
