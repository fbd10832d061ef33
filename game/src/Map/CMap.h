#ifndef CMAP_H
#define CMAP_H

#include "Map/CObjectDescriptor.h"
#include "Map/CObjectType.h"
#include "Map/CRegionDescriptor.h"
#include "Map/CSpriteDescriptor.h"
#include "Map/CTile.h"
#include "Map/CTileCodes.h"
#include "Map/CTileDisplayables.h"
#include "Map/CTileType.h"
#include "Map/EObjectSpawn.h"
#include "Utils/FileStamp.h"
#include "Utils/Outcome.h"
#include "resourcemanager/IResource.h"

#include <SFML/System/Vector2.hpp>

#include <cstdint>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

class CAnimationPictures;
class CPhysical;
class CDynamicRegion;
struct SceneNode;

namespace Map
{
// A map as read from its file: the grid of tiles with their drawables, the
// tile and object types, and the objects, regions and sprites, which the map
// manager turns into world objects when the map becomes current. The map
// owns all its records; the world objects belong to the physical registry
// and the quadtree. It is a resource of the resource manager, which keeps it
// after it stops being current.
class CMap : public System::Resource::IResource
{
public:
    static constexpr int kVersion = 3;
    static constexpr int kNoMonsterCap = 99999;
    // Codes are two letters over a to z; the editor makes at most this many.
    static constexpr int kMaxGeneratedCodes = 500;
    // Larger grids are refused: each tile holds a drawable of about half a
    // kilobyte, and a few bytes of file could ask for any number of them.
    // The editor's size dialog stays below it (999 x 999).
    static constexpr long long kMaxTiles = 1024LL * 1024;

    struct Header
    {
        int version = 0;
        int width = 0;
        int height = 0;
    };

    // The tiles in view, inclusive.
    struct TileRect
    {
        int x0 = 0;
        int y0 = 0;
        int x1 = 0;
        int y1 = 0;
    };

    CMap();
    ~CMap() override;

    const char* GetTypeName() const override { return "CMap"; }
    // Reads the file named by the parameter "name".
    bool Load(System::Resource::ParamMap& params) override;
    std::string GetLoadError() const override { return mLoadError; }
    void Drop() override;

    // Reads the file into this empty map. A failure leaves it partly filled,
    // names its cause and shows it on the console: the map's name with the
    // reader's error (with its line and column) for a file that cannot be
    // read or parsed, otherwise the console line itself.
    Outcome LoadFromXml(const std::string& fileName);
    // The same, for a copy of the map's text in another file: the map and its
    // messages go by `name`, the map's own file.
    Outcome LoadFromXml(const std::string& fileName, const std::string& name);
    // The map file's text.
    void Serialize(std::ostream& out) const;
    // Writes the file through "<name>.tmp", which then replaces it; on any
    // failure the file on disk is left as it was, the temporary file is
    // removed and the cause goes to stderr (and to `cause`, when given).
    // `written`, when given, gets the stamp of the bytes written.
    bool SaveToFile(const std::string& fileName, std::string* cause = nullptr,
                    FileStamp* written = nullptr) const;

    // An "obj" or "sprite" element as the map file holds it (the
    // descriptor's ToXmlString), read as the map reader reads it, into a new
    // descriptor with a serial of its own; null, with a line on stderr, for
    // text that does not read as that element, or an object whose code is no
    // type of this map.
    std::unique_ptr<CObjectDescriptor> ReadObjectXml(const std::string& xml) const;
    std::unique_ptr<CSpriteDescriptor> ReadSpriteXml(const std::string& xml) const;

    // The first tile type with that code; otherwise 0, with a line on stderr.
    int FindTileTypeIndex(const std::string& code) const;
    // The first object type with that code, or -1.
    int FindObjectTypeIndex(const std::string& code) const;

