#ifndef EFFECTKEYFRAME_H
#define EFFECTKEYFRAME_H

// One step of a graphical effect's behaviour. The durations of a list are
// relative: together they span the effect's whole life.
struct EffectKeyframe
{
    float duration = 1.0f;
    float scale = 1.0f;
    float alpha = 1.0f;    // 0..1 factor
    float rotation = 0.0f; // degrees, added
};

#endif
