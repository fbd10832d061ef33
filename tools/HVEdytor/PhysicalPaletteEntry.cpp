/*
 * Reads a physical template file into its type and the source of its thumbnail. The type decides
 * which element is consulted and whether its text names an animation or an image file. A missing
 * element leaves the entry with its type but no picture.
 */
#include "PhysicalPaletteEntry.h"

#include "Utils/XmlDocument.h"

namespace
{
// The element of that name below the root, or else below the root's
// "animset"; null when neither has one.
xml_node* FindAnimationElement(const XmlDocument& document, const std::string& name)
{
    if (xml_node* node = document.GetChild(name))
        return node;
    if (xml_node* animSet = document.GetChild("animset"))
        return document.GetChild(name, animSet);
    return nullptr;
}
} // namespace

bool IsPaletteTemplateType(const std::string& type)
{
    return type == "item" || type == "enemy" || type == "lair" || type == "door" || type == "hook" ||
           type == "obstacle" || type == "wall";
}

PhysicalPaletteEntry ReadPhysicalPaletteEntry(const std::string& file)
{
    PhysicalPaletteEntry entry;
    XmlDocument document(file, "root");
    // The entry returned here has an empty type, which IsPaletteTemplateType refuses, so a caller
    // can use that one test for unreadable files too.
    if (!document.GetRoot())
        return entry;
    entry.type = document.GetString("type");
    if (entry.type == "enemy" || entry.type == "lair" || entry.type == "door")
    {
        if (xml_node* anim = FindAnimationElement(document, "anim"))
        {
            entry.pictureKind = PhysicalPaletteEntry::AnimationPicture;
            entry.picture = document.GetString("name", anim);
        }
    }
    else if (entry.type == "obstacle")
    {
        if (xml_node* defAnim = FindAnimationElement(document, "def-anim"))
        {
            entry.pictureKind = PhysicalPaletteEntry::AnimationPicture;
            entry.picture = document.GetString("", defAnim);
        }
    }
    else if (entry.type == "item" || entry.type == "wall")
    {
        // Looked for directly below the root only, unlike the animation elements, which may also
        // lie in "animset".
        if (xml_node* image = document.GetChild("image"))
        {
            entry.pictureKind = PhysicalPaletteEntry::ImagePicture;
            entry.picture = document.GetString("filename", image);
        }
    }
    // A hook reaches this point with NoPicture although the palette offers it, as no branch above
    // covers it.
    return entry;
}
