#ifndef XMLESCAPE_H
#define XMLESCAPE_H

#include <string>

// An attribute value as it must stand between double quotes: "&", "<", ">"
// and '"' become entity references, every other byte is kept.
std::string EscapeXmlAttribute(const std::string& value);
// Element text: "&", "<" and ">" become entity references, every other byte
// (double quotes too) is kept.
std::string EscapeXmlText(const std::string& text);
// Whether the value needs no escaping at all, as attribute or as text: the
// writers of large files skip the copy then.
bool IsXmlClean(const std::string& value);

#endif
