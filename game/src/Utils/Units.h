#ifndef UNITS_H
#define UNITS_H

// World positions, sizes and velocities are in tiles; the screen and the
// multimedia library count in pixels.
constexpr float kTileSize = 64.0f;

// Engine volumes are fractions from 0 to 1; the multimedia library counts
// volumes in percent.
constexpr float ToSfmlVolume(float volume)
{
    return volume * 100.0f;
}

#endif
