/*
 * Formats a float as text by handing it to FloatToWString.
 */
#include "FormatFloat.h"

#include "Utils/StringUtils.h"

std::wstring FormatFloat(float value)
{
    return FloatToWString(value);
}
