#ifndef GRAPHICALEFFECTDESC_H
#define GRAPHICALEFFECTDESC_H

#include <string>

// What a graphical effect shows and for how long; filled for a name by
// CGraphicalEffect::Setup, adjusted by the caller, copied by ShowEffect.
struct GraphicalEffectDesc
{
    std::string name;
    int z = 40;
    std::string image;
    std::string animation;
    std::string particleSystem;
    std::string behaviour;
    float life = 1.0f;     // seconds
    float scale = 1.0f;    // tiles
    float rotation = 0.0f; // degrees
    float amount = 0.0f;   // the size of a blood splat
    // Start of a laser or lightning, tiles across and along the facing.
    float offsetX = 0.0f;
    float offsetY = 0.0f;
    float red = 1.0f;
    float green = 1.0f;
    float blue = 1.0f;
    float alpha = 1.0f;
    bool endsWithPhysical = false;
};

#endif
