/*
 * Draws a jagged, branching bolt between two fixed points. The constructor builds two random bolts
 * and registers the object for drawing; their shape does not change afterwards. Update changes
 * only the alpha of the first bolt, and Draw turns the segments of both into textured quads.
 */
#include "Rendering/Effects/CLightning.h"

#include "Rendering/CDrawableManager.h"
#include "Rendering/Effects/LightningStrip.h"
#include "Utils/MathsFunc.h"
#include "Utils/Random.h"

#include <algorithm>
#include <cmath>

namespace
{
constexpr float kDegreesToRadians = 3.1415927f / 180.0f;
constexpr float kHalfWidth = 5.0f;
} // namespace

CLightning::CLightning(float duration, float red, float green, float blue, float fromX, float fromY,
                       float toX, float toY)
    : mDuration(duration), mRed(red), mGreen(green), mBlue(blue)
{
    // The end points have to be set before GenerateBolt, which reads them from the members.
    mFromX = fromX;
    mFromY = fromY;
    mToX = toX;
    mToY = toY;
    GenerateBolt(mBoltA);
    GenerateBolt(mBoltB);
    CDrawableManager::GetSingleton()->AddDrawable(this, kLayer);
    mTexture.Reset(LightningStrip::LoadSmoothImage(kImage));
}

// Largest sideways shift of the first split, a fifth of the length within limits: 100 gives 32,
// 500 gives 100 and 2000 gives 256.
float CLightning::DisplacementRange(float length)
{
    return std::clamp(std::fabs(length * 0.2f), 32.0f, 256.0f);
}

// A length of 100 is 20 fifths, halved to 10, 5, 2 and 1: four generations, unless the cap stops
// it sooner.
int CLightning::Generations(float length)
{
    if (!std::isfinite(length))
        return 0;
    // n halved until it is 1: floor(log2(n)), capped.
    const float fifths = length / 5.0f;
    if (!(fifths >= 1.0f))
        return 0;
    // Converting a float beyond the integer's range is undefined, hence the limit before the cast.
    long long n = fifths >= 1e18f ? static_cast<long long>(1e18) : static_cast<long long>(fifths);
    int generations = 0;
    while (n > 1 && generations < kMaxGenerations)
    {
        n /= 2;
        ++generations;
    }
    return generations;
}

// Each generation replaces a segment by two that meet at its midpoint, shifted along the normal by
// up to range either way. Range halves each time, so later bends are finer.
void CLightning::GenerateBolt(std::vector<Segment>& bolt) const
{
    bolt.clear();
    const float length = VectorLength(mToX - mFromX, mToY - mFromY);
    // A bolt to a point at infinity (or from a broken coordinate) has no shape.
    if (!std::isfinite(length) || !std::isfinite(mFromX) || !std::isfinite(mFromY))
        return;
    float range = DisplacementRange(length);
    const int generations = Generations(length);
    bolt.push_back(Segment{mFromX, mFromY, mToX, mToY});
    float branchScale = 0.85f;
    std::vector<Segment> next;
    for (int g = 0; g < generations; ++g)
    {
        next.clear();
        // Two segments for each old one, plus a branch for about every third.
        next.reserve(bolt.size() * 7 / 3 + 1);
        for (const Segment& s : bolt)
        {
            const sf::Vector2f normal = NormalizeVector(s.y1 - s.y2, s.x2 - s.x1);
            const float shift = -range + 2.0f * range * RandomFloat();
            const sf::Vector2f m((s.x1 + s.x2) * 0.5f + normal.x * shift,
                                 (s.y1 + s.y2) * 0.5f + normal.y * shift);
            next.push_back(Segment{s.x1, s.y1, m.x, m.y});
            next.push_back(Segment{s.x2, s.y2, m.x, m.y});
            if (RandomRange(0, 3) == 1)
            {
                const float a = (-2.0f - static_cast<float>(RandomRange(0, 23))) * kDegreesToRadians;
                const sf::Vector2f d(m.x - s.x1, m.y - s.y1);
                // The branch is the first half turned by a small angle and shortened, to 0.85 in
                // the first generation and 0.68 in the second. The angle is negative throughout,
                // so it turns the same way each time.
                const sf::Vector2f branch((std::cos(a) * d.x - std::sin(a) * d.y) * branchScale,
                                          (std::sin(a) * d.x + std::cos(a) * d.y) * branchScale);
                next.push_back(Segment{m.x + branch.x, m.y + branch.y, m.x, m.y});
            }
        }
        bolt.swap(next);
        branchScale *= 0.8f;
        range *= 0.5f;
    }
}

void CLightning::Update(float secondsElapsed)
{
    mAlpha = LightningStrip::Fade(mAlpha, secondsElapsed, mDuration);
}

void CLightning::Draw(sf::RenderTarget* target)
{
    if (!target)
        return;
    const System::Resource::CImage* image = mTexture.Get();
    sf::VertexArray quads(sf::Quads);
    auto append = [&](const std::vector<Segment>& bolt, const sf::Color& color)
    {
        static const sf::Vector2f uv[4] = {{1.0f, 1.0f}, {1.0f, 0.0f}, {0.0f, 0.0f}, {0.0f, 1.0f}};
        for (const Segment& s : bolt)
        {
            const sf::Vector2f p1(s.x1, s.y1);
            const sf::Vector2f p2(s.x2, s.y2);
            const sf::Vector2f n = NormalizeVector(p1 - p2);
            // Perpendicular to the segment, so the quad reaches 5 units to either side of it.
            const sf::Vector2f o(-n.y * kHalfWidth, n.x * kHalfWidth);
            const sf::Vector2f corners[4] = {p1 + o, p1 - o, p2 - o, p2 + o};
            LightningStrip::AppendQuad(quads, corners, uv, color, image);
        }
    };
    append(mBoltA, LightningStrip::ToColor(mRed, mGreen, mBlue, mAlpha));
    // Keeps full opacity while the first bolt's alpha changes.
    append(mBoltB, LightningStrip::ToColor(mRed, mGreen, mBlue, 1.0f));
    LightningStrip::DrawQuads(*target, quads, image);
}
