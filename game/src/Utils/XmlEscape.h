#ifndef XMLESCAPE_H
#define XMLESCAPE_H

#include <string>

// An attribute value as it must stand between double quotes: "&", "<", ">"
// and '"' become entity references, every other byte is kept.
std::string EscapeXmlAttribute(const std::string& value);

#endif
