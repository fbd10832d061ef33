/*
 * Starts, ages and removes the effects shown in the world. Init registers for frames and fills the
 * keyframe table that behaviours are looked up in. ShowEffect chooses between a sprite, a particle
 * system, a tint and a strip, and whatever it keeps goes into mEffects. FrameStarted moves each
 * effect along its life and removes the finished ones after its loop. A tint is only an entry in
 * that list: Retint works out a physical's colour from the entries present, so it has to run after
 * the list has changed.
 */
#include "Rendering/Effects/CGraphicalEffects.h"

#include "CGame.h"
#include "Logic/CPhysical.h"
#include "Rendering/CDisplayable.h"
#include "Rendering/CDrawableManager.h"
#include "Rendering/Effects/CLightning.h"
#include "Rendering/Effects/CStraightLightning.h"
#include "Rendering/Particles/CParticleManager.h"
#include "Rendering/Particles/CSpriteRenderer.h"
#include "Rendering/animations/AnimationState.h"
#include "Utils/Diagnostics.h"
#include "Utils/Hash.h"
#include "Utils/MathsFunc.h"
#include "Utils/Units.h"
#include "Utils/XmlDocument.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <set>

namespace
{
// Keyframe lists by behaviour name. GetBehaviour returns references into this map, so an entry
// must not be erased while one is in use.
std::map<std::string, std::vector<EffectKeyframe>> gsAnimation;

bool StartsWith(const std::string& text, const char* prefix)
{
    // Searching backwards from position 0 can match only at the very start, so the rest of the
    // text is not scanned.
    return text.rfind(prefix, 0) == 0;
}

// Twenty keyframes of equal duration, so with the item circle's life of 20 seconds each covers one
// second. Two bring it in, sixteen hold it at full size and opacity while it turns, and two shrink
// it; the last one is held for the final second.
std::vector<EffectKeyframe> ItemCircleFrames()
{
    std::vector<EffectKeyframe> frames = {{1.0f, 0.75f, 0.0f, 0.0f}, {1.0f, 1.0f, 0.75f, 90.0f}};
    const float cycle[] = {180.0f, 270.0f, 0.0f, 90.0f};
    for (int i = 0; i < 16; ++i)
        frames.push_back({1.0f, 1.0f, 1.0f, cycle[i % 4]});
    frames.push_back({1.0f, 0.6f, 0.9f, 180.0f});
    frames.push_back({1.0f, 0.2f, 0.5f, 270.0f});
    return frames;
}

// Durations are weights, not seconds: FetchFrame divides them by their sum and stretches the list
// over the effect's life. A closing keyframe of duration 0 takes no time itself and gives the
// values reached at the very end.
void FillBehaviours()
{
    gsAnimation["shockwave"] = {{0.27f, 0.001f, 1.0f, 0.0f}, {0.0f, 1.0f, 0.0f, 0.0f}};
    gsAnimation["enlarge-then-disappear"] = {{0.225f, 0.001f, 0.0f, 10.0f},
                                             {0.225f, 0.5f, 1.0f, 5.0f},
                                             {2.0f, 1.0f, 1.0f, 0.0f},
                                             {0.45f, 1.0f, 1.0f, 0.0f},
                                             {0.0f, 1.0f, 0.0f, 0.0f}};
    // The weights add up to 10.75, so for a splat living 8 seconds the growing part lasts 8 * 0.75
    // / 10.75, about 0.56 seconds.
    gsAnimation["blood-splat"] = {{0.75f, 0.001f, 0.0f, 0.0f},
                                  {5.0f, 1.0f, 1.0f, 0.0f},
                                  {5.0f, 1.0f, 1.0f, 0.0f},
                                  {0.0f, 1.0f, 0.0f, 0.0f}};
    gsAnimation["magic-circle"] = {{0.25f, 1.0f, 0.0f, 0.0f},
                                   {0.15f, 1.25f, 1.0f, 22.5f},
                                   {0.15f, 1.5f, 0.6f, 45.0f},
                                   {0.15f, 1.75f, 0.25f, 67.5f},
                                   {0.0f, 2.0f, 0.0f, 90.0f}};
    gsAnimation["item-circle"] = ItemCircleFrames();
}

// Where the physical's laser or lightning starts: its position moved by the
// offsets across and along its facing.
sf::Vector2f StartOf(const CPhysical& physical, const GraphicalEffectDesc& desc)
{
    const sf::Vector2f facing = AngleToDirection(static_cast<float>(physical.mRotation));
    const sf::Vector2f side = RotateVector(90, facing);
    return physical.mPosition + side * desc.offsetX + facing * desc.offsetY;
}
} // namespace

