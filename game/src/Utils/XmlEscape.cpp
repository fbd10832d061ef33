/*
 * Turns XML's special characters into entity references through one shared helper, whose flag
 * decides whether double quotes are replaced too.
 */
#include "Utils/XmlEscape.h"

#include <cstring>

namespace
{
std::string Escape(const std::string& value, bool quotes)
{
    std::string out;
    out.reserve(value.size());
    // The input is walked once, so a reference just written is not escaped again, but one already
    // in the value is: &lt; becomes &amp;lt;.
    for (char c : value)
    {
        switch (c)
        {
        case '&':
            out += "&amp;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        case '"':
            out += quotes ? "&quot;" : "\"";
            break;
        default:
            out += c;
            break;
        }
    }
    return out;
}
} // namespace

std::string EscapeXmlAttribute(const std::string& value)
{
    return Escape(value, true);
}

std::string EscapeXmlText(const std::string& text)
{
    return Escape(text, false);
}

bool IsXmlClean(const std::string& value)
{
    return value.find_first_of("&<>\"") == std::string::npos;
}
