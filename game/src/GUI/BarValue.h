#ifndef BARVALUE_H
#define BARVALUE_H

namespace GUI
{
// The fill of a bar from a value and its maximum, within 0..1. A maximum of 0
// or less, or anything not a number, gives an empty bar rather than passing a
// NaN or an infinity on to the bar.
float BarValue(double value, double maximum);
// The share of the way from the current level's experience to the next one's.
// A next level at or below the current one is reached already: a full bar.
float XpBarValue(double xp, double currentLevelXp, double nextLevelXp);
} // namespace GUI

#endif
