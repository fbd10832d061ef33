#ifndef XMLDOCUMENT_H
#define XMLDOCUMENT_H

#include <rapidxml.hpp>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

typedef rapidxml::xml_node<char> xml_node;
typedef rapidxml::xml_attribute<char> xml_attribute;

// Reads one XML data file. A file that cannot be read or parsed leaves the
// document without a root (one error line on stderr) and every getter then
// returns its default; absent attributes and elements are never errors.
// An empty attribute name means the element's own text.
class XmlDocument
{
public:
    XmlDocument(const std::string& fileName, const std::string& rootName);
    // Reads text held in memory as a document; `name` stands for the file
    // name in error lines. Like a file, text that does not parse gives a
    // document without a root. A null text byte ends the text.
    static std::unique_ptr<XmlDocument> FromText(const std::string& text, const std::string& rootName,
                                                 const std::string& name);
    XmlDocument(const XmlDocument&) = delete;
    XmlDocument& operator=(const XmlDocument&) = delete;
    ~XmlDocument();

    xml_node* GetRoot() const { return mRoot; }
    const std::string& GetFileName() const { return mFileName; }
    // The parse or read failure, empty when the document was read.
    const std::string& GetError() const { return mError; }
    // The whole text as it was read, before parsing; empty when none was.
    const std::string& GetText() const { return mSource; }

    xml_node* GetChild(const std::string& name, xml_node* parent = nullptr) const;
    float GetFloat(const std::string& attribute, xml_node* node = nullptr, float defaultValue = 0.0f) const;
    int GetInt(const std::string& attribute, xml_node* node = nullptr, int defaultValue = 0) const;
    std::string GetString(const std::string& attribute, xml_node* node = nullptr) const;
    int GetAspect(const std::string& attribute, xml_node* node = nullptr) const;

    // The element exactly as it stands in the file, from its opening '<' to
    // the end of its closing tag (entities and whitespace untouched); empty
    // for null or a node of another document.
    std::string GetSourceText(xml_node* element) const;

    float GetChildFloat(const std::string& child, const std::string& attribute,
                        float defaultValue = 0.0f) const;
    int GetChildInt(const std::string& child, const std::string& attribute, int defaultValue = 0) const;
    std::string GetChildString(const std::string& child, const std::string& attribute) const;
    // The text of the first child of that name below `parent`; empty when
    // there is none.
    std::string GetChildText(const std::string& child, xml_node* parent) const;
    // The element's text as a whole number (blanks around it allowed); false,
    // leaving `value` alone, for no element or any other text.
    bool TryGetTextInt(xml_node* element, int32_t& value) const;

    // The whole file plus a terminating 0 byte; false with a message in
    // `error` when it is not a readable regular file.
    static bool ReadFileToBuffer(const std::string& path, std::vector<char>& buffer, std::string& error);

private:
    XmlDocument(const std::string& name, const std::string& text, const std::string& rootName);
    // Parses mBuffer (0-terminated) and selects the root; `path` names it in
    // error lines.
    void Parse(const std::string& path, const std::string& rootName);

    // The text a getter reads: the attribute's value, or the element's text
    // for an empty attribute name; null when there is none.
    const char* FindText(const std::string& attribute, xml_node* node) const;

    std::unique_ptr<rapidxml::xml_document<char>> mDocument;
    std::string mFileName;
    std::vector<char> mBuffer;
    std::string mSource;
    xml_node* mRoot = nullptr;
    std::string mError;
};

#endif