CGraphicalEffects::CGraphicalEffects()
{
    Diagnostics::Line("CGraphicalEffects::CGraphicalEffects()");
}

CGraphicalEffects::~CGraphicalEffects()
{
    Diagnostics::Line("CGraphicalEffects::~CGraphicalEffects()");
}

bool CGraphicalEffects::Init(const std::string& fileName)
{
    CGame::GetSingleton()->AddFrameListener(this);
    XmlDocument document(fileName, "root");
    if (document.GetString("type") != "effects-system")
        return false;
    const std::string renderer = document.GetString("config", document.GetChild("prenderer"));
    if (!part::renderer::CSpriteRenderer::GetSingleton()->LoadConfig(renderer))
        return false;
    const std::string particles = document.GetString("config", document.GetChild("particles"));
    if (!part::CParticleManager::GetSingleton()->LoadTemplates(particles))
        return false;
    // Runs only once both particle parts have loaded; without it GetBehaviour finds nothing and
    // sprites keep their description's plain size and tint.
    FillBehaviours();
    return true;
}

const std::vector<EffectKeyframe>& CGraphicalEffects::GetBehaviour(const std::string& name)
{
    // Static, because the function returns a reference that has to outlive the call.
    static const std::vector<EffectKeyframe> kNone;
    const auto found = gsAnimation.find(name);
    return found == gsAnimation.end() ? kNone : found->second;
}

// Finds the keyframe whose share of the life holds p and blends linearly towards the next one. The
// shockwave's first keyframe spans the whole life, so p = 0.5 gives the scale 0.5 * 1.0 + 0.5 *
// 0.001 = 0.5005 and the alpha 0.5. An empty list gives a default keyframe and a warning.
EffectKeyframe CGraphicalEffects::FetchFrame(const std::vector<EffectKeyframe>& frames, float p)
{
    EffectKeyframe result;
    if (frames.empty())
    {
        Diagnostics::Printf(
            "warning: CGraphicalEffects::FetchFrame: frames are null, probably timePosition=%f exceeds 1.0\n",
            static_cast<double>(p));
        return result;
    }
    // Rounding of the running ends (or a step past the life) must not fall
    // off the end and flash the sprite at full size: the last keyframe holds.
    p = std::clamp(std::isnan(p) ? 0.0f : p, 0.0f, 1.0f);
    float total = 0.0f;
    for (const EffectKeyframe& frame : frames)
        total += frame.duration;
    const size_t last = frames.size() - 1;
    float end = 0.0f;
    for (size_t k = 0; k < frames.size(); ++k)
    {
        const float start = end;
        end += total > 0.0f ? frames[k].duration / total : 0.0f;
        // The first span ending at or after p is taken. If rounding leaves the sum of the shares
        // just below 1, the walk reaches the last keyframe, which has no successor to blend with
        // and is used as it is.
        if (!(p <= end) && k != last)
            continue;
        if (k == last)
        {
            result.scale = frames[k].scale;
            result.alpha = frames[k].alpha;
            result.rotation = frames[k].rotation;
            return result;
        }
        // A span of no width counts as finished and takes the next keyframe's values, which also
        // avoids dividing by zero.
        const float e = end > start ? (p - start) / (end - start) : 1.0f;
        const EffectKeyframe& a = frames[k];
        const EffectKeyframe& b = frames[k + 1];
        result.scale = e * b.scale + (1.0f - e) * a.scale;
        result.alpha = e * b.alpha + (1.0f - e) * a.alpha;
        result.rotation = e * b.rotation + (1.0f - e) * a.rotation;
        return result;
    }
    return result;
}

