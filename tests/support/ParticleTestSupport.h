#ifndef PARTICLETESTSUPPORT_H
#define PARTICLETESTSUPPORT_H

#include "Rendering/Particles/CSpriteRenderer.h"
#include "support/TempFolder.h"
#include "support/TestImages.h"

#include <string>

// The particle renderer set up in a test's working folder: an image of
// `rects` white 16 x 16 cells side by side, one rectangle each.
namespace ParticleTest
{
inline std::string RendererConfig(const std::string& image, int rects)
{
    std::string text = "<root type=\"particle-renderer\"><spriterenderer images=\"" + image + "\">";
    for (int i = 0; i < rects; ++i)
        text += "<img x-offset=\"" + std::to_string(i * 16) + "\" y-offset=\"0\" w=\"16\" h=\"16\"/>";
    return text + "</spriterenderer></root>";
}

inline bool LoadRenderer(const TempFolder& folder, int rects)
{
    TestImages::WriteSolid(folder, "dots.png", static_cast<unsigned>(16 * rects), 16, sf::Color::White);
    folder.Write("renderer.xml", RendererConfig("dots.png", rects));
    return part::renderer::CSpriteRenderer::GetSingleton()->LoadConfig("renderer.xml");
}
} // namespace ParticleTest

#endif
