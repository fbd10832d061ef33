/*
 * Converts and adds numbers so that results out of range stop at a limit instead of overflowing.
 */
#include "Utils/NumberLimits.h"

#include <algorithm>
#include <cmath>
#include <limits>

int TruncateToInt(float value)
{
    const float whole = std::trunc(value);
    if (std::isnan(whole))
        return 0;
    // 2^31 as a float; every float below it fits.
    constexpr float kIntLimit = 2147483648.0f;
    if (whole >= kIntLimit)
        return std::numeric_limits<int>::max();
    // Strict, unlike the upper test, because -2^31 itself fits an int.
    if (whole < -kIntLimit)
        return std::numeric_limits<int>::min();
    return static_cast<int>(whole);
}

uint32_t AddSaturated(uint32_t value, uint32_t amount)
{
    // Compares with the room left, as the sum itself could wrap round.
    return amount > UINT32_MAX - value ? UINT32_MAX : value + amount;
}

int AddClamped(int value, int amount, int low, int high)
{
    // Precondition: low must not exceed high, or std::clamp is undefined.
    const long long sum = static_cast<long long>(value) + amount;
    return static_cast<int>(std::clamp<long long>(sum, low, high));
}
