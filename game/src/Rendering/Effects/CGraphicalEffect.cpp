/*
 * Turns an effect name into a full description and holds the state of a running effect. Setup
 * tests the name against one case after another, leaves the fields it does not set at the
 * description's defaults and draws random values, so two calls with one name can differ. The
 * effect object keeps its own copy of that description, takes over the sprite or strip it is given
 * and starts its countdown at the description's life.
 */
#include "Rendering/Effects/CGraphicalEffect.h"

#include "Logic/CPhysical.h"
#include "Rendering/CDisplayable.h"
#include "Rendering/Effects/ILinearEffect.h"
#include "Utils/Random.h"

#include <algorithm>
#include <array>
#include <string_view>

namespace
{
// A plain counter without a lock: effects have to be constructed on one thread for their handles
// to stay unique.
CGraphicalEffect::Handle gNextHandle = 1;

// 1 + rand mod n.
std::string RandomNumber(uint32_t n)
{
    return std::to_string(RandomRange(1, n + 1));
}

bool StartsWith(const std::string& text, std::string_view prefix)
{
    // A text shorter than the prefix compares unequal, since compare cuts the range to the text's
    // length.
    return text.compare(0, prefix.size(), prefix) == 0;
}

void SetColor(GraphicalEffectDesc& desc, float red, float green, float blue, float alpha)
{
    desc.red = red;
    desc.green = green;
    desc.blue = blue;
    desc.alpha = alpha;
}

// Effects that are particle systems of the same name, alive for one moment
// of emission.
constexpr std::array<std::string_view, 18> kParticleEffects = {
    "acid",         "acid-cloud",  "storm-cloud", "acid-spray", "bloodsplatter", "firearrow-trail",
    "frost",        "heal",        "iceball",     "shield",     "smallfireball", "stars",
    "tinyfireball", "green-cloud", "flames",      "trail",      "smoke",         "lightball"};

// One family of numbered animations. Setup appends a number drawn from count directly to the
// folder, which therefore has to end in a slash.
struct Explosion
{
    std::string_view name;
    std::string_view folder;
    uint32_t count;
};
constexpr std::array<Explosion, 6> kExplosions = {{
    {"bullet-explosion", "core/anim/effects/test-explosions/", 16},
    {"bullet-explosion-mini", "core/anim/effects/test-explosions/mini/", 14},
    {"green-explosion", "core/anim/effects/green-explosions/", 16},
    {"green-explosion-mini", "core/anim/effects/green-explosions/mini/", 14},
    {"blue-explosion", "core/anim/effects/blue-explosions/", 16},
    {"blue-explosion-mini", "core/anim/effects/blue-explosions/mini/", 14},
}};
} // namespace

