#include "Rendering/primitives/CPrimitivesDrawer.h"

#include "CGame.h"
#include "Rendering/CDrawableManager.h"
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
    if (lifetime < 0.0f)
        lifetime = kind->defaultLifetime;
    mPrimitives.push_back(Primitive{std::move(shape), lifetime});
}

void CPrimitivesDrawer::AddLine(const sf::Vector2f& from, const sf::Vector2f& to, const SPrimitiveKind* kind,
                                float lifetime)
{
    const SPrimitiveKind* used = kind ? kind : mDefaultKind;
    const sf::Vector2f start = from * kTileSize;
    const sf::Vector2f delta = to * kTileSize - start;
    // A one-pixel strip along the segment.
    auto line = std::make_unique<sf::RectangleShape>(sf::Vector2f(std::hypot(delta.x, delta.y), 1.0f));
    line->setOrigin(0.0f, 0.5f);
    line->setPosition(start);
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
    const sf::Vector2f topLeft(std::min(a.x, b.x), std::min(a.y, b.y));
    const sf::Vector2f size(std::abs(b.x - a.x), std::abs(b.y - a.y));
    auto rectangle = std::make_unique<sf::RectangleShape>(size);
    rectangle->setPosition(topLeft);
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
    sf::RenderTarget* window = game && game->mWindow ? game->mWindow : target;
    size_t i = 0;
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

bool CPrimitivesDrawer::AddToDigest(CSceneDigest&) const
{
    // Primitives come and go with each frame's debug drawing.
    return mPrimitives.empty();
}
