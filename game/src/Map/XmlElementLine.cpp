/*
 * Streams XML element lines piece by piece, with nothing held back. The constructor writes the
 * tabs and the name, each Attribute call appends one pair and returns the object for chaining, and
 * Empty or Open ends the line. No destructor closes the tag, so one of those two must come last,
 * once.
 */
#include "Map/XmlElementLine.h"

#include "Utils/XmlEscape.h"

namespace Map
{
XmlElementLine::XmlElementLine(std::ostream& out, int depth, const char* name) : mOut(out)
{
    WriteTabs(out, depth);
    out << '<' << name;
}

XmlElementLine& XmlElementLine::Attribute(const char* name, const std::string& value)
{
    mOut << ' ' << name << "=\"";
    // Only a value that fails the check goes through the escaping call.
    if (IsXmlClean(value))
        mOut << value;
    else
        mOut << EscapeXmlAttribute(value);
    mOut << '"';
    return *this;
}

XmlElementLine& XmlElementLine::Attribute(const char* name, float value)
{
    // The stream's precision applies: at the default of 6 digits, 1234.567 is written as 1234.57.
    mOut << ' ' << name << "=\"" << value << '"';
    return *this;
}

XmlElementLine& XmlElementLine::Attribute(const char* name, int value)
{
    mOut << ' ' << name << "=\"" << value << '"';
    return *this;
}

void XmlElementLine::Empty()
{
    mOut << "/>\n";
}

void XmlElementLine::Open()
{
    mOut << ">\n";
}

void XmlElementLine::WriteTabs(std::ostream& out, int depth)
{
    // A depth of zero or below writes no tabs.
    for (int i = 0; i < depth; ++i)
        out << '\t';
}

void XmlElementLine::WriteText(std::ostream& out, const std::string& text)
{
    if (IsXmlClean(text))
        out << text;
    else
        out << EscapeXmlText(text);
}

void XmlElementLine::WriteTextElement(std::ostream& out, int depth, const char* name, const std::string& text)
{
    WriteTabs(out, depth);
    out << '<' << name << '>';
    WriteText(out, text);
    out << "</" << name << ">\n";
}

void XmlElementLine::WriteClosingTag(std::ostream& out, int depth, const char* name)
{
    WriteTabs(out, depth);
    out << "</" << name << ">\n";
}
} // namespace Map