GraphicalEffectDesc CGraphicalEffect::Setup(const std::string& name)
{
    GraphicalEffectDesc desc;
    desc.name = name;
    if (name == "blood-splat")
    {
        desc.image = "data/effects/blood/blood" + RandomNumber(4) + ".png";
        // ShowSprite replaces this value with a size worked out from amount, 0.6 for the amount of
        // 10 below.
        desc.scale = 1.0f;
        desc.z = 85;
        desc.amount = 10.0f;
        desc.rotation = RandomFloatRange(0.0f, 360.0f);
        desc.behaviour = "blood-splat";
        desc.life = RandomFloatRange(8.0f, 12.0f);
        return desc;
    }
    for (const Explosion& explosion : kExplosions)
    {
        if (name == explosion.name)
        {
            desc.animation = std::string(explosion.folder) + RandomNumber(explosion.count);
            desc.life = 0.8f;
            // Leaving here keeps a matched explosion away from the chain below, whose last branch
            // would add the wave image and the shockwave behaviour.
            return desc;
        }
    }
    if (name == "hibernate")
    {
        desc.animation = "core/anim/effects/meditation";
        desc.life = 5.8f;
    }
    else if (name == "colorize-blue")
    {
        // The variants share the one name that IsColorize and ShowEffect test, and differ only in
        // their colour.
        desc.name = "colorize";
        SetColor(desc, 0.5f, 0.55f, 1.0f, 1.0f);
    }
    else if (name == "colorize-invisible")
    {
        desc.name = "colorize";
        SetColor(desc, 0.5f, 0.5f, 0.5f, 0.1f);
    }
    else if (name == "colorize-green")
    {
        desc.name = "colorize";
        SetColor(desc, 0.2f, 0.9f, 0.4f, 1.0f);
    }
    else if (name == "magic-circle" ||
             (name.size() == 14 && StartsWith(name, "magic-circle-") && name[13] >= '1' && name[13] <= '5'))
    {
        // The prefix has 13 characters, so the digit of a 14-character name is at index 13:
        // "magic-circle-3" gives magiccircle3.png, while the plain name draws its number.
        const std::string number = name.size() == 14 ? std::string(1, name[13]) : RandomNumber(5);
        desc.image = "data/effects/magic/magiccircle" + number + ".png";
        desc.z = 85;
        desc.behaviour = "magic-circle";
        desc.scale = 2.5f;
    }
    else if (name == "item-circle")
    {
        desc.image = "data/effects/item-circle.png";
        desc.z = 84;
        desc.behaviour = "item-circle";
        desc.scale = 1.0f;
        // Lets DetachFromPhysical end the circle early instead of leaving it to run out its 20
        // seconds.
        desc.endsWithPhysical = true;
        desc.life = 20.0f;
    }
    else if (name == "entangle")
    {
        desc.rotation = RandomFloatRange(0.0f, 360.0f);
        desc.image = "data/effects/entangle.png";
        desc.behaviour = "enlarge-then-disappear";
        desc.scale = 0.95f;
    }
    else if (StartsWith(name, "laser") || StartsWith(name, "lightning") ||
             StartsWith(name, "straight-lightning"))
    {
        // With no image, animation or particle system set, ShowEffect goes on to test the name and
        // builds a strip.
        desc.life = 0.5f;
    }
    else if (std::find(kParticleEffects.begin(), kParticleEffects.end(), name) != kParticleEffects.end())
    {
        desc.particleSystem = name;
        desc.life = 0.01f;
    }
    else if (name == "frost-wave")
    {
        desc.image = "data/effects/frost-wave.png";
        desc.life = 0.16f;
        desc.scale = 6.0f;
        SetColor(desc, 0.1f, 0.5f, 1.0f, 1.0f);
        desc.behaviour = "shockwave";
    }
    else if (name == "fire-circle-shockwave")
    {
        desc.rotation = RandomFloatRange(0.0f, 360.0f);
        desc.image = "data/effects/firecircle.png";
        desc.scale = 6.0f;
        desc.life = 0.4f;
        desc.behaviour = "shockwave";
    }
    else if (name == "ice-circle-shockwave")
    {
        desc.rotation = RandomFloatRange(0.0f, 360.0f);
        desc.image = "data/effects/wave.png";
        desc.scale = 6.0f;
        desc.life = 0.4f;
        SetColor(desc, 0.1f, 0.5f, 1.0f, 1.0f);
        desc.behaviour = "shockwave";
    }
    else
    {
        // Every name not matched above ends here, so a misspelt one shows a wave rather than
        // nothing.
        desc.image = "data/effects/wave.png";
        desc.scale = 2.0f;
        desc.behaviour = "shockwave";
    }
    return desc;
}

// mTimeLeft is declared before mDesc and so is initialised first; it has to read the parameter, as
// the member is not constructed yet.
CGraphicalEffect::CGraphicalEffect(const GraphicalEffectDesc& desc, std::unique_ptr<CDisplayable> sprite,
                                   std::unique_ptr<ILinearEffect> strip)
    : mTimeLeft(desc.life), mDesc(desc), mSprite(std::move(sprite)), mStrip(std::move(strip)),
      mHandle(gNextHandle++)
{
}

// Defined here because unique_ptr needs the complete sprite and strip types to delete them, and
// the header only declares them.
CGraphicalEffect::~CGraphicalEffect() = default;

// Replaces the physical followed so far; null ends the following. Colours are not recomputed here,
// so a caller that attaches a tint has to run Retint afterwards.
void CGraphicalEffect::Follow(CPhysical* physical)
{
    mFollowed = physical;
}
