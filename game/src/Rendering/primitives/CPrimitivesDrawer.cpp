/*
 * Keeps a list of timed shapes and draws them until their time is up. AddLine and AddRectangle
 * turn tile coordinates into pixel shapes in the colour of their kind, and Add settles the
 * lifetime and stores them. FrameStarted only counts lifetimes down; Draw does the removing, after
 * drawing, so a shape that ran out before its first picture is still shown once if there is a
 * target. AddToDigest sums up the list independently of order and copies, or returns false when it
 * cannot.
 */
#include "Rendering/primitives/CPrimitivesDrawer.h"

#include "CGame.h"
#include "Rendering/CDrawableManager.h"
#include "Rendering/CSceneDigest.h"
#include "Utils/Diagnostics.h"
#include "Utils/Units.h"

#include <SFML/Graphics/RectangleShape.hpp>
#include <SFML/Graphics/RenderWindow.hpp>

#include <algorithm>
#include <cmath>

CPrimitivesDrawer::CPrimitivesDrawer()
{
    Diagnostics::Line("CPrimitivesDrawer::CPrimitivesDrawer()");
    CDrawableManager::GetSingleton()->AddDrawable(this, kZIndex);
    CGame::GetSingleton()->AddFrameListener(this);
    mDefaultKind = AddKind("", sf::Color(255, 0, 0, 255));
    AddKind("explosion", sf::Color(0, 0, 255, 255));
    AddKind("region", sf::Color(0, 255, 0, 255));
    AddKind("region-hl", sf::Color(255, 0, 0, 255));
    AddKind("red-line", sf::Color(255, 0, 0, 255));
    AddKind("blue-line", sf::Color(0, 0, 255, 255));
}

CPrimitivesDrawer::~CPrimitivesDrawer()
{
    Diagnostics::Line("CPrimitivesDrawer::~CPrimitivesDrawer()");
}

// Replaces and frees a kind already stored under that name, which would leave pointers to it
// dangling. GetPrimitiveKind therefore calls this only after its lookup has failed.
SPrimitiveKind* CPrimitivesDrawer::AddKind(const std::string& name, const sf::Color& color)
{
    std::unique_ptr<SPrimitiveKind>& kind = mKinds[name];
    kind = std::make_unique<SPrimitiveKind>(SPrimitiveKind{name, color, 0.5f});
    return kind.get();
}

SPrimitiveKind* CPrimitivesDrawer::GetPrimitiveKind(const std::string& name)
{
    const auto found = mKinds.find(name);
    if (found != mKinds.end())
        return found->second.get();
    return AddKind(name, sf::Color(0, 0, 0, 255));
}

void CPrimitivesDrawer::Add(std::unique_ptr<sf::Shape> shape, const SPrimitiveKind* kind, float lifetime)
{
    if (!kind)
        kind = mDefaultKind;
    // Only negative values take the default; 0 is kept and gives a single drawing.
    if (lifetime < 0.0f)
        lifetime = kind->defaultLifetime;
    mPrimitives.push_back(Primitive{std::move(shape), lifetime});
}

void CPrimitivesDrawer::AddLine(const sf::Vector2f& from, const sf::Vector2f& to, const SPrimitiveKind* kind,
                                float lifetime)
{
    // The fallback is chosen here as well as in Add, because the colour is needed before Add runs.
    const SPrimitiveKind* used = kind ? kind : mDefaultKind;
    const sf::Vector2f start = from * kTileSize;
    const sf::Vector2f delta = to * kTileSize - start;
    // A one-pixel strip along the segment.
    auto line = std::make_unique<sf::RectangleShape>(sf::Vector2f(std::hypot(delta.x, delta.y), 1.0f));
    // Puts the pivot at the middle of the strip's left end, so it turns about the start point and
    // lies centred on the segment.
    line->setOrigin(0.0f, 0.5f);
    line->setPosition(start);
    // SFML wants degrees. With y pointing down, a delta of (0, 64) gives 90, which turns the strip
    // downwards.
    line->setRotation(std::atan2(delta.y, delta.x) * 180.0f / 3.14159265f);
    line->setFillColor(used->color);
    Add(std::move(line), used, lifetime);
}

void CPrimitivesDrawer::AddRectangle(const sf::Vector2f& corner, const sf::Vector2f& opposite,
                                     const SPrimitiveKind* kind, float lifetime)
{
    const SPrimitiveKind* used = kind ? kind : mDefaultKind;
    const sf::Vector2f a = corner * kTileSize;
    const sf::Vector2f b = opposite * kTileSize;
    // Either pair of opposite corners will do: tiles (5, 2) and (3, 6) give the top-left corner
    // (3, 2) and the size 2 by 4, both scaled to pixels.
    const sf::Vector2f topLeft(std::min(a.x, b.x), std::min(a.y, b.y));
    const sf::Vector2f size(std::abs(b.x - a.x), std::abs(b.y - a.y));
    auto rectangle = std::make_unique<sf::RectangleShape>(size);
    rectangle->setPosition(topLeft);
    // Shapes are filled white by default, which would hide the world inside the outline.
    rectangle->setFillColor(sf::Color::Transparent);
    // The outline lies inside the rectangle's pixels.
    rectangle->setOutlineThickness(-1.0f);
    rectangle->setOutlineColor(used->color);
    Add(std::move(rectangle), used, lifetime);
}

