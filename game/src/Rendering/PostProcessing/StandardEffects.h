#ifndef STANDARDEFFECTS_H
#define STANDARDEFFECTS_H

namespace pfx
{
class CPostProcessing;

// The effects the console switches, all disabled: "light", "fade" (2 s to
// black), "hole" (after 0.1 s), "colorize" (200, 40, 40) and "nm" (a white
// light). Made once; later calls change nothing.
void AddStandardEffects(CPostProcessing& postProcessing);
} // namespace pfx

#endif
