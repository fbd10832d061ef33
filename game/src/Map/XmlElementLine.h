#ifndef XMLELEMENTLINE_H
#define XMLELEMENTLINE_H

#include <ostream>
#include <string>

namespace Map
{
// One element line of a map file: `depth` tabs, "<" and the name, then
// ` name="value"` per attribute in the order given, closed by Empty ("/>")
// or Open (">") and a line feed. Values are escaped; numbers are written as
// the stream formats them (see ClassicStreamScope).
class XmlElementLine
{
public:
    XmlElementLine(std::ostream& out, int depth, const char* name);

    XmlElementLine& Attribute(const char* name, const std::string& value);
    XmlElementLine& Attribute(const char* name, float value);
    XmlElementLine& Attribute(const char* name, int value);

    // An element without content.
    void Empty();
    // The start of an element whose content follows on the next lines.
    void Open();

    static void WriteTabs(std::ostream& out, int depth);
    // Writes `text` with "&", "<" and ">" escaped.
    static void WriteText(std::ostream& out, const std::string& text);
    // depth tabs, "<name>", the text, "</name>" and a line feed.
    static void WriteTextElement(std::ostream& out, int depth, const char* name, const std::string& text);
    // depth tabs, "</name>" and a line feed.
    static void WriteClosingTag(std::ostream& out, int depth, const char* name);

private:
    std::ostream& mOut;
};
} // namespace Map

#endif
