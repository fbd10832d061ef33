#include "FuzzInput.h"

#include "Utils/XmlDocument.h"

namespace
{
// Every getter on every element and attribute of the tree.
void Visit(const XmlDocument& doc, xml_node* node)
{
    for (xml_attribute* a = node->first_attribute(); a; a = a->next_attribute())
    {
        const std::string name(a->name(), a->name_size());
        doc.GetInt(name, node, 1);
        doc.GetFloat(name, node, 1.0f);
        doc.GetString(name, node);
        doc.GetAspect(name, node);
        doc.GetChildInt(name, name, 2);
    }
    doc.GetInt("", node, 3);
    doc.GetFloat("", node, 3.0f);
    doc.GetString("", node);
    // An element's source is its text in the file: it starts with its tag.
    const std::string source = doc.GetSourceText(node);
    if (source.compare(0, node->name_size() + 1, "<" + std::string(node->name(), node->name_size())) != 0)
        __builtin_trap();
    for (xml_node* child = node->first_node(); child; child = child->next_sibling())
        if (child->type() == rapidxml::node_element)
            Visit(doc, child);
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string path = WriteInput("input.xml", data, size);
    XmlDocument doc(path, "root");
    if (doc.GetRoot())
        Visit(doc, doc.GetRoot());
    doc.GetChild("child");
    doc.GetChildString("child", "x");
    return 0;
}
