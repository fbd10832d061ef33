#include "Utils/XmlDocument.h"

#include "Logic/Stats/EAspect.h"
#include "Utils/Diagnostics.h"
#include "Utils/FileUtils.h"
#include "Utils/StringUtils.h"

#include <algorithm>
#include <cstring>
#include <locale>
#include <sstream>
#include <string_view>

namespace
{
// RapidXML descends one call level per nesting level, so a hostile file of
// nothing but opening tags would overflow the stack. Real data files nest a
// dozen levels at most.
constexpr size_t kMaxNesting = 1024;

const char* SkipPast(const char* p, const char* terminator)
{
    const char* found = std::strstr(p, terminator);
    return found ? found + std::strlen(terminator) : p + std::strlen(p);
}

// "line L, column C" of a position in the text, both from 1; columns count
// characters, not the bytes of their UTF-8 encoding.
std::string DescribePosition(const std::string& text, size_t offset)
{
    offset = std::min(offset, text.size());
    size_t line = 1;
    size_t column = 1;
    for (size_t i = 0; i < offset; ++i)
    {
        const unsigned char byte = static_cast<unsigned char>(text[i]);
        if (byte == '\n')
        {
            ++line;
            column = 1;
        }
        else if ((byte & 0xC0) != 0x80)
        {
            ++column;
        }
    }
    return "line " + std::to_string(line) + ", column " + std::to_string(column);
}

enum class TagKind
{
    Open,
    Close,
    SelfClosing
};

// Walks the element tags of a text as the parser will see them, skipping
// comments, CDATA sections, processing instructions and declarations, and
// quoted attribute values. `onTag` gets each tag's kind and the position just
// past its '>'; the walk stops when it returns false or the text ends.
template <typename OnTag>
void WalkTags(const char* p, OnTag onTag)
{
    while (*p)
    {
        if (*p != '<')
        {
            ++p;
            continue;
        }
        if (std::strncmp(p, "<!--", 4) == 0)
            p = SkipPast(p + 4, "-->");
        else if (std::strncmp(p, "<![CDATA[", 9) == 0)
            p = SkipPast(p + 9, "]]>");
        else if (p[1] == '?')
            p = SkipPast(p + 2, "?>");
        else if (p[1] == '!')
            p = SkipPast(p + 2, ">");
        else if (p[1] == '/')
        {
            p = SkipPast(p + 2, ">");
            if (!onTag(TagKind::Close, p))
                return;
        }
        else
        {
            const char* q = p + 1;
            char quote = 0;
            while (*q && (quote || *q != '>'))
            {
                if (quote)
                {
                    if (*q == quote)
                        quote = 0;
                }
                else if (*q == '"' || *q == '\'')
                    quote = *q;
                ++q;
            }
            if (!*q)
                return;
            p = q + 1;
            if (!onTag(q[-1] == '/' ? TagKind::SelfClosing : TagKind::Open, p))
                return;
        }
    }
}

// Counts element nesting the way the parser will descend; false when it goes
// deeper than kMaxNesting.
bool NestingWithinLimit(const char* p)
{
    size_t depth = 0;
    bool within = true;
    WalkTags(p,
             [&](TagKind kind, const char*)
             {
                 if (kind == TagKind::Close && depth > 0)
                     --depth;
                 else if (kind == TagKind::Open && ++depth > kMaxNesting)
                     within = false;
                 return within;
             });
    return within;
}

// The length of the element that starts at `start` (its '<'), up to and
// including the '>' of its closing tag; the rest of the text when it is not
// closed.
size_t ElementLength(const char* start)
{
    size_t depth = 0;
    const char* end = start + std::strlen(start);
    WalkTags(start,
             [&](TagKind kind, const char* past)
             {
                 if (kind == TagKind::Open)
                     ++depth;
                 else if (kind == TagKind::Close && depth > 0)
                     --depth;
                 if (depth > 0)
                     return true;
                 end = past;
                 return false;
             });
    return static_cast<size_t>(end - start);
}
} // namespace

bool XmlDocument::ReadFileToBuffer(const std::string& path, std::vector<char>& buffer, std::string& error)
{
    return ::ReadFileToBuffer(path, buffer, error);
}

XmlDocument::XmlDocument(const std::string& fileName, const std::string& rootName)
    : mDocument(std::make_unique<rapidxml::xml_document<char>>()), mFileName(fileName)
{
    if (!ReadFileToBuffer(fileName, mBuffer, mError))
    {
        Diagnostics::Printf("ERROR while reading file %s: %s\n", fileName.c_str(), mError.c_str());
        return;
    }
    Parse(fileName, rootName);
}

XmlDocument::XmlDocument(const std::string& name, const std::string& text, const std::string& rootName)
    : mDocument(std::make_unique<rapidxml::xml_document<char>>()), mFileName(name)
{
    mBuffer.assign(text.begin(), text.end());
    mBuffer.push_back('\0');
    Parse(name, rootName);
}

std::unique_ptr<XmlDocument> XmlDocument::FromText(const std::string& text, const std::string& rootName,
                                                   const std::string& name)
{
    return std::unique_ptr<XmlDocument>(new XmlDocument(name, text, rootName));
}

