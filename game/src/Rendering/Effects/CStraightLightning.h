/*
 * Pairs a fade, stepped by Update, with a quad that Draw computes afresh, so a change to the
 * public endpoints of the base class shows at the next Draw.
 */
#ifndef CSTRAIGHTLIGHTNING_H
#define CSTRAIGHTLIGHTNING_H

#include "Rendering/Effects/ILinearEffect.h"
#include "resourcemanager/CImage.h"
#include "resourcemanager/ResourceRef.h"

// One straight textured strip between two points, fading out over its
// duration, in layer 40.
class CStraightLightning : public ILinearEffect
{
public:
    static constexpr int kLayer = 40;
    static constexpr const char* kImage = "data/effects/straight-lightning.png";

    // Width is in pixels and duration in seconds; with a duration of 0 or less the first Update
    // sets the alpha to 0.
    CStraightLightning(float width, float duration, float red, float green, float blue, float fromX,
                       float fromY, float toX, float toY);

    void Update(float secondsElapsed) override;
    void Draw(sf::RenderTarget* target) override;

    float GetAlpha() const { return mAlpha; }

private:
    System::Resource::ResourceRef<System::Resource::CImage> mTexture;
    float mWidth;
    float mDuration;
    float mRed;
    float mGreen;
    float mBlue;
    float mAlpha = 1.0f;
};

#endif
