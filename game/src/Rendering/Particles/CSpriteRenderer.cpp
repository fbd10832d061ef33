/*
 * Turns living particles into textured quads and draws them in batches. LoadConfig fills the image
 * and the rectangles that a particle's index selects, Render appends four vertices per particle,
 * and Flush sends them to the target in one draw call. The batch keeps a raw pointer to its target
 * and is drawn with the view set at that moment, so Flush must come before the target goes away or
 * its view changes.
 */
#include "Rendering/Particles/CSpriteRenderer.h"

#include "Rendering/Particles/Particle.h"
#include "Utils/Diagnostics.h"
#include "Utils/MathsFunc.h"
#include "Utils/XmlDocument.h"
#include "resourcemanager/CResourceManager.h"

#include <SFML/Graphics/RenderTarget.hpp>

#include <cmath>

namespace part
{
namespace renderer
{
namespace
{
const sf::BlendMode& BlendModeOf(int32_t mode)
{
    static const sf::BlendMode kModes[] = {sf::BlendAlpha, sf::BlendAdd, sf::BlendMultiply, sf::BlendNone};
    // A mode outside 0 to 3 falls back to alpha blending.
    if (mode < 0 || mode > 3)
        return kModes[0];
    return kModes[mode];
}
} // namespace

CSpriteRenderer::CSpriteRenderer() : mVertices(sf::Quads)
{
    Diagnostics::Line("CSpriteRenderer::CSpriteRenderer()");
}

CSpriteRenderer::~CSpriteRenderer()
{
    Diagnostics::Line("CSpriteRenderer::~CSpriteRenderer()");
}

bool CSpriteRenderer::LoadConfig(const std::string& fileName)
{
    XmlDocument document(fileName, "root");
    if (document.GetString("type") != "particle-renderer")
        return false;
    xml_node* renderer = document.GetChild("spriterenderer");
    // Waiting quads hold texture coordinates into the old image, so they are drawn before it is
    // replaced.
    Flush();
    mImage.Reset(
        System::Resource::CResourceManager::GetSingleton()->GetImage(document.GetString("images", renderer)));
    mRects.clear();
    // Without the element the rectangle list stays empty, and Render then skips every particle.
    if (!renderer)
        return true;
    for (xml_node* img = renderer->first_node("img"); img; img = img->next_sibling("img"))
    {
        Rect rect;
        rect.left = document.GetInt("x-offset", img);
        rect.top = document.GetInt("y-offset", img);
        // The file gives sizes but Rect stores edges: x-offset 32 and w 16 become left 32, right
        // 48.
        rect.right = rect.left + document.GetInt("w", img);
        rect.bottom = rect.top + document.GetInt("h", img);
        mRects.push_back(rect);
    }
    return true;
}

void CSpriteRenderer::Render(sf::RenderTarget& target, int32_t count, const Particle* particles,
                             int32_t blendMode)
{
    // One quad per living particle: the particle's rectangle of the image,
    // centred on its position, scaled and turned. Every draw call costs much
    // more than its quads, so systems share them while they can.
    if (blendMode != mBatchBlendMode || &target != mBatchTarget)
        Flush();
    // Set only after the Flush above, which still needs the old mode and target.
    mBatchBlendMode = blendMode;
    mBatchTarget = &target;
    const size_t rectCount = mRects.size();
    for (int32_t i = 0; i < count; ++i)
    {
        const Particle& p = particles[i];
        // Written as a negated test so that a NaN life is skipped too.
        if (!(p.life > 0.0f))
            continue;
        if (p.image < 0 || static_cast<size_t>(p.image) >= rectCount)
            continue;
        const Rect& rect = mRects[static_cast<size_t>(p.image)];
        const float width = static_cast<float>(rect.right - rect.left);
        const float height = static_cast<float>(rect.bottom - rect.top);
        const float hw = width * p.scale * 0.5f;
        const float hh = height * p.scale * 0.5f;
        const float radians = ToSfmlRotation(p.rotation) * 3.1415927f / 180.0f;
        const float c = std::cos(radians);
        const float s = std::sin(radians);
        // Corners and uv run in the same order, clockwise from the top left, so each corner gets
        // its matching texel.
        const sf::Vector2f corners[4] = {{-hw, -hh}, {hw, -hh}, {hw, hh}, {-hw, hh}};
        const sf::Vector2f uv[4] = {{static_cast<float>(rect.left), static_cast<float>(rect.top)},
                                    {static_cast<float>(rect.right), static_cast<float>(rect.top)},
                                    {static_cast<float>(rect.right), static_cast<float>(rect.bottom)},
                                    {static_cast<float>(rect.left), static_cast<float>(rect.bottom)}};
        for (int k = 0; k < 4; ++k)
        {
            const sf::Vector2f& v = corners[k];
            // Turns the corner about the centre, then moves it to the particle: with c 0 and s 1,
            // corner (-8, -8) lands at (x + 8, y - 8).
            mVertices.append(
                sf::Vertex(sf::Vector2f(p.x + v.x * c - v.y * s, p.y + v.x * s + v.y * c), p.color, uv[k]));
        }
    }
}

void CSpriteRenderer::Flush()
{
    if (mVertices.getVertexCount() > 0 && mBatchTarget)
    {
        sf::RenderStates states(BlendModeOf(mBatchBlendMode));
        if (mImage)
            states.texture = &mImage->GetTexture();
        mBatchTarget->draw(mVertices, states);
    }
    mVertices.clear();
    // No target pointer is kept once its quads are drawn.
    mBatchTarget = nullptr;
}
} // namespace renderer
} // namespace part
