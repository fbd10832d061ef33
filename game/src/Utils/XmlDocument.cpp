#include "Utils/XmlDocument.h"

#include "Logic/Stats/EAspect.h"
#include "Utils/StringUtils.h"

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <locale>
#include <sstream>

namespace
{
// Upper bound of a data file read in one piece; anything larger is not a data
// file of this engine.
constexpr std::uintmax_t kMaxFileSize = 512u * 1024u * 1024u;

template <typename T>
bool ReadLeadingNumber(const char* text, T& out)
{
    std::istringstream stream(text);
    stream.imbue(std::locale::classic());
    T value{};
    stream >> value;
    if (stream.fail())
        return false;
    out = value;
    return true;
}
} // namespace

bool XmlDocument::ReadFileToBuffer(const std::string& path, std::vector<char>& buffer, std::string& error)
{
    namespace fs = std::filesystem;
    std::error_code ec;
    const fs::file_status status = fs::status(path, ec);
    if (ec || !fs::exists(status))
    {
        error = "cannot open file " + path;
        return false;
    }
    if (!fs::is_regular_file(status))
    {
        error = "not a regular file: " + path;
        return false;
    }
    const std::uintmax_t size = fs::file_size(path, ec);
    if (ec || size > kMaxFileSize)
    {
        error = "cannot read the size of file " + path;
        return false;
    }
    std::ifstream file(path, std::ios::in | std::ios::binary);
    if (!file.is_open())
    {
        error = "cannot open file " + path;
        return false;
    }
    buffer.assign(static_cast<size_t>(size) + 1, '\0');
    if (size > 0 && !file.read(buffer.data(), static_cast<std::streamsize>(size)))
    {
        error = "cannot read file " + path;
        buffer.clear();
        return false;
    }
    buffer[static_cast<size_t>(size)] = '\0';
    return true;
}

XmlDocument::XmlDocument(const std::string& fileName, const std::string& rootName)
    : mDocument(std::make_unique<rapidxml::xml_document<char>>()), mFileName(fileName)
{
    std::string path = gBasePath + fileName;
    if (!FileExistsForReading(path))
        path = fileName;

    if (!ReadFileToBuffer(path, mBuffer, mError))
    {
        std::fprintf(stderr, "ERROR while reading file %s: %s\n", path.c_str(), mError.c_str());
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
        mError = e.what();
        mDocument->clear();
        std::fprintf(stderr, "ERROR while reading file %s: %s\n", path.c_str(), mError.c_str());
        return;
    }
    if (!mDocument->first_node())
    {
        mError = "no root element";
        std::fprintf(stderr, "ERROR while reading file %s: %s\n", path.c_str(), mError.c_str());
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
    return parent->first_node(name.c_str(), name.size());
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
    if (text && ReadLeadingNumber(text, value))
        return value;
    return defaultValue;
}

int XmlDocument::GetInt(const std::string& attribute, xml_node* node, int defaultValue) const
{
    const char* text = FindText(attribute, node);
    int value = defaultValue;
    if (text && ReadLeadingNumber(text, value))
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

float XmlDocument::GetChildFloat(const std::string& child, const std::string& attribute, float defaultValue) const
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
