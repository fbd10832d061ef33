#ifndef EMITERTEMPLATE_H
#define EMITERTEMPLATE_H

#include <SFML/Graphics/Color.hpp>

#include <cstdint>

namespace part
{
// How an emitter makes particles: each minimum and maximum pair is a uniform
// random range drawn for every particle born.
struct EmiterTemplate
{
    // Seconds of accumulated time per additional particle slot.
    float interval = 0.01f;
    // Particles are born on a random point of a ring around the emitter.
    bool circle = false;
    float angleMin = 0.0f; // radians
    float angleMax = 0.0f;
    float radiusMin = 0.0f; // tiles
    float radiusMax = 0.0f;
    float lifeMin = 0.0f;
    float lifeMax = 0.0f;
    float rotationMin = 0.0f; // degrees
    float rotationMax = 0.0f;
    float sizeMin = 0.0f;
    float sizeMax = 0.0f;
    sf::Color colorMin = sf::Color::White;
    sf::Color colorMax = sf::Color::White;
    // Range of the renderer's rectangle indexes, end excluded.
    int32_t textureStart = 0;
    int32_t textureEnd = 0;
    // Per second: degrees, scale units, life, pixels.
    float rotationSpeedMin = 0.0f;
    float scaleSpeedMin = 0.0f;
    float fadeMin = 0.0f;
    float velocityXMin = 0.0f;
    float velocityYMin = 0.0f;
    float rotationSpeedMax = 0.0f;
    float scaleSpeedMax = 0.0f;
    float fadeMax = 0.0f;
    float velocityXMax = 0.0f;
    float velocityYMax = 0.0f;
};
} // namespace part

#endif
