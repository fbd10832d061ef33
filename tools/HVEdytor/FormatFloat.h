#ifndef FORMATFLOAT_H
#define FORMATFLOAT_H

#include <string>

// A number as the status line shows it: six significant digits at most, no
// trailing zeros (0.5, 90, 1.1).
std::wstring FormatFloat(float value);

#endif