void XmlDocument::Parse(const std::string& path, const std::string& rootName)
{
    // The parser writes into the buffer; the file's own text stays here.
    mSource.assign(mBuffer.data(), mBuffer.size() - 1);
    if (!NestingWithinLimit(mBuffer.data()))
    {
        mError = "elements nested deeper than " + std::to_string(kMaxNesting) + " levels";
        Diagnostics::Printf("ERROR while reading file %s: %s\n", path.c_str(), mError.c_str());
        return;
    }
    try
    {
        // Closing tags are checked too, so a mangled file is reported rather than
        // read as something else.
        mDocument->parse<rapidxml::parse_validate_closing_tags>(mBuffer.data());
    }
    catch (const rapidxml::parse_error& e)
    {
        // The parser stops where the text goes wrong; its buffer holds the
        // text at the same offsets (in-place parsing never moves what lies
        // ahead of it), so the place can be counted in the untouched copy.
        mError = e.what();
        const char* where = e.where<char>();
        if (where && where >= mBuffer.data() && where < mBuffer.data() + mBuffer.size())
            mError = DescribePosition(mSource, static_cast<size_t>(where - mBuffer.data())) + ": " + mError;
        mDocument->clear();
        Diagnostics::Printf("ERROR while reading file %s: %s\n", path.c_str(), mError.c_str());
        return;
    }
    if (!mDocument->first_node())
    {
        mError = "no root element";
        Diagnostics::Printf("ERROR while reading file %s: %s\n", path.c_str(), mError.c_str());
        return;
    }
    mRoot = mDocument->first_node(rootName.c_str(), rootName.size());
}

XmlDocument::~XmlDocument() = default;

xml_node* XmlDocument::GetChild(const std::string& name, xml_node* parent) const
{
    if (!parent)
        parent = mRoot;
    if (!parent)
        return nullptr;
    // Only elements: text nodes have empty names too.
    for (xml_node* child = parent->first_node(); child; child = child->next_sibling())
        if (child->type() == rapidxml::node_element &&
            name == std::string_view(child->name(), child->name_size()))
            return child;
    return nullptr;
}

const char* XmlDocument::FindText(const std::string& attribute, xml_node* node) const
{
    if (!node)
        node = mRoot;
    if (!node)
        return nullptr;
    if (attribute.empty())
    {
        xml_node* text = node->first_node();
        return text ? text->value() : nullptr;
    }
    xml_attribute* attr = node->first_attribute(attribute.c_str(), attribute.size());
    return attr ? attr->value() : nullptr;
}

float XmlDocument::GetFloat(const std::string& attribute, xml_node* node, float defaultValue) const
{
    const char* text = FindText(attribute, node);
    float value = defaultValue;
    if (text && TryReadNumber(std::string(text), value))
        return value;
    return defaultValue;
}

int XmlDocument::GetInt(const std::string& attribute, xml_node* node, int defaultValue) const
{
    const char* text = FindText(attribute, node);
    int value = defaultValue;
    if (text && TryReadNumber(std::string(text), value))
        return value;
    return defaultValue;
}

std::string XmlDocument::GetString(const std::string& attribute, xml_node* node) const
{
    const char* text = FindText(attribute, node);
    return text ? std::string(text) : std::string();
}

int XmlDocument::GetAspect(const std::string& attribute, xml_node* node) const
{
    return ParseAspect(StringToWString(GetString(attribute, node)));
}

float XmlDocument::GetChildFloat(const std::string& child, const std::string& attribute,
                                 float defaultValue) const
{
    if (!mRoot)
        return defaultValue;
    return GetFloat(attribute, GetChild(child), defaultValue);
}

int XmlDocument::GetChildInt(const std::string& child, const std::string& attribute, int defaultValue) const
{
    if (!mRoot)
        return defaultValue;
    return GetInt(attribute, GetChild(child), defaultValue);
}

std::string XmlDocument::GetChildString(const std::string& child, const std::string& attribute) const
{
    if (!mRoot)
        return std::string();
    return GetString(attribute, GetChild(child));
}

std::string XmlDocument::GetChildText(const std::string& child, xml_node* parent) const
{
    xml_node* element = GetChild(child, parent);
    return element ? GetString("", element) : std::string();
}

bool XmlDocument::TryGetTextInt(xml_node* element, int32_t& value) const
{
    int number = 0;
    if (!element || !TryStringToInt(TrimString(GetString("", element)), number))
        return false;
    value = number;
    return true;
}

std::string XmlDocument::GetSourceText(xml_node* element) const
{
    if (!element || element->type() != rapidxml::node_element || mBuffer.empty())
        return std::string();
    // In-situ parsing leaves every name where it stood in the file.
    const char* name = element->name();
    const char* first = mBuffer.data();
    if (name <= first || name >= first + mSource.size())
        return std::string();
    const size_t open = static_cast<size_t>(name - first) - 1;
    if (mSource[open] != '<')
        return std::string();
    return mSource.substr(open, ElementLength(mSource.c_str() + open));
}