    // World operations of the map manager. The regions always spawn.
    void SpawnAll(EObjectSpawn objects);
    void CreateSpriteDrawables();
    // Adds the animations its objects' templates and its sprites show.
    void AddAnimations(CAnimationPictures& pictures) const;
    void UpdateVisibleTiles(float left, float top, float right, float bottom);
    // Hides every tile shown: the map is no longer the one in view.
    void HideTiles();
    // The centre of the first region that leads to another map, or (0, 0).
    sf::Vector2f FindExitRegionPosition() const;
    // The same, or nothing when no region leads to another map (an exit may
    // well lie at (0, 0)).
    std::optional<sf::Vector2f> FindExitRegion() const;

    // Editing operations. SetTile takes a cell inside the grid; false
    // (changing nothing) for any other.
    bool SetTile(int x, int y, const std::string& code);
    // The type showing that image, added with a new code when there is none;
    // null (nothing added, reported) when every code is in use.
    const CTileType* AddTileType(const std::string& imagePath);
    // The type of that template, added with a new code when there is none;
    // null (nothing added, reported) without a template or when every code
    // is in use.
    const CObjectType* AddObjectType(CPhysicalTemplate* physicalTemplate);

    // Adding puts a descriptor into the map and what it makes into the world
    // (a sprite's drawable, an object's or a region's physical); removing,
    // by the descriptor's serial, takes both out again and hands the
    // descriptor back (null when the map has none of that serial; a world
    // object of that serial goes all the same). A removed physical is marked
    // dead for its registry and leaves the quadtree at once, a sprite's
    // drawable is destroyed at once.
    //
    // A descriptor's place is its number in its list, which the file keeps
    // and saved games name objects by. Removing tells the place it had
    // (-1 when nothing was removed); adding a descriptor at a place puts it
    // back there, and at kLast, or any place past the end, after the others.
    static constexpr int kLast = -1;
    void AddSprite(const std::string& file, float x, float y, int layer, float rotation, float scale);
    // Takes the descriptor over and shows it; its scene node, or null when
    // its image cannot be had.
    SceneNode* AddSprite(std::unique_ptr<CSpriteDescriptor> sprite, int place = kLast);
    std::unique_ptr<CSpriteDescriptor> RemoveSprite(int serial, int* place = nullptr);
    // The descriptor of that serial, still the map's (null for none).
    const CSpriteDescriptor* FindSprite(int serial) const;
    // Adds and spawns an object of the type of that code; null (nothing
    // added) for an unknown code.
    CPhysical* AddObject(const std::string& code, float x, float y, float rotation, const std::string& name);
    // Takes the descriptor over, with everything it carries, and spawns it;
    // null (nothing added, reported) when its code and template are not a
    // type of this map.
    CPhysical* AddObject(std::unique_ptr<CObjectDescriptor> object, int place = kLast);
    std::unique_ptr<CObjectDescriptor> RemoveObject(int serial, int* place = nullptr);
    const CObjectDescriptor* FindObject(int serial) const;
    // The place in the object list of the object of that serial (its
    // number, as a saved game names it); -1 when the map has none.
    int FindObjectNumber(int serial) const;
    // Takes the descriptor over, spawns its region and shows its outline.
    CDynamicRegion* AddRegion(std::unique_ptr<CRegionDescriptor> region, int place = kLast);
    std::unique_ptr<CRegionDescriptor> RemoveRegion(int serial, int* place = nullptr);
    CRegionDescriptor* FindRegion(int serial) const;
    // Keeps the top-left corner: cuts what falls outside when shrinking and
    // fills new cells with the fill image's type (the first type for an
    // empty path). False, changing nothing, for a size out of range or a fill
    // type that cannot be had.
    bool Resize(int width, int height, const std::string& fillImagePath);
    void SetInvisibleWallsVisible(bool show);

    // Whether a grid of that size can be held.
    static bool IsValidSize(long long width, long long height);