void CPrimitivesDrawer::FrameStarted(float secondsElapsed)
{
    for (Primitive& primitive : mPrimitives)
        primitive.lifetime -= secondsElapsed;
}

void CPrimitivesDrawer::Draw(sf::RenderTarget* target)
{
    CGame* game = CGame::GetSingletonIfExists();
    // The target passed in serves only when there is no game or it has no window.
    sf::RenderTarget* window = game && game->mWindow ? game->mWindow : target;
    size_t i = 0;
    // The index stays put after a removal. With A, B, C and only A expired, A is drawn, C moves
    // into slot 0 and is drawn next, then B.
    while (i < mPrimitives.size())
    {
        if (window)
            window->draw(*mPrimitives[i].shape);
        if (mPrimitives[i].lifetime <= 0.0f)
        {
            // The last one takes the place and is drawn in this same pass.
            if (i + 1 < mPrimitives.size())
                mPrimitives[i] = std::move(mPrimitives.back());
            mPrimitives.pop_back();
        }
        else
            ++i;
    }
}

namespace
{
// What one primitive puts on screen.
struct DrawnPrimitive
{
    // Covers points, transform, outline thickness and colours; primitives with equal values are
    // treated as the same outline.
    uint64_t digest;
    uint64_t colours;
    sf::FloatRect bounds;
};

// A half-transparent colour blends with what lies below, so the number of copies and their order
// would show.
bool IsOpaqueOrInvisible(const sf::Color& colour)
{
    return colour.a == 0 || colour.a == 255;
}
} // namespace

bool CPrimitivesDrawer::AddToDigest(CSceneDigest& digest) const
{
    // Callers add theirs again every step, so the list holds copies of the
    // same outlines in an order that depends on how steps and frames fall.
    // An opaque copy draws over the very pixels of the one before it, and
    // outlines of one colour cover the same pixels in any order: the picture
    // is the set of different outlines, while differently coloured ones do
    // not overlap. Anything else is left to be drawn.
    std::vector<DrawnPrimitive> drawn;
    drawn.reserve(mPrimitives.size());
    for (const Primitive& primitive : mPrimitives)
    {
        const sf::Shape& shape = *primitive.shape;
        // The digest does not cover a texture, so a textured shape is refused as well.
        if (shape.getTexture() || !IsOpaqueOrInvisible(shape.getFillColor()) ||
            !IsOpaqueOrInvisible(shape.getOutlineColor()))
            return false;
        CSceneDigest one;
        const size_t points = shape.getPointCount();
        one.Add(static_cast<int64_t>(points));
        for (size_t i = 0; i < points; ++i)
        {
            const sf::Vector2f point = shape.getPoint(i);
            one.Add(point.x);
            one.Add(point.y);
        }
        // The transform carries position and rotation, which the points alone, being local to the
        // shape, do not.
        one.AddBytes(shape.getTransform().getMatrix(), 16 * sizeof(float));
        one.Add(shape.getOutlineThickness());
        // The fill colour is widened before the shift, as shifting a 32-bit value by 32 is
        // undefined.
        const uint64_t colours = static_cast<uint64_t>(shape.getFillColor().toInteger()) << 32 |
                                 shape.getOutlineColor().toInteger();
        one.Add(static_cast<int64_t>(colours));
        sf::FloatRect bounds = shape.getGlobalBounds();
        // Edge pixels of neighbours may be shared.
        bounds.left -= 1.0f;
        bounds.top -= 1.0f;
        bounds.width += 2.0f;
        bounds.height += 2.0f;
        drawn.push_back(DrawnPrimitive{one.Value(), colours, bounds});
    }
    // Sorting brings equal digests together, which std::unique needs, and makes the result
    // independent of the list's order.
    std::sort(drawn.begin(), drawn.end(),
              [](const DrawnPrimitive& a, const DrawnPrimitive& b) { return a.digest < b.digest; });
    drawn.erase(std::unique(drawn.begin(), drawn.end(),
                            [](const DrawnPrimitive& a, const DrawnPrimitive& b)
                            { return a.digest == b.digest; }),
                drawn.end());
    // True for an empty list too: the lambda is then not called, so drawn[0] is not read.
    const bool oneColour =
        std::all_of(drawn.begin(), drawn.end(),
                    [&](const DrawnPrimitive& one) { return one.colours == drawn[0].colours; });
    // Every pair is looked at: many colours over many outlines are drawn.
    constexpr size_t kMostPairedOutlines = 512;
    // At the limit of 512 outlines the loop below compares up to 512 * 511 / 2 = 130816 pairs.
    if (!oneColour && drawn.size() > kMostPairedOutlines)
        return false;
    for (size_t i = 0; !oneColour && i < drawn.size(); ++i)
        for (size_t j = i + 1; j < drawn.size(); ++j)
            if (drawn[i].colours != drawn[j].colours && drawn[i].bounds.intersects(drawn[j].bounds))
                return false;
    // The caller's digest is first touched here, so a false result leaves it unchanged.
    digest.Add(static_cast<int64_t>(drawn.size()));
    for (const DrawnPrimitive& one : drawn)
        digest.Add(static_cast<int64_t>(one.digest));
    return true;
}
