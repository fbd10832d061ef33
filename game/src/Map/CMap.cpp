/*
 * Keeps a map as lists of descriptors and a row-major vector of tiles, and carries out the edits
 * on them. Adding an object, region or sprite puts its descriptor in the list, marks the map
 * modified and then creates its counterpart in the world; removing one takes both away and hands
 * the descriptor back, with its old place, so that an undo can add it again. Descriptor and scene
 * node are matched by serial. Creating sprite drawables needs the map manager's quadtree to exist.
 */
#include "Map/CMap.h"

#include "Logic/CDynamicRegion.h"
#include "Logic/CPhysical.h"
#include "Logic/CPhysicalTemplate.h"
#include "Map/CMapManager.h"
#include "Map/CPhysicalQuadTree.h"
#include "Map/SceneNode.h"
#include "Rendering/CDisplayable.h"
#include "Rendering/animations/CAnimationPictures.h"
#include "Utils/Diagnostics.h"
#include "Utils/StringUtils.h"

#include <algorithm>
#include <cmath>

namespace Map
{
namespace
{
const char* const kCodeLetters = "abcdefghijklmnopqrstuvwxyz";
const char* const kInvisibleWallImage = "data/physicals/walls/invisible-wall.png";

// Truncation toward zero for any float a view or an editor may hand over.
int Trunc(float value)
{
    // A NaN would pass through the clamp, and converting it to int is undefined.
    if (std::isnan(value))
        return 0;
    // The limit fits an int and leaves room for the + 1 that UpdateVisibleTiles() adds.
    return static_cast<int>(std::clamp(value, -1.0e9f, 1.0e9f));
}

// Whether there was one to erase; `place` gets where it stood in the list
// (-1 for none), for an undo to put it back there.
template <typename T>
std::unique_ptr<T> TakeBySerial(std::vector<std::unique_ptr<T>>& list, int serial, int* place)
{
    const auto found = std::find_if(list.begin(), list.end(),
                                    [&](const std::unique_ptr<T>& item) { return item->mSerial == serial; });
    // Worked out before the erase, which invalidates the iterator.
    if (place)
        *place = found == list.end() ? -1 : static_cast<int>(found - list.begin());
    if (found == list.end())
        return nullptr;
    // Moved out first, so the erase destroys only an empty pointer and the item lives on with the
    // caller.
    std::unique_ptr<T> taken = std::move(*found);
    list.erase(found);
    return taken;
}

// Puts the item at that place of the list, last for any place outside it;
// the item as the list now holds it.
template <typename T>
T& PutAt(std::vector<std::unique_ptr<T>>& list, std::unique_ptr<T> item, int place)
{
    // The -1 that TakeBySerial() reports for "none" lands here too, as does a place equal to the
    // size: both append.
    if (place < 0 || static_cast<size_t>(place) >= list.size())
        return *list.emplace_back(std::move(item));
    return **list.insert(list.begin() + place, std::move(item));
}

// The list keeps ownership: the pointer is good only until the item is removed.
template <typename T>
T* FindBySerial(const std::vector<std::unique_ptr<T>>& list, int serial)
{
    for (const std::unique_ptr<T>& item : list)
        if (item->mSerial == serial)
            return item.get();
    return nullptr;
}

// The quadtree of the world, when there is one: a map's serials are its
// own, so only what this map made is found in it.
CPhysicalQuadTree* WorldQuadTree()
{
    // Asks only for an existing manager, so that removing something from a map does not create
    // one.
    CMapManager* maps = CMapManager::GetSingletonIfExists();
    return maps ? maps->GetQuadTree() : nullptr;
}

template <typename T>
void EraseOutside(std::vector<std::unique_ptr<T>>& list, int width, int height)
{
    std::erase_if(list,
                  [&](const std::unique_ptr<T>& item) {
                      // The far edge is outside: on a map 10 wide an item at x 10.0 goes and one
                      // at 9.9 stays. Negative positions are not tested and stay.
                      return static_cast<float>(width) <= item->mX || static_cast<float>(height) <= item->mY;
                  });
}
} // namespace

void CMap::Touch()
{
    SetModified(true);
}

void CMap::SetModified(bool modified)
{
    mModified = modified;
    // Written to a file since, it still is not what the file it was read
    // from holds (Save as went elsewhere).
    if (modified)
        mChangedSinceRead = true;
}

CMap::CMap()
{
    Diagnostics::Line("CMap::CMap()");
}

CMap::~CMap()
{
    Diagnostics::Line("CMap::~CMap()");
}

bool CMap::Load(System::Resource::ParamMap& params)
{
    return LoadFromXml(params["name"]).Succeeded();
}

void CMap::Drop()
{
    Diagnostics::Line("CMap::Drop()");
    mTiles.clear();
    mTileTypes.clear();
    mObjects.clear();
    mRegions.clear();
    mSprites.clear();
    // The map must have been created with new, and no caller may use its pointer after this call.
    delete this;
}

bool CMap::IsValidSize(long long width, long long height)
{
    // The wide type keeps the product of two int sizes from overflowing: 100000 x 100000 is 10^10,
    // too much for 32 bits.
    return width >= 1 && height >= 1 && width * height <= kMaxTiles;
}

int CMap::FindTileTypeIndex(const std::string& code) const
{
    for (size_t i = 0; i < mTileTypes.size(); ++i)
        if (mTileTypes[i]->mCode == code)
            return static_cast<int>(i);
    Diagnostics::Printf("failed to find image code %s\n", code.c_str());
    // An unknown code falls back to the first type, so a tile still gets a picture. With no types
    // at all, 0 is no valid index, and the caller has to check for that first.
    return 0;
}

int CMap::FindObjectTypeIndex(const std::string& code) const
{
    for (size_t i = 0; i < mObjectTypes.size(); ++i)
        if (mObjectTypes[i]->mCode == code)
            return static_cast<int>(i);
    // Unlike for tiles there is no fallback type: callers take the negative index as a refusal.
    return -1;
}

void CMap::SpawnAll(EObjectSpawn objects)
{
    // In the AlwaysSpawning mode an object without a template is passed over, since only the
    // template can say that it always spawns.
    for (const std::unique_ptr<CObjectDescriptor>& object : mObjects)
        if (objects == EObjectSpawn::All || (objects == EObjectSpawn::AlwaysSpawning && object->mTemplate &&
                                             object->mTemplate->AlwaysSpawn()))
            object->Spawn();
    // Regions spawn whatever the mode asked for objects.
    for (const std::unique_ptr<CRegionDescriptor>& region : mRegions)
        if (CDynamicRegion* physical = region->Spawn())
            physical->mOutline = CDynamicRegion::EOutline::WhileEditing;
}

void CMap::CreateSpriteDrawables()
{
    CPhysicalQuadTree* quadTree = CMapManager::GetSingleton()->GetQuadTree();
    for (const std::unique_ptr<CSpriteDescriptor>& sprite : mSprites)
        sprite->CreateDrawable(*quadTree);
}

void CMap::AddAnimations(CAnimationPictures& pictures) const
{
    for (const std::unique_ptr<CObjectType>& type : mObjectTypes)
        if (const CPhysicalTemplate* physicalTemplate = type->mTemplate.Get())
            physicalTemplate->AddAnimations(pictures);
    // A large map's sprites mostly show no animation, or the one before:
    // a name is looked up once per run of it.
    const std::string* last = nullptr;
    // Names a, a, b, a lead to three lookups. The kept pointer refers to a string inside a
    // descriptor, which is valid because the list does not change during the loop.
    for (const std::unique_ptr<CSpriteDescriptor>& sprite : mSprites)
    {
        if (last && *last == sprite->mAnimationName)
            continue;
        last = &sprite->mAnimationName;
        pictures.AddAnimationNamed(*last);
    }
}

void CMap::SetTilesVisible(const TileRect& rect, bool visible)
{
    // The rectangle may be from before a resize.
    const int x1 = std::min(rect.x1, mWidth - 1);
    const int y1 = std::min(rect.y1, mHeight - 1);
    // Both ends are included, so a rectangle whose end lies before its start touches no tile.
    for (int y = std::max(rect.y0, 0); y <= y1; ++y)
        for (int x = std::max(rect.x0, 0); x <= x1; ++x)
        {
            const size_t i = static_cast<size_t>(x) + static_cast<size_t>(y) * static_cast<size_t>(mWidth);
            if (i < mTiles.size())
                mTiles[i].SetVisible(visible);
        }
}

void CMap::HideTiles()
{
    SetTilesVisible(mVisibleTiles, false);
    // An empty rectangle, so the next UpdateVisibleTiles() has nothing old to hide.
    mVisibleTiles = TileRect{0, 0, -1, -1};
}

void CMap::UpdateVisibleTiles(float left, float top, float right, float bottom)
{
    // The old rectangle must be hidden before it is overwritten, as it is the only record of which
    // tiles were shown. Tiles in both rectangles are switched off and on again.
    SetTilesVisible(mVisibleTiles, false);
    mVisibleTiles.x0 = std::max(Trunc(left), 0);
    mVisibleTiles.y0 = std::max(Trunc(top), 0);
    // One column beyond the truncated edge is included: on a map 50 wide, left 3.7 and right 12.2
    // show columns 3 to 13. A view wholly left of the map, with right at -5, gives -4 and so an
    // empty rectangle.
    mVisibleTiles.x1 = std::min(Trunc(right) + 1, mWidth - 1);
    mVisibleTiles.y1 = std::min(Trunc(bottom) + 1, mHeight - 1);
    SetTilesVisible(mVisibleTiles, true);
}

sf::Vector2f CMap::FindExitRegionPosition() const
{
    // The origin stands for "no exit" but is also a possible position; FindExitRegion() tells the
    // two apart.
    return FindExitRegion().value_or(sf::Vector2f(0.0f, 0.0f));
}

std::optional<sf::Vector2f> CMap::FindExitRegion() const
{
    // The first region in list order that names a next map wins; later ones are not looked at.
    for (const std::unique_ptr<CRegionDescriptor>& region : mRegions)
        if (!region->mNextMap.empty())
            return sf::Vector2f(region->mX, region->mY);
    return std::nullopt;
}

bool CMap::SetTile(int x, int y, const std::string& code)
{
    // Row by row: cell (3, 2) of a map 10 wide is index 23. A negative coordinate wraps to a
    // meaningless index here, which is harmless because the range test comes before any use.
    const size_t i = static_cast<size_t>(x) + static_cast<size_t>(y) * static_cast<size_t>(mWidth);
    if (x < 0 || y < 0 || x >= mWidth || y >= mHeight || i >= mTiles.size())
    {
        Diagnostics::Printf("ERROR: CMap::SetTile - cell (%d, %d) is outside the %d x %d map\n", x, y, mWidth,
                            mHeight);
        return false;
    }
    CTile tile(mTileCodes.Intern(code));
    // FindTileTypeIndex() answers 0 even for an empty list, so without types no displayable is
    // made and the tile keeps just its code. An unknown code is stored as given but drawn as the
    // first type.
    if (!mTileTypes.empty())
        tile.CreateDisplayable(*mTileTypes[static_cast<size_t>(FindTileTypeIndex(code))], x, y,
                               mTileDisplayables);
    mTiles[i] = std::move(tile);
    Touch();
    return true;
}

// Counts up from 0 and returns the first code that `taken` does not claim, so a gap in the codes
// is filled before new ones are used. An empty string means that all kMaxGeneratedCodes are in
// use.
template <typename Taken>
std::string CMap::FreeCode(Taken taken)
{
    for (unsigned n = 0; n < static_cast<unsigned>(kMaxGeneratedCodes); ++n)
    {
        std::string code = IndexToCode(n, kCodeLetters);
        if (!taken(code))
            return code;
    }
    return std::string();
}

const CTileType* CMap::AddTileType(const std::string& imagePath)
{
    // One type per image: asking again for a known image returns its type and does not mark the
    // map modified.
    for (const std::unique_ptr<CTileType>& type : mTileTypes)
        if (type->mImage == imagePath)
            return type.get();
    const std::string code = FreeCode(
        [&](const std::string& candidate)
        {
            return std::any_of(mTileTypes.begin(), mTileTypes.end(),
                               [&](const std::unique_ptr<CTileType>& type)
                               { return type->mCode == candidate; });
        });
    if (code.empty())
    {
        Diagnostics::Printf(
            "ERROR: all %d tile codes are in use, no tile type for %s (CMap::AddTileType())\n",
            kMaxGeneratedCodes, imagePath.c_str());
        return nullptr;
    }
    mTileTypes.push_back(std::make_unique<CTileType>(CTileType{code, imagePath, -1}));
    Touch();
    // The pointer stays valid when more types are added, because the vector holds owning pointers
    // and not the types themselves.
    return mTileTypes.back().get();
}

const CObjectType* CMap::AddObjectType(CPhysicalTemplate* physicalTemplate)
{
    // The writer drops a type without a template but not its objects: the
    // saved map would no longer load.
    if (!physicalTemplate)
    {
        Diagnostics::Line("ERROR: no template for a new object type (CMap::AddObjectType())");
        return nullptr;
    }
    // One type per template, so objects of the same template share a code.
    for (const std::unique_ptr<CObjectType>& type : mObjectTypes)
        if (type->mTemplate.Get() == physicalTemplate)
            return type.get();
    const std::string code = FreeCode(
        [&](const std::string& candidate)
        {
            return std::any_of(mObjectTypes.begin(), mObjectTypes.end(),
                               [&](const std::unique_ptr<CObjectType>& type)
                               { return type->mCode == candidate; });
        });
    if (code.empty())
    {
        Diagnostics::Printf("ERROR: all %d object codes are in use (CMap::AddObjectType())\n",
                            kMaxGeneratedCodes);
        return nullptr;
    }
    auto type = std::make_unique<CObjectType>();
    type->mCode = code;
    type->mTemplate.Reset(physicalTemplate);
    mObjectTypes.push_back(std::move(type));
    Touch();
    return mObjectTypes.back().get();
}

void CMap::AddSprite(const std::string& file, float x, float y, int layer, float rotation, float scale)
{
    auto sprite = std::make_unique<CSpriteDescriptor>();
    sprite->mFile = file;
    sprite->mX = x;
    sprite->mY = y;
    sprite->mLayer = layer;
    sprite->mRotation = rotation;
    sprite->mScale = scale;
    AddSprite(std::move(sprite));
}

SceneNode* CMap::AddSprite(std::unique_ptr<CSpriteDescriptor> sprite, int place)
{
    if (!sprite)
        return nullptr;
    // From here the list owns the sprite; the reference stays good because the descriptor itself
    // does not move when the list grows.
    CSpriteDescriptor& added = PutAt(mSprites, std::move(sprite), place);
    Touch();
    return added.CreateDrawable(*CMapManager::GetSingleton()->GetQuadTree());
}

std::unique_ptr<CSpriteDescriptor> CMap::RemoveSprite(int serial, int* place)
{
    std::unique_ptr<CSpriteDescriptor> taken = TakeBySerial(mSprites, serial, place);
    if (taken)
        Touch();
    // Done even when no descriptor was found: after DropOutside() a sprite can still stand in the
    // world without one. A null result therefore does not mean that the world is unchanged.
    if (CPhysicalQuadTree* tree = WorldQuadTree())
        if (SceneNode* node = tree->FindSpriteNode(serial))
            tree->Remove(node, true);
    return taken;
}

CPhysical* CMap::AddObject(const std::string& code, float x, float y, float rotation, const std::string& name)
{
    const int type = FindObjectTypeIndex(code);
    if (type < 0)
        return nullptr;
    auto object = std::make_unique<CObjectDescriptor>();
    object->mCode = code;
    object->mName = name;
    object->mTemplate = mObjectTypes[static_cast<size_t>(type)]->mTemplate;
    object->mX = x;
    object->mY = y;
    // The fraction is cut off toward zero: 89.9 becomes 89 and -0.5 becomes 0.
    object->mRotation = Trunc(rotation);
    return AddObject(std::move(object));
}

CPhysical* CMap::AddObject(std::unique_ptr<CObjectDescriptor> object, int place)
{
    if (!object)
        return nullptr;
    const int type = FindObjectTypeIndex(object->mCode);
    // The code must be known and lead to the very template the object carries. Otherwise the
    // object would be one thing in the world and, found again by its code, another. A refused
    // object is destroyed on return, as the call took ownership of it.
    if (type < 0 || !object->mTemplate ||
        mObjectTypes[static_cast<size_t>(type)]->mTemplate.Get() != object->mTemplate)
    {
        Diagnostics::Printf("ERROR: object code %s is not a type of this map (CMap::AddObject())\n",
                            object->mCode.c_str());
        return nullptr;
    }
    CObjectDescriptor& added = PutAt(mObjects, std::move(object), place);
    Touch();
    return added.Spawn();
}

std::unique_ptr<CObjectDescriptor> CMap::RemoveObject(int serial, int* place)
{
    std::unique_ptr<CObjectDescriptor> taken = TakeBySerial(mObjects, serial, place);
    if (taken)
        Touch();
    if (CPhysicalQuadTree* tree = WorldQuadTree())
        if (SceneNode* node = tree->FindObjectNode(serial))
            tree->Remove(node, true);
    return taken;
}

CDynamicRegion* CMap::AddRegion(std::unique_ptr<CRegionDescriptor> region, int place)
{
    if (!region)
        return nullptr;
    CRegionDescriptor& added = PutAt(mRegions, std::move(region), place);
    // The region is in the list and the map modified even if the spawn below gives nothing, so a
    // null result does not prove that the region was refused.
    Touch();
    CDynamicRegion* physical = added.Spawn();
    if (physical)
        physical->mOutline = CDynamicRegion::EOutline::WhileEditing;
    return physical;
}

std::unique_ptr<CRegionDescriptor> CMap::RemoveRegion(int serial, int* place)
{
    std::unique_ptr<CRegionDescriptor> taken = TakeBySerial(mRegions, serial, place);
    if (taken)
        Touch();
    // Out of the quadtree at once, so no pick finds it again.
    if (CPhysicalQuadTree* tree = WorldQuadTree())
        if (SceneNode* node = tree->FindRegionNode(serial))
            tree->Remove(node, true);
    return taken;
}

CRegionDescriptor* CMap::FindRegion(int serial) const
{
    return FindBySerial(mRegions, serial);
}

const CSpriteDescriptor* CMap::FindSprite(int serial) const
{
    return FindBySerial(mSprites, serial);
}

const CObjectDescriptor* CMap::FindObject(int serial) const
{
    return FindBySerial(mObjects, serial);
}

// Gives the position in the list rather than the object, counted from 0; it shifts when an earlier
// object is added or removed.
int CMap::FindObjectNumber(int serial) const
{
    for (size_t i = 0; i < mObjects.size(); ++i)
        if (mObjects[i]->mSerial == serial)
            return static_cast<int>(i);
    return -1;
}

void CMap::DropOutside(int width, int height)
{
    // What they spawned stays in the world until the map is unloaded; the
    // region physicals hold copies of what they need.
    EraseOutside(mRegions, width, height);
    EraseOutside(mSprites, width, height);
    EraseOutside(mObjects, width, height);

    std::vector<CTile> kept;
    // The smaller of each pair, because a resize may shrink one side while the other grows.
    kept.reserve(static_cast<size_t>(std::min(width, mWidth)) *
                 static_cast<size_t>(std::min(height, mHeight)));
    for (int y = 0; y < std::min(height, mHeight); ++y)
        for (int x = 0; x < std::min(width, mWidth); ++x)
        {
            // Indexed with the old width, which is why mWidth changes only after the loop. Cutting
            // a 4 x 3 map to 2 x 2 keeps the old indices 0, 1, 4 and 5.
            const size_t i = static_cast<size_t>(x) + static_cast<size_t>(y) * static_cast<size_t>(mWidth);
            if (i < mTiles.size())
                kept.push_back(std::move(mTiles[i]));
        }
    mTiles = std::move(kept);
    // Only shrinks: going from 5 x 5 to 3 x 8 leaves 3 x 5 here, and Resize() adds the missing
    // rows afterwards.
    mWidth = std::min(width, mWidth);
    mHeight = std::min(height, mHeight);
}

bool CMap::Resize(int width, int height, const std::string& fillImagePath)
{
    if (!IsValidSize(width, height))
    {
        Diagnostics::Printf("ERROR: Invalid new map size: %d x %d (CMap::Resize())\n", width, height);
        return false;
    }
    // The fill type is settled before anything changes, so a map is never
    // left half resized.
    const std::string* fillCode = nullptr;
    // Only growth needs a fill tile; when both sides shrink or stay, the image path is ignored and
    // a map without tile types is accepted.
    if (width > mWidth || height > mHeight)
    {
        if (!fillImagePath.empty())
        {
            // An image the map does not know yet becomes a new tile type. This can fail when all
            // codes are in use, and then the size and tiles are still as they were.
            const CTileType* fill = AddTileType(fillImagePath);
            if (!fill)
                return false;
            fillCode = mTileCodes.Intern(fill->mCode);
        }
        else if (!mTileTypes.empty())
            fillCode = mTileCodes.Intern(mTileTypes.front()->mCode);
        else
        {
            Diagnostics::Line("ERROR: couldn't find any tile type! (CMap::Resize())");
            return false;
        }
    }

    // The map manager shows the tiles in view again in its next step.
    HideTiles();
    // Cutting comes before growing, so the growing step only ever has to add columns and rows to
    // what is left.
    if (width < mWidth || height < mHeight)
        DropOutside(width, height);

    if (width > mWidth || height > mHeight)
    {
        // The tiles go into a new vector because a wider map shifts every row after the first:
        // cell (0, 1) is index 4 on a map 4 wide and index 6 on one 6 wide.
        std::vector<CTile> grown;
        grown.reserve(static_cast<size_t>(width) * static_cast<size_t>(height));
        for (int y = 0; y < mHeight; ++y)
        {
            for (int x = 0; x < mWidth; ++x)
            {
                const size_t i =
                    static_cast<size_t>(x) + static_cast<size_t>(y) * static_cast<size_t>(mWidth);
                // Should the old vector be shorter than width times height, the gap is filled, so
                // that later cells keep their right index.
                grown.push_back(i < mTiles.size() ? std::move(mTiles[i]) : CTile(fillCode));
            }
            for (int x = mWidth; x < width; ++x)
                grown.emplace_back(fillCode);
        }
        // Changed only now, since the loop above reads with the old width, while the new rows
        // below must have the full new one. From 4 x 3 to 6 x 5, three rows of 4 moved and 2
        // filled tiles make 18, and two new rows of 6 bring it to 30.
        mWidth = std::max(width, mWidth);
        for (int y = mHeight; y < height; ++y)
            for (int x = 0; x < mWidth; ++x)
                grown.emplace_back(fillCode);
        mHeight = std::max(height, mHeight);
        mTiles = std::move(grown);
    }
    // The header carries its own copy of the size and must follow every change of it.
    mHeader.width = mWidth;
    mHeader.height = mHeight;
    Touch();
    return true;
}

void CMap::SetInvisibleWallsVisible(bool show)
{
    // Walks the static scene nodes of the world and not the object list, so a wall whose
    // descriptor is gone is switched too. The quadtree must exist.
    for (const CPhysicalQuadTree::Node& node : CMapManager::GetSingleton()->GetQuadTree()->GetNodes())
        for (SceneNode* scene : node.statics)
        {
            CPhysical* physical = scene->mPhysical.Get();
            if (!physical || !physical->mTemplate || !physical->mTemplate->IsInvisibleWall())
                continue;
            // The picture is given the first time it is needed, even when hiding; later calls find
            // the displayable and just switch it.
            if (!physical->mDisplayable)
                physical->SetImage(kInvisibleWallImage);
            // Tested again because SetImage() may have left no displayable.
            if (physical->mDisplayable)
                physical->mDisplayable->SetVisible(show);
        }
}
} // namespace Map
