// The map file: reading, writing and saving of Map::CMap.
#include "Map/CMap.h"

#include "Logic/CPhysicalTemplate.h"
#include "Map/XmlElementLine.h"
#include "Utils/AtomicWriteFile.h"
#include "Utils/ClassicStreamScope.h"
#include "Utils/Diagnostics.h"
#include "Utils/StringUtils.h"
#include "Utils/WideFormat.h"
#include "console/CConsole.h"
#include "resourcemanager/CResourceManager.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <unordered_map>

using System::Resource::CResourceManager;

namespace Map
{
namespace
{
// The child element's text as an integer; the default when there is no such
// child (the document's getters would read the root's text instead).
int ChildInt(const XmlDocument& document, const char* name, int defaultValue)
{
    // The element is looked up first and then read with an empty name, which asks for the node's
    // own text rather than an attribute. ReadTiles uses the same form for the tile codes.
    xml_node* child = document.GetChild(name);
    return child ? document.GetInt("", child, defaultValue) : defaultValue;
}

std::wstring Wide(const std::string& text)
{
    return StringToWString(text);
}

bool IsBlank(char c)
{
    // Compared character by character rather than with std::isspace, so the global locale has no
    // say and a negative char from a non-ASCII byte is no problem.
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

// Walks the whitespace-separated codes of a text.
class CodeReader
{
public:
    // Keeps only the pointer, so the text must outlive the reader; ReadTiles holds it in a local
    // string for that reason. A null text reads as an empty one.
    explicit CodeReader(const char* text) : mText(text ? text : "") {}

    // The next code into `code`; false, leaving `code` as it was, when the
    // text has run out.
    bool Next(std::string& code)
    {
        while (*mText && IsBlank(*mText))
            ++mText;
        // Reached with only whitespace left: it returns before `code` is assigned, and ReadTiles
        // relies on the old value staying there. The text " aa ab " yields "aa", then "ab", then
        // false.
        if (!*mText)
            return false;
        const char* start = mText;
        while (*mText && !IsBlank(*mText))
            ++mText;
        code.assign(start, static_cast<size_t>(mText - start));
        return true;
    }

private:
    const char* mText;
};

// Shows the line on the console and makes it the cause of the failed load.
Outcome Refuse(const std::wstring& line)
{
    // The line goes through "%s" and is not itself the format, because it can hold file names and
    // codes from the map, where a percent sign would be taken for a conversion.
    CConsole::GetSingleton()->Printf(L"%s", line.c_str());
    return Outcome::Failure(WStringToUtf8(line));
}

// The failure of a document without a "map" root, named by the map's name,
// on the console as the class and operation that read it.
Outcome RefuseUnreadable(const XmlDocument& document, const std::string& name)
{
    // A document can lack its root without the reader having reported an error; the cause then
    // names the missing element, so the message does not end after the colon.
    const std::string cause =
        name + ": " + (document.GetError().empty() ? std::string("no \"map\" element") : document.GetError());
    CConsole::GetSingleton()->Printf(L"ERROR: CMap::LoadFromXml - %s", Wide(cause).c_str());
    return Outcome::Failure(cause);
}

// Visits the elements of that name in file order, which becomes their order in the map's lists.
// The walk cannot be stopped from inside: a callback that can fail keeps an outcome outside itself
// and returns at once after the first failure. The next sibling is looked up after the call, so
// the callback must leave the node in the tree.
template <typename Each>
void ForEachChild(const XmlDocument& document, const char* name, Each each)
{
    for (xml_node* node = document.GetChild(name); node; node = node->next_sibling(name))
        if (node->type() == rapidxml::node_element)
            each(node);
}
} // namespace

Outcome CMap::LoadFromXml(const std::string& fileName)
{
    return LoadFromXml(fileName, fileName);
}

Outcome CMap::LoadFromXml(const std::string& fileName, const std::string& name)
{
    // Every tile asks for its picture.
    const CResourceManager::CBurstScope burst;
    // Set before anything can fail, since the error lines below quote it. Apart from the tiles,
    // the lists are not emptied here and the readers append to them, which is why the map must be
    // empty on entry.
    mFileName = name;
    mModified = false;
    mChangedSinceRead = false;
    mLoadError.clear();
    mTiles.clear();
    mHeader = Header();
    // Opens `fileName`, the file really read, while messages use `name`; the two differ when a
    // copy of the map's text is loaded.
    XmlDocument document(fileName, "map");
    // Stamped before the steps that may refuse the map, so a map refused for its contents still
    // has the stamp of what was parsed. Without a root it gets a default stamp.
    mFileStamp =
        document.GetRoot() ? StampOfBytes(document.GetText().data(), document.GetText().size()) : FileStamp();
    // A file that cannot be read or parsed has no header to complain about:
    // the reader's own cause (the file that cannot be opened, or the XML
    // error with its line and column) is what the user needs.
    Outcome read = document.GetRoot() ? ReadHeader(document) : RefuseUnreadable(document, mFileName);
    // The order matters: the tiles need the size from the header and the tile types, and the
    // objects look their codes up among the object types. The first failure skips the remaining
    // steps and keeps its cause.
    if (read)
        read = ReadTileTypes(document);
    if (read)
        read = ReadTiles(document);
    if (read)
        read = ReadObjectTypes(document);
    if (read)
        read = ReadObjects(document);
    if (!read)
    {
        mLoadError = read.GetCause();
        return read;
    }
    // These two return no outcome and so cannot refuse the map; they run once everything that can
    // has passed.
    ReadRegions(document);
    ReadSprites(document);
    return read;
}

Outcome CMap::ReadHeader(const XmlDocument& document)
{
    // A missing version reads as 0 and is refused like any other wrong one.
    mHeader.version = ChildInt(document, "version", 0);
    if (mHeader.version != kVersion)
        return Refuse(FormatWide(L"Invalid map version (%d, expected %d) for map %s", mHeader.version,
                                 kVersion, Wide(mFileName).c_str()));
    const int width = ChildInt(document, "width", 0);
    const int height = ChildInt(document, "height", 0);
    // Checked before the members are set, so a refused size does not reach mWidth and mHeight. The
    // kMaxTiles limit of 1,048,576 also keeps the int product of the two in ReadTiles from
    // overflowing.
    if (!IsValidSize(width, height))
        return Refuse(
            FormatWide(L"Invalid map size (%d x %d) for map %s", width, height, Wide(mFileName).c_str()));
    // Serialize takes the size from mWidth and mHeight and only the version from mHeader.
    mHeader.width = mWidth = width;
    mHeader.height = mHeight = height;
    // A map without this element gets kNoMonsterCap, and Serialize leaves the element out for that
    // value, so "no cap" survives a save and reload.
    mMaxLivingMonsters = ChildInt(document, "max-living-monsters", kNoMonsterCap);
    return Outcome::Success();
}

Outcome CMap::ReadTileTypes(const XmlDocument& document)
{
    // Shared with the callback by reference: once it holds a failure, the remaining elements are
    // passed over and the first cause is the one returned.
    Outcome loaded = Outcome::Success();
    ForEachChild(document, "tiletype",
                 [&](xml_node* node)
                 {
                     if (!loaded)
                         return;
                     auto type = std::make_unique<CTileType>();
                     type->mCode = document.GetString("code", node);
                     type->mImage = document.GetString("image", node);
                     type->mIndex = document.GetInt("index", node, 0);
                     // An id of 0 means the image could not be loaded. Asking here refuses the map
                     // before any tile is built from a type without a picture.
                     if (CResourceManager::GetSingleton()->LoadImage(type->mImage, false) == 0)
                     {
                         loaded = Refuse(L"Cannot load tile image: " + Wide(type->mImage));
                         mTileTypes.clear();
                         return;
                     }
                     mTileTypes.push_back(std::move(type));
                 });
    return loaded;
}

Outcome CMap::ReadTiles(const XmlDocument& document)
{
    xml_node* tiles = document.GetChild("tiles");
    if (!tiles)
        return Refuse(L"failed to load tiles for map " + Wide(mFileName));
    // The loop below always indexes mTileTypes, falling back to entry 0 for an unknown code, so at
    // least one type must exist.
    if (mTileTypes.empty())
        return Refuse(L"No tile types for the tiles of map " + Wide(mFileName));

    // The first type of each code, as FindTileTypeIndex finds it.
    std::unordered_map<std::string, int> typeOfCode;
    // Runs from the last type to the first so that the lowest index is written last and wins. With
    // the codes aa, ab, aa it stores aa as 2, ab as 1, then aa as 0. The decrement inside the test
    // lets the unsigned counter stop after 0.
    for (size_t t = mTileTypes.size(); t-- > 0;)
        typeOfCode[mTileTypes[t]->mCode] = static_cast<int>(t);

    const std::string text = document.GetString("", tiles);
    CodeReader reader(text.c_str());
    const int count = mWidth * mHeight;
    mTiles.reserve(static_cast<size_t>(count));
    mTileDisplayables.Reserve(static_cast<size_t>(count));
    // Codes missing at the end repeat the last one read.
    std::string code;
    // Neighbouring tiles mostly share a code: the last lookup is kept.
    const std::string* interned = nullptr;
    int type = 0;
    for (int i = 0; i < count; ++i)
    {
        // The result is ignored on purpose: at the end of the text `code` keeps its value. A 2 x 2
        // grid with the text "aa ab" becomes aa, ab, ab, ab. Codes beyond the grid's size are not
        // read.
        reader.Next(code);
        // The null test forces a lookup for the first tile, even when its code is empty because
        // the element holds no codes.
        if (!interned || *interned != code)
        {
            interned = mTileCodes.Intern(code);
            const auto known = typeOfCode.find(code);
            // FindTileTypeIndex is called only for a code missing from the table, for its line on
            // stderr and its fallback to type 0. A run of equal unknown codes is thus reported
            // once, not once per tile. The tile is still built with the code as read.
            type = known != typeOfCode.end() ? known->second : FindTileTypeIndex(code);
        }
        CTile& tile = mTiles.emplace_back(interned);
        // Tiles lie row by row, so the remainder is the column and the quotient the row: in a map
        // 10 wide, tile 23 is at column 3, row 2.
        tile.CreateDisplayable(*mTileTypes[static_cast<size_t>(type)], i % mWidth, i / mWidth,
                               mTileDisplayables);
    }
    return Outcome::Success();
}

Outcome CMap::ReadObjectTypes(const XmlDocument& document)
{
    Outcome loaded = Outcome::Success();
    CResourceManager* resources = CResourceManager::GetSingleton();
    ForEachChild(document, "objtype",
                 [&](xml_node* node)
                 {
                     if (!loaded)
                         return;
                     const std::string file = document.GetString("file", node);
                     // Two failures end in the same null pointer and the same refusal: an id of 0,
                     // when nothing was loaded, and a resource that is not a CPhysicalTemplate,
                     // which the dynamic_cast turns into null.
                     const uint64_t id = resources->LoadTemplateByName(file, false);
                     CPhysicalTemplate* physicalTemplate =
                         id ? dynamic_cast<CPhysicalTemplate*>(resources->GetResource(id)) : nullptr;
                     if (!physicalTemplate)
                     {
                         loaded = Refuse(L"Cannot load object template file: " + Wide(file));
                         mTileTypes.clear();
                         return;
                     }
                     auto type = std::make_unique<CObjectType>();
                     type->mCode = document.GetString("code", node);
                     type->mTemplate.Reset(physicalTemplate);
                     mObjectTypes.push_back(std::move(type));
                 });
    return loaded;
}

Outcome CMap::ReadObjects(const XmlDocument& document)
{
    Outcome loaded = Outcome::Success();
    ForEachChild(document, "obj",
                 [&](xml_node* node)
                 {
                     if (!loaded)
                         return;
                     std::unique_ptr<CObjectDescriptor> object = ReadObject(document, node);
                     if (!object)
                     {
                         // The code is read from the node again because ReadObject returns only
                         // null, and null has the single meaning of an unknown code.
                         loaded = Refuse(L"Unknown object code " + Wide(document.GetString("code", node)) +
                                         L" in map " + Wide(mFileName));
                         return;
                     }
                     mObjects.push_back(std::move(object));
                 });
    return loaded;
}

void CMap::ReadRegions(const XmlDocument& document)
{
    ForEachChild(document, "region", [&](xml_node* node) { mRegions.push_back(ReadRegion(document, node)); });
}

void CMap::ReadSprites(const XmlDocument& document)
{
    ForEachChild(document, "sprite", [&](xml_node* node) { mSprites.push_back(ReadSprite(document, node)); });
}

// Shared by the map reader and ReadObjectXml. It adds nothing to the map and prints nothing
// itself; each caller reports an unknown code in its own way.
std::unique_ptr<CObjectDescriptor> CMap::ReadObject(const XmlDocument& document, xml_node* node) const
{
    const std::string code = document.GetString("code", node);
    // Looked up before the descriptor is made, because the template comes from the type and not
    // from the element.
    const int type = FindObjectTypeIndex(code);
    if (type < 0)
        return nullptr;
    auto object = std::make_unique<CObjectDescriptor>();
    object->mCode = code;
    object->mName = document.GetString("name", node);
    object->mX = document.GetFloat("x", node, 0.0f);
    object->mY = document.GetFloat("y", node, 0.0f);
    object->mRotation = document.GetInt("rot", node, 0);
    object->mTemplate = mObjectTypes[static_cast<size_t>(type)]->mTemplate;
    object->mTriggerRadius = document.GetFloat("trigger-radius", node, 0.0f);
    object->mTriggerAIScheme = document.GetString("trigger-ai", node);
    object->mTriggerPlaylist = document.GetString("trigger-playlist", node);
    // Only an element with child nodes carries parameters of its own, and the type's template
    // reads them. For an empty element mParams stays as the descriptor was constructed.
    if (node->first_node() && object->mTemplate)
        object->mParams = object->mTemplate->ReadParams(document, node, nullptr);
    return object;
}

std::unique_ptr<CRegionDescriptor> CMap::ReadRegion(const XmlDocument& document, xml_node* node)
{
    // A present scale that does not parse reads as 0.
    const float scale = node->first_attribute("scale") ? document.GetFloat("scale", node, 0.0f) : 1.0f;
    // A region without a scale attribute gets 1, so only a scale that is present goes through the
    // getter and its default of 0.
    auto region = std::make_unique<CRegionDescriptor>(document.GetString("name", node), scale,
                                                      document.GetFloat("x", node, 0.0f),
                                                      document.GetFloat("y", node, 0.0f));
    region->LoadFromXml(document, node);
    return region;
}

std::unique_ptr<CSpriteDescriptor> CMap::ReadSprite(const XmlDocument& document, xml_node* node)
{
    auto sprite = std::make_unique<CSpriteDescriptor>();
    sprite->mFile = document.GetString("file", node);
    sprite->mX = document.GetFloat("x", node, 0.0f);
    sprite->mY = document.GetFloat("y", node, 0.0f);
    // Anything other than exactly "foreground", a missing attribute included, puts the sprite in
    // the background.
    sprite->mLayer = document.GetString("z", node) == "foreground" ? CSpriteDescriptor::kForegroundLayer
                                                                   : CSpriteDescriptor::kBackgroundLayer;
    sprite->mAnimationName = document.GetString("animname", node);
    sprite->mRotation = document.GetFloat("rot", node, 0.0f);
    sprite->mScale = document.GetFloat("scale", node, 0.0f);
    return sprite;
}

std::unique_ptr<CObjectDescriptor> CMap::ReadObjectXml(const std::string& xml) const
{
    // The element is itself the root here, so the root is handed to ReadObject as the node. The
    // last argument only describes the text, which has no file of its own.
    const std::unique_ptr<XmlDocument> document =
        XmlDocument::FromText(xml, "obj", "an object of " + mFileName);
    if (!document->GetRoot())
        return nullptr;
    std::unique_ptr<CObjectDescriptor> object = ReadObject(*document, document->GetRoot());
    if (!object)
        Diagnostics::Printf("ERROR: object code %s is not a type of this map (CMap::ReadObjectXml())\n",
                            document->GetString("code").c_str());
    return object;
}

std::unique_ptr<CSpriteDescriptor> CMap::ReadSpriteXml(const std::string& xml) const
{
    const std::unique_ptr<XmlDocument> document =
        XmlDocument::FromText(xml, "sprite", "a sprite of " + mFileName);
    // A sprite names no type of the map, so a missing root is the only case that gives null.
    return document->GetRoot() ? ReadSprite(*document, document->GetRoot()) : nullptr;
}

// The reader finds elements by name, so the order of the kinds is free, but the order within a
// kind is kept: it decides each record's place and which of two types with the same code is found
// first.
void CMap::Serialize(std::ostream& out) const
{
    // Must come before the first number: a stream whose locale groups digits would write a width
    // of 1024 as 1,024.
    ClassicStreamScope classic(out);
    out << "<map>\n";
    out << "\t<version>" << mHeader.version << "</version>\n";
    out << "\t<width>" << mWidth << "</width>\n";
    out << "\t<height>" << mHeight << "</height>\n";
    if (mMaxLivingMonsters != kNoMonsterCap)
        out << "<max-living-monsters>" << mMaxLivingMonsters << "</max-living-monsters>\n";

    for (const std::unique_ptr<CTileType>& type : mTileTypes)
    {
        XmlElementLine line(out, 1, "tiletype");
        line.Attribute("code", type->mCode).Attribute("image", type->mImage);
        // Written only when it is not the reader's default.
        if (type->mIndex != 0)
            line.Attribute("index", type->mIndex);
        line.Empty();
    }

    out << "\t<tiles>";
    for (size_t i = 0; i < mTiles.size(); ++i)
    {
        // Starts a new line at each row: in a map 3 wide, before tiles 0, 3 and 6. The reader
        // treats a line break like a space, so this only serves people reading the file. The width
        // test also guards the remainder against division by zero.
        if (mWidth > 0 && i % static_cast<size_t>(mWidth) == 0)
            out << "\n\t\t";
        XmlElementLine::WriteText(out, mTiles[i].GetCode());
        // The separator is needed: without it CodeReader would take two neighbouring codes for
        // one.
        out << ' ';
    }
    out << "\n\t</tiles>\n";

    for (const std::unique_ptr<CObjectType>& type : mObjectTypes)
    {
        // A type is written by its template's file name, so one without a template has nothing to
        // write. It is reported and skipped, and the rest of the map still goes out.
        if (!type->mTemplate)
        {
            Diagnostics::Line("ERROR: null objtype template pointer @ CMap::Serialize!");
            continue;
        }
        XmlElementLine(out, 1, "objtype")
            .Attribute("code", type->mCode)
            .Attribute("file", type->mTemplate->mFileName)
            .Empty();
    }
    for (const std::unique_ptr<CObjectDescriptor>& object : mObjects)
        object->WriteXml(out, 1);
    for (const std::unique_ptr<CRegionDescriptor>& region : mRegions)
        region->WriteXml(out, 1);
    for (const std::unique_ptr<CSpriteDescriptor>& sprite : mSprites)
        sprite->WriteXml(out, 1);
    out << "</map>";
}

// Being const, this changes neither the map's own stamp nor its modified mark. A caller saving to
// the map's own file passes `written` on to SetFileStamp and clears the mark itself, while a copy
// saved elsewhere leaves both alone.
bool CMap::SaveToFile(const std::string& fileName, std::string* cause, FileStamp* written) const
{
    // The stamp is of the bytes written, not of the file read back: another
    // program's write just after this one must still count as a change.
    std::ostringstream text;
    // The whole text is built in memory first, so the bytes handed to the file and the bytes
    // stamped below are the same.
    Serialize(text);
    const std::string bytes = text.str();
    // At every moment either the old or the new map is whole on disk.
    std::string error;
    if (!AtomicWriteFile(fileName, bytes, error))
    {
        Diagnostics::Printf("ERROR: CMap::SaveToFile - %s; %s is left as it was\n", error.c_str(),
                            fileName.c_str());
        if (cause)
            *cause = error + "; " + fileName + " is left as it was";
        return false;
    }
    // Reached only after a successful write; on failure the caller's stamp keeps its old value.
    // LoadFromXml stamps with the same function, so the two can be compared.
    if (written)
        *written = StampOfBytes(bytes.data(), bytes.size());
    return true;
}
} // namespace Map
