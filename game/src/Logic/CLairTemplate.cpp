/*
 * Reads one kind of lair from XML and makes lairs of it. ReadXml keeps ranges, from which
 * CreatePhysical draws a limit and a rate for each lair, so lairs of one kind can differ. The
 * monster count belongs to the single map object instead: ReadParams takes it from the object's
 * element, ApplyParams sets it on the lair and WriteParams writes it out again. Values that rule
 * out spawning bring a warning, but the template still loads.
 */
#include "Logic/CLairTemplate.h"

#include "CRand.h"
#include "Logic/CLair.h"
#include "Logic/CPhysicalManager.h"
#include "Logic/PhysicalCategory.h"
#include "Utils/Diagnostics.h"
#include "Utils/Random.h"
#include "resourcemanager/CResourceManager.h"

namespace
{
// Serves as the element's name and as the key in the params. WriteParams spells the tag out
// itself, so a new name has to be changed there too.
const char* const kMonsterCount = "monster-count";
// What a lair spawns without a monster count: no limit.
constexpr int kNoMonsterCount = -1;
} // namespace

void CLairTemplate::Warn(const std::string& cause) const
{
    Diagnostics::Line("warning: CLairTemplate::ReadXml: " + mFileName + ": " + cause +
                      ", the lair never spawns");
}

bool CLairTemplate::ReadXml(const XmlDocument& document)
{
    if (!HasType(document, "lair"))
        return false;
    CActorTemplate::ReadXml(document);
    xml_node* limit = document.GetChild("spawnLimit");
    mSpawnLimitMin = static_cast<int16_t>(document.GetInt("min", limit, 0));
    mSpawnLimitMax = static_cast<int16_t>(document.GetInt("max", limit, 0));
    // One end above 0 is enough to pass: a range of 0 to 3 can draw a usable limit, though a lair
    // that draws 0 lets nothing out.
    if (mSpawnLimitMin <= 0 && mSpawnLimitMax <= 0)
        Warn(limit ? "no spawn limit above 0" : "no \"spawnLimit\"");
    xml_node* rate = document.GetChild("spawnRate");
    mSpawnRateMin = document.GetFloat("min", rate, 0.0f);
    mSpawnRateMax = document.GetFloat("max", rate, 0.0f);
    // The negated comparison also catches NaN, which a test for "<= 0" would let through.
    if (!(mSpawnRateMin > 0.0f) && !(mSpawnRateMax > 0.0f))
        Warn("no spawn rate above 0");
    xml_node* position = document.GetChild("spawnPosition");
    mSpawnPositionX = document.GetFloat("x", position, 0.0f);
    mSpawnPositionY = document.GetFloat("y", position, 0.0f);
    xml_node* grouping = document.GetChild("grouping-hint");
    mGroupingHint = grouping ? document.GetInt("", grouping, 1) : 1;
    if (mGroupingHint <= 0)
        Warn("a \"grouping-hint\" of " + std::to_string(mGroupingHint));
    mSpawnSound = document.GetString("filename", document.GetChild("spawnSound"));
    // Without this, a second reading into the same template would append its files to the old
    // ones.
    mMonsterFiles.clear();
    for (xml_node* monster = document.GetChild("monster"); monster;
         monster = monster->next_sibling("monster"))
        mMonsterFiles.push_back(document.GetString("filename", monster));
    return true;
}

void CLairTemplate::AddAnimations(CAnimationPictures& pictures) const
{
    CActorTemplate::AddAnimations(pictures);
    // The monsters' templates, as its lairs read them when they were made;
    // their own animations only, as a lair may let out lairs.
    const System::Resource::CResourceManager* resources = System::Resource::CResourceManager::GetSingleton();
    // The qualified call bypasses the virtual override: a lair that lists its own file would
    // otherwise call itself without end. An entry that is null or no actor template fails the cast
    // and is passed over.
    for (const std::string& file : mMonsterFiles)
        if (const auto* monster =
                dynamic_cast<const CActorTemplate*>(resources->GetResource(SuperFastHash64(file))))
            monster->CActorTemplate::AddAnimations(pictures);
}

CPhysical* CLairTemplate::CreatePhysical(const std::wstring& name)
{
    CLair* lair = CPhysicalManager::GetSingleton()->Create<CLair>(name);
    if (!lair)
        return nullptr;
    // From the minimum to the maximum, both included; an empty range draws
    // nothing.
    const int span = mSpawnLimitMax + 1 - mSpawnLimitMin;
    int limit = mSpawnLimitMin;
    // A range of 3 to 5 has a span of 3, so the limit is 3 plus 0, 1 or 2. A maximum one below the
    // minimum gives a span of 0, by which the remainder cannot be taken.
    if (span != 0)
    {
        CRand::GetSingleton();
        limit += EngineRand() % span;
    }
    const float rate = Lerp(mSpawnRateMin, mSpawnRateMax, RandomFloat());
    InitActor(lair, RandomFloat());
    // Must be set before SetNewWaveDelay below, which would otherwise work out the interval from
    // the default rate of CLair.
    lair->mSpawnRate = rate;
    lair->mCategory = PHYSICAL_LAIR;
    lair->mSpawnLimit = limit;
    lair->mSpawnOffset = sf::Vector2f(mSpawnPositionX, mSpawnPositionY);
    lair->mSpawnSound = mSpawnSound;
    lair->mGroupingHint = mGroupingHint;
    lair->mGenre = mGenre;
    for (const std::string& file : mMonsterFiles)
        lair->AddMonsterTemplate(file);
    // Lairs of one map start out of step.
    lair->SetNewWaveDelay();
    return lair;
}

std::unique_ptr<PhysicalParams> CLairTemplate::ReadParams(const XmlDocument& document, xml_node* element,
                                                          std::unique_ptr<PhysicalParams> params)
{
    if (!params)
        params = std::make_unique<PhysicalParams>();
    // Without the element nothing is stored, and ApplyParams then leaves the lair's own count
    // alone.
    if (xml_node* count = document.GetChild(kMonsterCount, element))
        params->SetInt(kMonsterCount, document.GetInt("", count, kNoMonsterCount));
    return CActorTemplate::ReadParams(document, element, std::move(params));
}

void CLairTemplate::ApplyParams(CPhysical* physical, const PhysicalParams* params)
{
    if (!params)
        return;
    if (CLair* lair = dynamic_cast<CLair*>(physical); lair && params->Has(kMonsterCount))
        lair->mMonsterCount = params->GetInt(kMonsterCount, kNoMonsterCount);
    CActorTemplate::ApplyParams(physical, params);
}

void CLairTemplate::WriteParams(std::ostream& out, const PhysicalParams* params, int depth)
{
    if (!params)
        return;
    if (params->Has(kMonsterCount))
        out << "<monster-count>" << params->GetInt(kMonsterCount, kNoMonsterCount) << "</monster-count>\n";
    CActorTemplate::WriteParams(out, params, depth);
}