// The keyframe multiplies the description's size and alpha, adds to its rotation and leaves red,
// green and blue alone. The effect must have a sprite; callers make sure of it, as nothing is
// tested here.
void CGraphicalEffects::ApplyKeyframe(CGraphicalEffect& effect, const EffectKeyframe& frame)
{
    const GraphicalEffectDesc& desc = effect.GetDesc();
    CDisplayable* sprite = effect.GetSprite();
    sprite->SetUniformSize(desc.scale * frame.scale);
    sprite->SetColor(desc.red, desc.green, desc.blue, desc.alpha * frame.alpha);
    sprite->mSprite.setRotation(ToSfmlRotation(desc.rotation + frame.rotation));
}

// The returned pointer survives growth of the list, because the vector holds pointers and not the
// effects themselves. It dangles once the effect is removed, so later access should go by handle.
CGraphicalEffect* CGraphicalEffects::Append(std::unique_ptr<CGraphicalEffect> effect)
{
    mEffects.push_back(std::move(effect));
    return mEffects.back().get();
}

CGraphicalEffect* CGraphicalEffects::ShowSprite(const GraphicalEffectDesc& source,
                                                const sf::Vector2f& position, CPhysical* from)
{
    std::unique_ptr<CDisplayable> owned(CDrawableManager::GetSingleton()->CreateDisplayable(source.z));
    CDisplayable* sprite = owned.get();
    if (!sprite)
    {
        Diagnostics::Line("error: CGraphicalEffects::ShowEffect, displayable is null, returning");
        return nullptr;
    }
    // A copy, since life, rotation and scale may be adjusted below before the effect stores the
    // description.
    GraphicalEffectDesc desc = source;
    const bool frostWave = desc.name == "frost-wave";
    if (from)
    {
        sprite->SetPosition(from->mPosition);
        if (frostWave)
        {
            sprite->mSprite.setRotation(ToSfmlRotation(static_cast<float>(from->mRotation)));
            // ApplyKeyframe sets the sprite's rotation from the description, so without this line
            // the turn made above would be lost.
            desc.rotation = static_cast<float>(from->mRotation);
            desc.life = 0.16f;
        }
    }
    else
        sprite->SetPosition(position);

    if (!desc.animation.empty())
    {
        sprite->SetAnimation(desc.animation);
        if (AnimationState* state = sprite->GetAnimationState())
        {
            // The effect moves the animation along its own life.
            state->looping = false;
            state->stopped = true;
        }
    }
    else
        sprite->SetStaticImage(desc.image, -1, 0.0f);

    // Limits the scale to between 0.465 (amount 1 or less) and 1.05 (amount 40 or more). It has to
    // come before the effect is built, which copies the description.
    if (desc.name == "blood-splat")
        desc.scale = (std::clamp(desc.amount, 1.0f, 40.0f) * 1.5f + 45.0f) * 0.01f;

    auto effect = std::make_unique<CGraphicalEffect>(desc, std::move(owned), nullptr);
    // The description's own size, tint and turn; a behaviour scales them
    // from its first keyframe on.
    ApplyKeyframe(*effect, EffectKeyframe());
    if (!desc.behaviour.empty())
    {
        // An unknown behaviour is only reported: the sprite is still shown and lives out its time
        // without keyframes.
        if (gsAnimation.find(desc.behaviour) == gsAnimation.end())
            Diagnostics::Printf(
                "warning: CGraphicalEffect::Prepare - effectAnimation `%s' not found in gsAnimation map\n",
                desc.behaviour.c_str());
        const std::vector<EffectKeyframe>& frames = GetBehaviour(desc.behaviour);
        // Applied at once, as a shockwave would otherwise stand at full size until the next step
        // instead of at 0.001 of it.
        if (!frames.empty())
            ApplyKeyframe(*effect, frames.front());
    }
    // A frost wave takes place and direction from the physical once and then stays where it
    // started.
    if (from && !frostWave)
        effect->Follow(from);
    return Append(std::move(effect));
}

