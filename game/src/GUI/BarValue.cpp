/*
 * Turns game values into bar fills, with the experience fill shifted to the current level's start
 * and then handed to BarValue.
 */
#include "GUI/BarValue.h"

#include <algorithm>
#include <cmath>

namespace GUI
{
float BarValue(double value, double maximum)
{
    if (std::isnan(value) || std::isnan(maximum) || maximum <= 0.0)
        return 0.0f;
    const double ratio = value / maximum;
    // Infinity over infinity is NaN although neither operand is.
    if (std::isnan(ratio))
        return 0.0f;
    return static_cast<float>(std::clamp(ratio, 0.0, 1.0));
}

float XpBarValue(double xp, double currentLevelXp, double nextLevelXp)
{
    if (std::isnan(xp) || std::isnan(currentLevelXp) || std::isnan(nextLevelXp))
        return 0.0f;
    if (nextLevelXp <= currentLevelXp)
        return 1.0f;
    // With 150 experience between levels at 100 and 300, this is 50 / 200, a fill of 0.25.
    return BarValue(xp - currentLevelXp, nextLevelXp - currentLevelXp);
}
} // namespace GUI