    // Whether the map has changed since it was read: every editing operation
    // that changes it sets the mark, reading a file clears it, and whoever
    // writes the map to its own file clears it again. Once marked, the map
    // no longer is what its file holds: whoever reads that file by name next
    // (a game, "load-map") reads the file, not this map.
    bool IsModified() const { return mModified; }
    void SetModified(bool modified);
    // Once changed, until a file is read into it again.
    bool DiffersFromFile() const override { return mChangedSinceRead; }

    const std::string& GetFileName() const { return mFileName; }
    // What the file held when the map was read from it: the bytes parsed,
    // so a later look at the file tells whether another program changed it
    // since, however long the map stayed in memory. Whoever writes the map
    // to its file, or carries it over to a map read from a copy of it,
    // stamps it anew.
    const FileStamp& GetFileStamp() const { return mFileStamp; }
    void SetFileStamp(const FileStamp& stamp) { mFileStamp = stamp; }
    int GetWidth() const { return mWidth; }
    int GetHeight() const { return mHeight; }
    const Header& GetHeader() const { return mHeader; }
    int GetMaxLivingMonsters() const { return mMaxLivingMonsters; }
    const TileRect& GetVisibleTiles() const { return mVisibleTiles; }
    const std::vector<CTile>& GetTiles() const { return mTiles; }
    const std::vector<std::unique_ptr<CTileType>>& GetTileTypes() const { return mTileTypes; }
    const std::vector<std::unique_ptr<CObjectType>>& GetObjectTypes() const { return mObjectTypes; }
    const std::vector<std::unique_ptr<CObjectDescriptor>>& GetObjects() const { return mObjects; }
    const std::vector<std::unique_ptr<CSpriteDescriptor>>& GetSprites() const { return mSprites; }
    const std::vector<std::unique_ptr<CRegionDescriptor>>& GetRegions() const { return mRegions; }

private:
    Outcome ReadHeader(const XmlDocument& document);
    Outcome ReadTileTypes(const XmlDocument& document);
    Outcome ReadTiles(const XmlDocument& document);
    Outcome ReadObjectTypes(const XmlDocument& document);
    Outcome ReadObjects(const XmlDocument& document);
    void ReadRegions(const XmlDocument& document);
    void ReadSprites(const XmlDocument& document);
    // One element of each kind; null for an object whose code is no type.
    std::unique_ptr<CObjectDescriptor> ReadObject(const XmlDocument& document, xml_node* node) const;
    static std::unique_ptr<CRegionDescriptor> ReadRegion(const XmlDocument& document, xml_node* node);
    static std::unique_ptr<CSpriteDescriptor> ReadSprite(const XmlDocument& document, xml_node* node);

    // The first of the 500 generated codes that `taken` does not report;
    // empty when all are taken.
    template <typename Taken>
    static std::string FreeCode(Taken taken);
    void SetTilesVisible(const TileRect& rect, bool visible);
    // Marks a change.
    void Touch();
    // Drops what lies at or beyond the new size.
    void DropOutside(int width, int height);

    // Before the tiles, so they outlive them.
    CTileCodes mTileCodes;
    CTileDisplayables mTileDisplayables;
    std::vector<CTile> mTiles;
    Header mHeader;
    std::vector<std::unique_ptr<CTileType>> mTileTypes;
    std::vector<std::unique_ptr<CObjectType>> mObjectTypes;
    std::vector<std::unique_ptr<CObjectDescriptor>> mObjects;
    std::vector<std::unique_ptr<CSpriteDescriptor>> mSprites;
    std::vector<std::unique_ptr<CRegionDescriptor>> mRegions;
    std::string mFileName;
    FileStamp mFileStamp;
    // The cause of the last failed load; empty after a good one.
    std::string mLoadError;
    int mWidth = 0;
    int mHeight = 0;
    TileRect mVisibleTiles;
    int mMaxLivingMonsters = kNoMonsterCap;
    bool mModified = false;
    bool mChangedSinceRead = false;
};
} // namespace Map

#endif
