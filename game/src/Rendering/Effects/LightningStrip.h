#ifndef LIGHTNINGSTRIP_H
#define LIGHTNINGSTRIP_H

#include "resourcemanager/CImage.h"
#include "resourcemanager/ResourceRef.h"

#include <SFML/Graphics/Color.hpp>
#include <SFML/Graphics/RenderTarget.hpp>
#include <SFML/Graphics/VertexArray.hpp>

#include <string>

// What the two lightning drawables share: their image, smoothed (never read
// when it is missing: the strips are then drawn in plain colour), the fade
// of the alpha over a duration, and the textured, alpha-blended quads.
namespace LightningStrip
{
System::Resource::CImage* LoadSmoothImage(const std::string& name);
float Fade(float alpha, float secondsElapsed, float duration);
sf::Color ToColor(float red, float green, float blue, float alpha);
// A quad's four corners with the texture's (u, v) given from 0 to 1.
void AppendQuad(sf::VertexArray& quads, const sf::Vector2f corners[4], const sf::Vector2f uv[4],
                const sf::Color& color, const System::Resource::CImage* image);
void DrawQuads(sf::RenderTarget& target, const sf::VertexArray& quads, const System::Resource::CImage* image);
} // namespace LightningStrip

#endif
