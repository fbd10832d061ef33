#ifndef PARTICLE_H
#define PARTICLE_H

#include <SFML/Graphics/Color.hpp>

#include <cstdint>

namespace part
{
// One particle of a system's array. It is dead while its life is 0 or less;
// its life is also its opacity (life x 255, clamped to 0..255).
struct Particle
{
    float x = 0.0f; // world pixels
    float y = 0.0f;
    sf::Color color = sf::Color::White;
    float life = -1.0f;
    float rotation = 0.0f; // degrees
    float scale = 1.0f;
    int32_t image = 0; // index of the renderer's rectangle
    // Changes per second.
    float rotationSpeed = 0.0f;
    float scaleSpeed = 0.0f;
    float fade = 0.0f;
    float vx = 0.0f; // pixels per second
    float vy = 0.0f;
};
} // namespace part

#endif
