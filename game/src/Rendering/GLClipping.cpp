#include "Rendering/GLClipping.h"

#include "CGameOptions.h"

#include <SFML/Graphics/RenderTarget.hpp>
#include <SFML/OpenGL.hpp>

#include <cmath>

ScissorRect ClipRectToScissor(float left, float top, float right, float bottom)
{
    const int32_t height = static_cast<int32_t>(CGameOptions::GetSingleton()->GetHeight());
    const int32_t l = static_cast<int32_t>(left);
    const int32_t t = static_cast<int32_t>(top);
    const int32_t r = static_cast<int32_t>(right);
    const int32_t b = static_cast<int32_t>(bottom);
    return ScissorRect{l, height - b, r - l, b - t};
}

void EnableScissor(sf::RenderTarget& target, const ScissorRect& rect)
{
    if (!target.setActive(true))
        return;
    const CGameOptions* options = CGameOptions::GetSingleton();
    const sf::Vector2u size = target.getSize();
    const float scaleX =
        options->GetWidth() > 0 ? static_cast<float>(size.x) / static_cast<float>(options->GetWidth()) : 1.0f;
    const float scaleY = options->GetHeight() > 0
                             ? static_cast<float>(size.y) / static_cast<float>(options->GetHeight())
                             : 1.0f;
    const GLint x = static_cast<GLint>(std::lround(static_cast<float>(rect.x) * scaleX));
    const GLint y = static_cast<GLint>(std::lround(static_cast<float>(rect.y) * scaleY));
    const GLsizei width = static_cast<GLsizei>(std::lround(static_cast<float>(rect.width) * scaleX));
    const GLsizei height = static_cast<GLsizei>(std::lround(static_cast<float>(rect.height) * scaleY));
    glEnable(GL_SCISSOR_TEST);
    // A box turned inside out clips everything rather than being refused.
    glScissor(x, y, width > 0 ? width : 0, height > 0 ? height : 0);
}

void EnableClipPlane(sf::RenderTarget& target, const double plane[4])
{
    if (!target.setActive(true))
        return;
    // The plane is taken through the model-view matrix in force; with the
    // identity it is in view coordinates. The library reloads that matrix
    // before it draws whatever is not already in view coordinates.
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glClipPlane(GL_CLIP_PLANE0, plane);
    glEnable(GL_CLIP_PLANE0);
}

void DisableClipping(sf::RenderTarget& target)
{
    if (!target.setActive(true))
        return;
    glDisable(GL_CLIP_PLANE0);
    glDisable(GL_SCISSOR_TEST);
}