// The first matching kind wins: an image or animation goes before a particle system, and the name
// decides only when the description has none of these.
CGraphicalEffect* CGraphicalEffects::ShowEffect(const GraphicalEffectDesc& desc, const sf::Vector2f& position,
                                                CPhysical* from, CPhysical* to)
{
    if (!desc.image.empty() || !desc.animation.empty())
        return ShowSprite(desc, position, from);

    if (!desc.particleSystem.empty())
    {
        part::CParticleManager* particles = part::CParticleManager::GetSingleton();
        const uint64_t handle = SuperFastHash64(desc.particleSystem);
        if (from)
            particles->CreateSystemOn(from, handle, desc.life);
        else
            particles->CreateSystemAt(position, handle, desc.life);
        return nullptr;
    }

    if (desc.name == "colorize")
    {
        if (!from)
            return nullptr;
        // Has neither sprite nor strip. It must follow the physical and be in the list before
        // Retint runs, or its colour would not be counted.
        auto effect = std::make_unique<CGraphicalEffect>(desc, nullptr, nullptr);
        effect->Follow(from);
        CGraphicalEffect* shown = Append(std::move(effect));
        Retint(from);
        return shown;
    }

    // "straight-lightning" does not begin with "lightning", so at most one of the three tests
    // holds.
    const bool laser = StartsWith(desc.name, "laser");
    const bool straight = StartsWith(desc.name, "straight-lightning");
    const bool lightning = StartsWith(desc.name, "lightning");
    if (!laser && !straight && !lightning)
        return nullptr;
    if (!from)
    {
        if (lightning)
            Diagnostics::Line(
                "error: CGraphicalEffects::ShowEffect: tried to spawn lighting without valid `from'");
        return nullptr;
    }
    const sf::Vector2f start = StartOf(*from, desc);
    sf::Vector2f end = to ? to->mPosition : position;
    // A laser ignores both "to" and the given position and runs along the facing of its physical.
    if (laser)
        end = start + AngleToDirection(static_cast<float>(from->mRotation)) * 10.0f;
    // Positions are in tiles, while the strips get theirs scaled by the tile size.
    const sf::Vector2f a = start * kTileSize;
    const sf::Vector2f b = end * kTileSize;
    std::unique_ptr<ILinearEffect> strip;
    if (laser)
        strip = std::make_unique<CStraightLightning>(6.4f, desc.life, 1.0f, 0.8f, 0.7f, a.x, a.y, b.x, b.y);
    else if (straight)
        strip = std::make_unique<CStraightLightning>(6.4f, desc.life, 1.0f, 1.0f, 1.0f, a.x, a.y, b.x, b.y);
    else if (desc.name == "lightning-red")
        strip = std::make_unique<CLightning>(desc.life, 0.9f, 0.5f, 0.5f, a.x, a.y, b.x, b.y);
    else
        strip = std::make_unique<CLightning>(desc.life, 1.0f, 1.0f, 1.0f, a.x, a.y, b.x, b.y);
    // The end points are fixed from here on, and nothing is followed: the strip stays put when the
    // physicals move, and ClearUnattachedEffects removes it.
    return Append(std::make_unique<CGraphicalEffect>(desc, nullptr, std::move(strip)));
}

CGraphicalEffect* CGraphicalEffects::ShowEffectOn(const GraphicalEffectDesc& desc, CPhysical* physical,
                                                  CPhysical* to)
{
    return ShowEffect(desc, sf::Vector2f(0.0f, 0.0f), physical, to);
}

// Only runs the time down. The removal, and the Retint after a tint, happen in FrameStarted, so
// the effect is still in the list when this returns.
void CGraphicalEffects::StopEffect(CGraphicalEffect::Handle handle)
{
    for (const auto& effect : mEffects)
        if (effect->GetHandle() == handle)
            effect->mTimeLeft = 0.0f;
}

void CGraphicalEffects::DetachFromPhysical(CPhysical* physical)
{
    for (const auto& effect : mEffects)
    {
        if (effect->GetFollowed() != physical)
            continue;
        // Once detached, a sprite keeps its last position and a tint matches no physical in
        // Retint, though it stays listed until its time is up.
        effect->Follow(nullptr);
        if (effect->GetDesc().endsWithPhysical)
            effect->mTimeLeft = 0.0f;
    }
}

