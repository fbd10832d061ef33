/*
 * Reads the settings that templates share and carries the per-instance parameters of map objects
 * from XML to physicals and back. Load opens the document and hands it to the virtual ReadXml, so
 * a derived class extends the reading there. ReadParams gathers the parameters, ApplyParams puts
 * them on a physical and WriteParams writes them out again. An effect is kept both compiled, for
 * applying, and as source text, for writing.
 */
#include "Logic/CPhysicalTemplate.h"

#include "Logic/CPhysical.h"
#include "Logic/Effects/CEffectManager.h"
#include "Utils/StringUtils.h"

namespace
{
const char* const kPermEffect = "perm-effect";
} // namespace

bool CPhysicalTemplate::Load(System::Resource::ParamMap& params)
{
    XmlDocument document(params["name"], "root");
    return ReadXml(document);
}

bool CPhysicalTemplate::ReadXml(const XmlDocument& document)
{
    mFileName = document.GetFileName();
    // An element that is absent leaves the getters on the root itself.
    xml_node* scale = document.GetChild("scale");
    mScaleMin = document.GetFloat("min", scale, 0.0f);
    mScaleMax = document.GetFloat("max", scale, 0.0f);
    xml_node* radius = document.GetChild("radius");
    mRadiusMin = document.GetFloat("min", radius, 0.0f);
    mRadiusMax = document.GetFloat("max", radius, 0.0f);
    xml_node* shadowOffset = document.GetChild("shadow-offset");
    mShadowOffsetMin = document.GetFloat("min", shadowOffset, 0.05f);
    mShadowOffsetMax = document.GetFloat("max", shadowOffset, 0.05f);
    // Read only when the element exists, as the getter would otherwise look at the root; without
    // it mGenre keeps its value.
    if (xml_node* genre = document.GetChild("genre"))
        mGenre = DecodeToWide(document.GetString("", genre));
    return true;
}

bool CPhysicalTemplate::HasType(const XmlDocument& document, const char* type)
{
    // The root is tested first, so a document without one matches no type.
    return document.GetRoot() && document.GetString("type") == type;
}

void CPhysicalTemplate::ReadColor(const XmlDocument& document)
{
    xml_node* color = document.GetChild("color");
    // A missing channel counts as 1: a color element with only r="0.5" gives {0.5, 1, 1, 1}.
    mColor = {document.GetFloat("r", color, 1.0f), document.GetFloat("g", color, 1.0f),
              document.GetFloat("b", color, 1.0f), document.GetFloat("a", color, 1.0f)};
}

std::unique_ptr<PhysicalParams> CPhysicalTemplate::ReadParams(const XmlDocument& document, xml_node* element,
                                                              std::unique_ptr<PhysicalParams> params)
{
    // A map passed in is added to, so a caller can collect its own parameters first; ownership
    // goes back with the return.
    if (!params)
        params = std::make_unique<PhysicalParams>();
    ReadEffectParam(document, element, kPermEffect, kPermEffect, *params);
    return params;
}

void CPhysicalTemplate::ApplyParams(CPhysical* physical, const PhysicalParams* params)
{
    if (!params)
        return;
    // Null both when there was no such element and when it did not compile; the physical is then
    // left unchanged.
    if (const CEffectHandle* effect = params->GetEffect(kPermEffect))
        effect->ApplyToActor(physical);
}

void CPhysicalTemplate::WriteParams(std::ostream& out, const PhysicalParams* params, int depth)
{
    if (params)
        WriteEffectParam(out, *params, kPermEffect, depth);
}

void CPhysicalTemplate::ReadEffectParam(const XmlDocument& document, xml_node* element, const char* child,
                                        const char* key, PhysicalParams& params)
{
    // The source text is stored even when the effect is null, since WriteEffectParam depends on
    // the text alone.
    if (xml_node* effect = document.GetChild(child, element))
        params.SetEffect(
            key, std::unique_ptr<CEffectHandle>(CEffectManager::GetSingleton()->LoadEffect(document, effect)),
            document.GetSourceText(effect));
}

void CPhysicalTemplate::WriteEffectParam(std::ostream& out, const PhysicalParams& params, const char* key,
                                         int depth)
{
    // The element exactly as it was read: effects of every type survive a
    // save, even one that did not compile, and a file written this way reads
    // back and writes again byte for byte.
    const std::string& source = params.GetEffectSource(key);
    // One tab deeper than the object: depth 2 gives three tabs, and a negative depth counts as 0
    // and gives one.
    if (!source.empty())
        out << std::string(static_cast<size_t>(depth < 0 ? 0 : depth) + 1, '\t') << source << "\n";
}

void CPhysicalTemplate::ReadConditionParam(const XmlDocument& document, xml_node* element,
                                           PhysicalParams& params)
{
    xml_node* cond = document.GetChild(kCondParam, element);
    if (!cond)
        return;
    auto condition = std::make_unique<CCondition>();
    condition->LoadFromXml(document, cond);
    params.SetCondition(kCondParam, std::move(condition));
}

void CPhysicalTemplate::WriteConditionParam(std::ostream& out, const PhysicalParams& params, int depth)
{
    // Unlike an effect, a condition is written from the loaded object, not from its source text.
    if (const CCondition* condition = params.GetCondition(kCondParam))
        condition->Serialize(depth + 1, out);
}
