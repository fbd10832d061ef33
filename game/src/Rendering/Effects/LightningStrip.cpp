/*
 * Holds no state: AppendQuad gathers coloured quads and DrawQuads sends them in one draw call, and
 * both need the same image, whose size scales the texture coordinates.
 */
#include "Rendering/Effects/LightningStrip.h"

#include "resourcemanager/CResourceManager.h"

#include <algorithm>

namespace LightningStrip
{
System::Resource::CImage* LoadSmoothImage(const std::string& name)
{
    System::Resource::CImage* image = System::Resource::CResourceManager::GetSingleton()->GetImage(name);
    if (image)
        image->GetTexture().setSmooth(true);
    return image;
}

float Fade(float alpha, float secondsElapsed, float duration)
{
    // The negated test also catches NaN. With a duration of 2, a step of 0.5 takes alpha from 1 to
    // 0.75.
    if (!(duration > 0.0f))
        return 0.0f;
    return std::clamp(alpha - secondsElapsed / duration, 0.0f, 1.0f);
}

sf::Color ToColor(float red, float green, float blue, float alpha)
{
    // Clamped before the cast, which then truncates: 0.5 gives 127.
    auto byte = [](float v) { return static_cast<sf::Uint8>(std::clamp(v, 0.0f, 1.0f) * 255.0f); };
    return sf::Color(byte(red), byte(green), byte(blue), byte(alpha));
}

void AppendQuad(sf::VertexArray& quads, const sf::Vector2f corners[4], const sf::Vector2f uv[4],
                const sf::Color& color, const System::Resource::CImage* image)
{
    sf::Vector2f size;
    // SFML takes texture coordinates in pixels by default; without an image they all become (0,
    // 0).
    if (image)
        size = sf::Vector2f(image->GetTexture().getSize());
    for (int i = 0; i < 4; ++i)
        quads.append(sf::Vertex(corners[i], color, sf::Vector2f(uv[i].x * size.x, uv[i].y * size.y)));
}

void DrawQuads(sf::RenderTarget& target, const sf::VertexArray& quads, const System::Resource::CImage* image)
{
    if (quads.getVertexCount() == 0)
        return;
    sf::RenderStates states(sf::BlendAlpha);
    if (image)
        states.texture = &image->GetTexture();
    target.draw(quads, states);
}
} // namespace LightningStrip