// Starts from the physical's own colour each time, so repeated calls do not pile up, and with no
// tint left the factors of 1 bring that colour back. A blue and a green tint together give red
// (0.5 + 0.2) / 2 = 0.35, green 0.725 and blue 0.7.
void CGraphicalEffects::Retint(CPhysical* physical) const
{
    if (!physical || !physical->mDisplayable)
        return;
    float sum[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    int count = 0;
    for (const auto& effect : mEffects)
    {
        if (!effect->IsColorize() || effect->GetFollowed() != physical)
            continue;
        const GraphicalEffectDesc& desc = effect->GetDesc();
        sum[0] += desc.red;
        sum[1] += desc.green;
        sum[2] += desc.blue;
        sum[3] += desc.alpha;
        ++count;
    }
    std::array<float, 4> tint = {1.0f, 1.0f, 1.0f, 1.0f};
    if (count > 0)
        for (int i = 0; i < 4; ++i)
            tint[i] = sum[i] / static_cast<float>(count);
    const std::array<float, 4>& color = physical->mColor;
    physical->mDisplayable->SetColor(color[0] * tint[0], color[1] * tint[1], color[2] * tint[2],
                                     color[3] * tint[3]);
}

void CGraphicalEffects::FrameStarted(float secondsElapsed)
{
    std::vector<size_t> ended;
    std::set<CPhysical*> retint;
    for (size_t i = 0; i < mEffects.size(); ++i)
    {
        CGraphicalEffect& effect = *mEffects[i];
        const GraphicalEffectDesc& desc = effect.GetDesc();
        // An effect without a positive life has no position in it: it ends.
        const bool hasLife = desc.life > 0.0f && std::isfinite(desc.life);
        // Taken before the step is subtracted, so a new effect's animation begins at 0. The
        // behaviour below uses the lowered time: with a life of 0.4 and a first step of 0.1 it is
        // already at 0.25.
        const float position = hasLife ? (desc.life - effect.mTimeLeft) / desc.life : 1.0f;
        CDisplayable* sprite = effect.GetSprite();
        if (sprite)
        {
            if (CPhysical* followed = effect.GetFollowed())
                sprite->SetPosition(followed->mPosition);
            if (AnimationState* state = sprite->GetAnimationState())
                state->SetProgress(position);
        }
        effect.mTimeLeft -= secondsElapsed;
        if (effect.mTimeLeft <= 0.0f || !hasLife)
        {
            // Only noted here, since erasing inside the loop would shift the indices it still has
            // to visit.
            ended.push_back(i);
            // The link to the physical goes with the effect, so it is saved now; the set makes a
            // physical that loses two tints be recoloured once.
            if (effect.IsColorize() && effect.GetFollowed())
                retint.insert(effect.GetFollowed());
            continue;
        }
        if (ILinearEffect* strip = effect.GetStrip())
            strip->Update(secondsElapsed);
        if (sprite && !desc.behaviour.empty())
        {
            const std::vector<EffectKeyframe>& frames = GetBehaviour(desc.behaviour);
            if (!frames.empty())
                ApplyKeyframe(effect, FetchFrame(frames, (desc.life - effect.mTimeLeft) / desc.life));
        }
    }
    // Going from the highest index down keeps the rest valid: with 1 and 3 ended, erasing 1 first
    // would move the other to index 2.
    for (auto it = ended.rbegin(); it != ended.rend(); ++it)
        mEffects.erase(mEffects.begin() + static_cast<std::ptrdiff_t>(*it));
    // Has to follow the erasing, or the ended tints would still count in the average.
    for (CPhysical* physical : retint)
        Retint(physical);
}

void CGraphicalEffects::ClearEffects()
{
    Diagnostics::Line("CGraphicalEffects::Clearing effects");
    // Tinted physicals must not keep the tint of effects that are gone.
    std::set<CPhysical*> retint;
    for (const auto& effect : mEffects)
        if (effect->IsColorize() && effect->GetFollowed())
            retint.insert(effect->GetFollowed());
    // The list has to be empty before Retint reads it, so that each noted physical gets its own
    // colour back.
    mEffects.clear();
    if (part::CParticleManager* particles = part::CParticleManager::GetSingletonIfExists())
        particles->ClearAll();
    for (CPhysical* physical : retint)
        Retint(physical);
}

// A tint removed here follows nothing, so no physical has to be recoloured.
void CGraphicalEffects::ClearUnattachedEffects()
{
    std::erase_if(mEffects,
                  [](const std::unique_ptr<CGraphicalEffect>& effect) { return !effect->GetFollowed(); });
    if (part::CParticleManager* particles = part::CParticleManager::GetSingletonIfExists())
        particles->ClearUnattached();
}
