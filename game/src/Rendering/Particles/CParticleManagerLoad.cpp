// Reading the particle template file.
#include "Rendering/Particles/CParticleManager.h"

#include "Rendering/Particles/CSpriteRenderer.h"
#include "Rendering/Particles/affectors/CFooAffector.h"
#include "Rendering/Particles/affectors/CIncremental.h"
#include "Rendering/Particles/affectors/CMerge.h"
#include "Rendering/Particles/affectors/CMerge3.h"
#include "Rendering/Particles/affectors/CPointMass.h"
#include "Rendering/Particles/affectors/CRandom.h"
#include "Rendering/Particles/affectors/CSprayAffector.h"
#include "Utils/Hash.h"
#include "Utils/Diagnostics.h"

#include <cmath>

namespace part
{
namespace
{
// Far more than any effect shows; a count beyond it is a broken file, whose
// allocation would fail.
constexpr int kMaxParticleCount = 1000000;

// Visits the children in file order, which merge affectors depend on. The next sibling is fetched
// after read returns, so read must leave its node in the document.
template <typename F>
void ForEachChild(xml_node* root, const char* name, F read)
{
    for (xml_node* node = root->first_node(name); node; node = node->next_sibling(name))
        read(node);
}

// A start and end of the renderer's rectangles that the renderer can draw:
// a range inside 0..n, or one fixed index below n.
bool IsValidTextureRange(int32_t start, int32_t end, size_t n)
{
    // Signed 64 bits keep the comparison with end signed; against a size_t a negative end would
    // turn into a huge number.
    const int64_t count = static_cast<int64_t>(n);
    if (start < 0 || end > count)
        return false;
    // With 8 rectangles, 7 to 7 is one valid index and 8 to 8 is refused, although 0 to 8 passes
    // as a range.
    if (start == end)
        return start < count;
    // A reversed range such as 5 to 3 is refused.
    return start < end;
}
} // namespace

// Reads in order of dependence: emitters, then affectors, then the systems that refer to both by
// name, so the order of these groups in the file does not matter. Definitions are added to those
// already registered and never replace them, so loading a second file keeps the earlier entry for
// a repeated name. The renderer's rectangles must be there first, because ReadEmiter checks
// against their count.
bool CParticleManager::LoadTemplates(const std::string& fileName)
{
    XmlDocument document(fileName, "root");
    if (document.GetString("type") != "particles")
        return false;
    xml_node* root = document.GetRoot();
    ForEachChild(root, "emiter", [&](xml_node* node) { ReadEmiter(document, node); });
    // Registered before the file's own affectors, so that merges can name it, ReadSystem can fall
    // back on it, and an affector called foo in the file is dropped.
    RegisterAffector("foo", std::make_unique<affector::CFooAffector>());
    ForEachChild(root, "affector", [&](xml_node* node) { ReadAffector(document, node); });
    ForEachChild(root, "particlesystem", [&](xml_node* node) { ReadSystem(document, node); });
    return true;
}

// Starts from the defaults of EmiterTemplate and overwrites only what the file has an element for;
// once an element is present, all the fields it covers are assigned. The template is registered at
// the end, after its texture range and interval are checked, so a refused emitter leaves no trace
// and the systems that name it are skipped in turn.
void CParticleManager::ReadEmiter(const XmlDocument& doc, xml_node* node)
{
    const std::string name = doc.GetString("name", node);
    auto emiter = std::make_unique<EmiterTemplate>();
    EmiterTemplate& t = *emiter;
    // The value is the time between slots, not a rate: a larger number brings particles into use
    // more slowly.
    if (xml_node* e = node->first_node("speed"))
        t.interval = doc.GetFloat("value", e);
    if (xml_node* e = node->first_node("life"))
    {
        // The starting life of a particle; it also sets the starting alpha in GiveBirth, where 1
        // or more means opaque.
        t.lifeMin = doc.GetFloat("min", e);
        t.lifeMax = doc.GetFloat("max", e);
    }
    if (xml_node* e = node->first_node("textures"))
    {
        t.textureStart = doc.GetInt("start", e);
        t.textureEnd = doc.GetInt("end", e);
    }
    if (xml_node* e = node->first_node("rotation"))
    {
        t.rotationMin = doc.GetFloat("min", e);
        t.rotationMax = doc.GetFloat("max", e);
    }
    if (xml_node* e = node->first_node("size"))
    {
        t.sizeMin = doc.GetFloat("min", e);
        t.sizeMax = doc.GetFloat("max", e);
    }
    if (xml_node* e = node->first_node("color"))
    {
        // Bytes: only the low eight bits of each value count.
        const sf::Color color(static_cast<sf::Uint8>(doc.GetInt("r", e)),
                              static_cast<sf::Uint8>(doc.GetInt("g", e)),
                              static_cast<sf::Uint8>(doc.GetInt("b", e)), 255);
        // The file gives one colour, so both ends are equal and particles do not vary in colour. A
        // value of 300 is stored as 44. The alpha of 255 does not reach the particles, because
        // GiveBirth sets theirs from their life.
        t.colorMin = color;
        t.colorMax = color;
    }
    if (xml_node* e = node->first_node("circle"))
    {
        // A ring given in the file is meant to be used.
        t.circle = true;
        // Angles go to sine and cosine unconverted, so they are in radians. The radii are in
        // tiles, since GiveBirth scales to pixels only after adding them to the position.
        t.angleMin = doc.GetFloat("ang-min", e);
        t.angleMax = doc.GetFloat("ang-max", e);
        t.radiusMin = doc.GetFloat("radius-min", e);
        t.radiusMax = doc.GetFloat("radius-max", e);
    }
    if (xml_node* mods = node->first_node("mods"))
    {
        // The elements under mods share names with those above but fill other fields: here life is
        // the fade, and rotation and size are speeds, not starting values.
        if (xml_node* e = mods->first_node("life"))
        {
            t.fadeMin = doc.GetFloat("min", e);
            t.fadeMax = doc.GetFloat("max", e);
        }
        if (xml_node* e = mods->first_node("rotation"))
        {
            t.rotationSpeedMin = doc.GetFloat("min", e);
            t.rotationSpeedMax = doc.GetFloat("max", e);
        }
        if (xml_node* e = mods->first_node("size"))
        {
            t.scaleSpeedMin = doc.GetFloat("min", e);
            t.scaleSpeedMax = doc.GetFloat("max", e);
        }
        if (xml_node* e = mods->first_node("force"))
        {
            // Despite the element's name these are the limits of the starting velocity, which
            // GiveBirth picks for x and y separately.
            t.velocityXMin = doc.GetFloat("x-min", e);
            t.velocityYMin = doc.GetFloat("y-min", e);
            t.velocityXMax = doc.GetFloat("x-max", e);
            t.velocityYMax = doc.GetFloat("y-max", e);
        }
    }

    // With no rectangles loaded every range fails the check, even 0 to 0, and all emitters are
    // refused.
    const size_t rects = renderer::CSpriteRenderer::GetSingleton()->GetRectCount();
    if (!IsValidTextureRange(t.textureStart, t.textureEnd, rects))
    {
        Diagnostics::Printf("ERROR: Invalid textures range in emiter %s ( range starts at %d and end at %d )\n",
                     name.c_str(), t.textureStart, t.textureEnd);
        return;
    }
    // A slot per interval: at 0 or less the slots would never stop growing.
    if (!(t.interval > 0.0f) || !std::isfinite(t.interval))
    {
        // NaN ends up here as well, because a greater-than test on it is false; infinity passes
        // that test and is caught by isfinite.
        Diagnostics::Printf("ERROR: Invalid speed in emiter %s ( %f, it must be above 0 )\n", name.c_str(),
                     static_cast<double>(t.interval));
        return;
    }
    // A name that is already taken keeps its first template, and this one is destroyed without a
    // message.
    mEmiterTemplates.emplace(SuperFastHash64(name), std::move(emiter));
}

// The map takes ownership. When the name is taken, the new affector is destroyed, so a caller must
// not keep a pointer to it.
bool CParticleManager::RegisterAffector(const std::string& name,
                                        std::unique_ptr<affector::IAffector> affector)
{
    return mAffectors.emplace(SuperFastHash64(name), std::move(affector)).second;
}

// Builds the affector that the type attribute names and registers it under its own name. Elements
// that are absent leave the defaults of the class in place. An unknown type, or a merge without
// its first two parts, is reported and registers nothing; a system naming it later gets the foo
// affector.
void CParticleManager::ReadAffector(const XmlDocument& doc, xml_node* node)
{
    const std::string type = doc.GetString("type", node);
    const std::string name = doc.GetString("name", node);
    std::unique_ptr<affector::IAffector> made;
    if (type == "incremental")
    {
        auto a = std::make_unique<affector::CIncremental>();
        if (xml_node* e = node->first_node("life"))
            a->mLife = doc.GetFloat("value", e);
        if (xml_node* e = node->first_node("size"))
            a->mSize = doc.GetFloat("value", e);
        if (xml_node* e = node->first_node("rotation"))
            a->mRotation = doc.GetFloat("value", e);
        // The three vectors are read alike, so each element name is paired with the address of the
        // field it fills; absent elements leave their field alone.
        for (auto [element, field] : {std::pair{"velocity", &a->mVelocity}, std::pair{"force", &a->mForce},
                                      std::pair{"gravity", &a->mGravity}})
            if (xml_node* e = node->first_node(element))
                *field = sf::Vector2f(doc.GetFloat("x", e), doc.GetFloat("y", e));
        made = std::move(a);
    }
    else if (type == "random")
    {
        auto a = std::make_unique<affector::CRandom>();
        if (xml_node* e = node->first_node("size"))
        {
            a->mSizeMin = doc.GetFloat("min", e);
            a->mSizeMax = doc.GetFloat("max", e);
        }
        if (xml_node* e = node->first_node("rotation"))
        {
            a->mRotationMin = doc.GetFloat("min", e);
            a->mRotationMax = doc.GetFloat("max", e);
        }
        if (xml_node* e = node->first_node("life"))
        {
            a->mLifeMin = doc.GetFloat("min", e);
            a->mLifeMax = doc.GetFloat("max", e);
        }
        if (xml_node* e = node->first_node("velocity"))
        {
            a->mVelocityXMin = doc.GetFloat("x-min", e);
            a->mVelocityXMax = doc.GetFloat("x-max", e);
            a->mVelocityYMin = doc.GetFloat("y-min", e);
            a->mVelocityYMax = doc.GetFloat("y-max", e);
        }
        made = std::move(a);
    }
    else if (type == "spray")
    {
        auto a = std::make_unique<affector::CSprayAffector>();
        // Any value other than 0 switches it on, negative ones included.
        if (xml_node* e = node->first_node("random"))
            a->mRandom = doc.GetInt("value", e) != 0;
        if (xml_node* e = node->first_node("radius"))
        {
            a->mXMin = doc.GetFloat("min-x", e);
            a->mXMax = doc.GetFloat("max-x", e);
            a->mYMin = doc.GetFloat("min-y", e);
            a->mYMax = doc.GetFloat("max-y", e);
        }
        made = std::move(a);
    }
    else if (type == "pointmass")
    {
        auto a = std::make_unique<affector::CPointMass>();
        if (xml_node* e = node->first_node("mass"))
            a->mMass = doc.GetFloat("value", e);
        if (xml_node* e = node->first_node("field"))
        {
            const float min = doc.GetFloat("min", e);
            const float max = doc.GetFloat("max", e);
            // The limits are kept squared: a field from 2 to 5 is stored as 4 and 25. Code that
            // sets these fields directly has to square its values too.
            a->mFieldMinSquared = min * min;
            a->mFieldMaxSquared = max * max;
        }
        made = std::move(a);
    }
    else if (type == "merge")
    {
        // Only affectors registered so far can be found, so the parts of a merge must stand above
        // it in the file, or be foo. The merge receives plain pointers, while the map goes on
        // owning the parts.
        affector::IAffector* a = FindAffector(doc.GetString("a", node));
        affector::IAffector* b = FindAffector(doc.GetString("b", node));
        if (!a || !b)
        {
            Diagnostics::Line("Error at affector merge - not found affectors to merge!");
            return;
        }
        // The third part is optional. A name that is not found counts as absent, so a misspelt c
        // gives a merge of two without any message.
        if (affector::IAffector* c = FindAffector(doc.GetString("c", node)))
            made = std::make_unique<affector::CMerge3>(a, b, c);
        else
            made = std::make_unique<affector::CMerge>(a, b);
    }
    else
    {
        Diagnostics::Printf("Not known affector type - %s\n", type.c_str());
        return;
    }
    // The result is ignored: a second affector with the same name is dropped silently and the
    // first stays in use.
    RegisterAffector(name, std::move(made));
}

// Ties a registered affector and emitter together under the system's name. The two are treated
// differently when missing: an affector is replaced by foo, but without an emitter the system is
// skipped. The record only borrows both pointers from the manager's maps, so those entries must
// outlive it.
void CParticleManager::ReadSystem(const XmlDocument& doc, xml_node* node)
{
    const std::string name = doc.GetString("name", node);
    const std::string affectorName = doc.GetString("affector", node);
    const std::string emiterName = doc.GetString("emiter", node);

    affector::IAffector* affector = FindAffector(affectorName);
    if (!affector)
    {
        Diagnostics::Printf("ERROR: Affector %s doesn't exist (particle system - %s)\nSetting foo affector instead.\n",
            affectorName.c_str(), name.c_str());
        // LoadTemplates registers foo before it reads any system, so this lookup succeeds.
        affector = FindAffector("foo");
    }
    const EmiterTemplate* emiter = FindEmiterTemplate(emiterName);
    if (!emiter)
    {
        Diagnostics::Printf("ERROR: Emiter %s doesn't exist (particle system - %s)\nCritical error - skiping this particle "
            "system\n",
            emiterName.c_str(), name.c_str());
        return;
    }
    // No particles would never finish; a negative or absurd count cannot be
    // allocated.
    const int count = doc.GetInt("count", node);
    // The limit itself is allowed: 1000000 passes and 1000001 is refused.
    if (count <= 0 || count > kMaxParticleCount)
    {
        Diagnostics::Printf("ERROR: Invalid particle count %d (particle system - %s), it must be 1 to %d; the "
                     "particle system is skipped\n",
                     count, name.c_str(), kMaxParticleCount);
        return;
    }
    const std::string blend = doc.GetString("blendmode", node);
    // Stays 0, the normal mode, for an empty, "normal" or unknown name; only the unknown one gives
    // a warning, and the system is still registered.
    int32_t blendMode = 0;
    if (blend == "add")
        blendMode = 1;
    else if (blend == "multiply")
        blendMode = 2;
    else if (blend == "none")
        blendMode = 3;
    else if (!blend.empty() && blend != "normal")
        Diagnostics::Printf("WARNING: incorrect blend mode (particle system - %s, assuming normal blend mode.",
                     name.c_str());

    auto record = std::make_unique<ParticleSystemTemplate>();
    record->mAffector = affector;
    record->count = count;
    record->emiter = emiter;
    // Fixed for every system and not read from the file; a positive lifetime passed to one of the
    // Create methods takes the place of the system's own.
    record->lifetimeMin = 10.0f;
    record->lifetimeMax = 15.0f;
    record->blendMode = blendMode;
    // Callers create systems by this handle, so they must hash the name with the same function.
    record->handle = SuperFastHash64(name);
    // The key refers to a field inside the record, which stays at its address when ownership moves
    // to the map. If the handle is taken, the earlier template stays and this one is destroyed.
    mSystemTemplates.emplace(record->handle, std::move(record));
}
} // namespace part
