#ifndef CLIGHTNING_H
#define CLIGHTNING_H

#include "Rendering/Effects/ILinearEffect.h"
#include "resourcemanager/CImage.h"
#include "resourcemanager/ResourceRef.h"

#include <vector>

// A jagged, branching bolt made by repeated midpoint displacement: two bolts
// over the same segment, one fading out, one staying, drawn as textured
// strips 10 pixels wide in layer 40.
class CLightning : public ILinearEffect
{
public:
    static constexpr int kLayer = 40;
    static constexpr const char* kImage = "data/effects/lightning.png";
    // Enough for the diagonal of a 1024 x 1024 map; every generation makes
    // the bolt about 2.33 times larger.
    static constexpr int kMaxGenerations = 14;

    CLightning(float duration, float red, float green, float blue, float fromX, float fromY, float toX,
               float toY);

    void Update(float secondsElapsed) override;
    void Draw(sf::RenderTarget* target) override;

    // The bolt's displacement range and number of generations for a length.
    static float DisplacementRange(float length);
    static int Generations(float length);

    const std::vector<Segment>& GetFadingBolt() const { return mBoltA; }
    const std::vector<Segment>& GetSteadyBolt() const { return mBoltB; }
    float GetAlpha() const { return mAlpha; }

private:
    void GenerateBolt(std::vector<Segment>& bolt) const;

    std::vector<Segment> mBoltA;
    std::vector<Segment> mBoltB;
    float mDuration;
    System::Resource::ResourceRef<System::Resource::CImage> mTexture;
    float mRed;
    float mGreen;
    float mBlue;
    float mAlpha = 1.0f;
};

#endif
