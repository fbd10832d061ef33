#include "editor/CEditor.h"

#include "console/CConsole.h"

#include "CGame.h"
#include "Logic/CDynamicRegion.h"
#include "Logic/CLogic.h"
#include "Logic/CPhysical.h"
#include "Logic/CPhysicalTemplate.h"
#include "Map/CMap.h"
#include "Map/CMapManager.h"
#include "Map/CObjectDescriptor.h"
#include "Map/CPhysicalQuadTree.h"
#include "Map/CRegionDescriptor.h"
#include "Map/CSpriteDescriptor.h"
#include "Rendering/CDisplayable.h"
#include "Rendering/CDrawableManager.h"
#include "Rendering/animations/AnimationState.h"
#include "Utils/Diagnostics.h"
#include "Utils/MathsFunc.h"
#include "Utils/Units.h"
#include "editor/CActionsList.h"
#include "editor/CDoodahResource.h"
#include "editor/CEditorResourceSet.h"
#include "editor/CPhysicalResource.h"
#include "editor/CTileResource.h"
#include "editor/EditorActionBuilders.h"
#include "input/Keys.h"

#include <SFML/Graphics/RenderWindow.hpp>

#include <algorithm>
#include <cmath>
#include <vector>

namespace
{
// A modifying click lifts what lies this close to the mouse (plus the
// object's own radius).
constexpr float kModifyPickRadius = 0.02f;
constexpr uint32_t kEveryCategory = 0x1FFF;

bool IsRegion(const IEditorResource* resource)
{
    return dynamic_cast<const CRegionResource*>(resource) != nullptr;
}

bool Contains(const std::string& text, const char* part)
{
    return text.find(part) != std::string::npos;
}

// Whole degrees of a rotation that the frame may have set to anything.
int WholeDegrees(float degrees)
{
    if (!std::isfinite(degrees))
        return 0;
    return static_cast<int>(std::fmod(degrees, 360.0f));
}
} // namespace

CEditor::CEditor()
{
    Diagnostics::Line("CEditor::CEditor()");
    CGame* game = CGame::GetSingleton();
    game->AddFrameListener(this);
    game->AddKeyListener(this);
    game->AddMouseListener(this);
    mCursor.reset(CDrawableManager::GetSingleton()->CreateDisplayable(CPhysical::kDefaultLayer));
    // Nothing to preview until an item is chosen.
    mCursor->SetVisible(false);
    mRegion = std::make_unique<CRegionResource>();
}

CEditor::~CEditor()
{
    Diagnostics::Line("CEditor::~CEditor()");
}

void CEditor::Activate()
{
    // Switched on, the editor edits; switched on again when a game hands the
    // canvas back, its next frame step sees the return and shows the
    // designer's item again.
    if (!mActive)
        mWasEditing = true;
    mActive = true;
    // Frozen also once the canvas has its focus back: a game left through
    // the menu bar lost the focus while its world ran, and the focus's
    // return would let the world run again under the editor.
    CGame* game = CGame::GetSingleton();
    game->mFrozen = true;
    game->mFrozenBeforeFocusLoss = true;
    CCamera::GetSingleton()->mViewport = mViewport;
}

// ---------------------------------------------------------------------------
// Items and modes

template <typename Resource>
IEditorResource* CEditor::FindOrCreate(std::unique_ptr<CEditorResourceSet>& set, const std::string& path)
{
    if (!set)
        set = std::make_unique<CEditorResourceSet>();
    if (IEditorResource* found = set->Get(path))
        return found;
    return set->Insert(path, std::make_unique<Resource>(path));
}

void CEditor::SelectItem(const std::string& path)
{
    IEditorResource* resource = nullptr;
    if (Contains(path, "data/maps/themes/") || Contains(path, "data/maps/generated_tiles"))
        resource = FindOrCreate<CTileResource>(mTileResources, path);
    else if (Contains(path, "data/maps/doodahs/"))
        resource = FindOrCreate<CDoodahResource>(mDoodahResources, path);
    else if (Contains(path, "data/physicals/") || Contains(path, "data/items/"))
        resource = FindOrCreate<CPhysicalResource>(mPhysicalResources, path);
    else if (path == CRegionResource::kName)
        resource = mRegion.get();
    if (!resource)
    {
        Diagnostics::Printf("ERROR: couldn't select item: %s\n", path.c_str());
        return;
    }
    SetResource(resource);
}

void CEditor::SetResource(IEditorResource* resource)
{
    mRotation = 0.0f;
    mForeground = false;
    mScale = 1.0f;
    mCurrentResource = resource;
    mCursor->SetColor(1.0f, 1.0f, 1.0f, 1.0f);
    // The region shows its square instead; without an item there is nothing
    // to show; a game in the canvas shows nothing of the editor's.
    mCursor->SetVisible(resource && !IsRegion(resource) && IsEditing());
    if (resource)
        resource->AttachPreview(mCursor.get());
    // The invisible wall in hand gives the walls a picture so the designer
    // sees where they go: they are shown, and the I key's next press hides
    // them. A game's walls stay unseen.
    if (const auto* physical = dynamic_cast<const CPhysicalResource*>(resource);
        physical && physical->IsInvisibleWall() && IsEditing())
        ShowInvisibleWalls(true);
}

void CEditor::ShowInvisibleWalls(bool show)
{
    mShowInvisibleWalls = show;
    if (Map::CMap* map = CurrentMap())
        map->SetInvisibleWallsVisible(show);
}

bool CEditor::ShowsInvisibleWalls()
{
    const CEditor* editor = GetSingletonIfExists();
    return editor && editor->IsEditing() && editor->mShowInvisibleWalls;
}

void CEditor::SetMode(int mode, bool backToModify)
{
    if (mode != mMode)
        Diagnostics::Printf("Editor mode set to %s\n", EditorModeName(mode));
    mBackToModify = backToModify;
    mMode = mode;
    if (mCurrentResource && !IsRegion(mCurrentResource))
        mCursor->SetVisible(mMode == PLACEMENT_MODE && IsEditing());
    SetSelectedObject(mMode == PLACEMENT_MODE ? nullptr : mSelected.Get());
}

void CEditor::SetSelectedObject(SceneNode* node)
{
    if (node == mSelected.Get())
        return;
    if (SceneNode* old = mSelected.Get())
        Highlight(old, false);
    mSelected = node;
    if (node)
        Highlight(node, true);
}

void CEditor::Highlight(SceneNode* node, bool on)
{
    static constexpr std::array<float, 4> kTint{1.0f, 0.5f, 0.5f, 0.7f};
    CPhysical* physical = node->mPhysical.Get();
    if (CDynamicRegion* region = dynamic_cast<CDynamicRegion*>(physical))
    {
        region->mHighlighted = on;
        return;
    }
    // The node remembers the object's own colour while it is tinted.
    const std::array<float, 4> color = on ? kTint : node->mColor;
    if (physical)
    {
        if (on)
            node->mColor = physical->mColor;
        physical->SetColor(color[0], color[1], color[2], color[3]);
    }
    else if (node->mDisplayable)
    {
        if (on)
            node->mColor = node->mDisplayable->GetColor();
        node->mDisplayable->SetColor(color[0], color[1], color[2], color[3]);
    }
}

void CEditor::ForgetMap()
{
    mMapWent = true;
    SetSelectedObject(nullptr);
    DropLifted();
    mPresses.clear();
    mAfterPendingPresses = nullptr;
    // Recorded edits name places and codes of that map: replayed on another
    // they would change the wrong things.
    if (CActionsList* history = CActionsList::GetSingletonIfExists())
    {
        history->Clear();
        history->MarkClean();
    }
}

void CEditor::DropLifted()
{
    mLiftedObject.reset();
    mLiftedSprite.reset();
    mLiftedRegion.reset();
    mLiftRecord.reset();
}

bool CEditor::IsLiftingOrLifted() const
{
    return HasLifted() || std::any_of(mPresses.begin(), mPresses.end(),
                                      [](const PendingPress& press) { return press.lifts; });
}

bool CEditor::CancelLift()
{
    if (!HasLifted())
        return false;
    // Each goes back unchanged, at its place; its lift's record never
    // reached the history.
    if (Map::CMap* map = CurrentMap())
    {
        const int place = LiftedPlace();
        if (mLiftedObject)
            map->AddObject(std::move(mLiftedObject), place);
        if (mLiftedSprite)
            map->AddSprite(std::move(mLiftedSprite), place);
        if (mLiftedRegion)
            map->AddRegion(std::move(mLiftedRegion), place);
    }
    DropLifted();
    // The lift came from modifying, which goes on.
    SetMode(MODIFYING_MODE, false);
    UpdateModified();
    return true;
}

void CEditor::LiftRegion(std::unique_ptr<Map::CRegionDescriptor> region, const EditorAction& record)
{
    if (!region)
        return;
    // Moved at the size it has; the arrow keys resize it in hand.
    mScale = std::clamp(region->mScale, kMinScale, kMaxScale);
    mLiftedRegion = std::move(region);
    mLiftRecord = record;
}

const Map::CRegionDescriptor* CEditor::PutDownRegion(const sf::Vector2f& point)
{
    Map::CMap* map = CurrentMap();
    if (!map || !mLiftedRegion)
        return nullptr;
    mLiftedRegion->mX = point.x;
    mLiftedRegion->mY = point.y;
    mLiftedRegion->mScale = mScale;
    const Map::CRegionDescriptor* region = mLiftedRegion.get();
    map->AddRegion(std::move(mLiftedRegion), LiftedPlace());
    RecordLift();
    return region;
}

int CEditor::LiftedPlace() const
{
    return mLiftRecord ? mLiftRecord->place : Map::CMap::kLast;
}

void CEditor::RecordLift()
{
    if (mLiftRecord)
        CActionsList::GetSingleton()->Push(std::move(*mLiftRecord));
    else
        CActionsList::GetSingleton()->ForgetCleanMark();
    mLiftRecord.reset();
}

void CEditor::UpdateModified()
{
    const CActionsList* history = CActionsList::GetSingletonIfExists();
    Map::CMap* map = CurrentMap();
    if (map && history && history->IsAtCleanMark())
        map->SetModified(false);
}

// ---------------------------------------------------------------------------
// Positions

void CEditor::BeginPress()
{
    mPresses.emplace_back();
}

CEditor::PendingPress& CEditor::NewestPress()
{
    if (mPresses.empty())
        BeginPress();
    return mPresses.back();
}

void CEditor::StoreClickPosition()
{
    NewestPress().position = GetMouseMapPosition();
}

void CEditor::ExpectPlacement(EditorActionKind kind)
{
    NewestPress().placement = kind;
}

SceneNode* CEditor::AimPress(int mode)
{
    SceneNode* target = PickFor(mode, GetMouseMapPosition());
    NewestPress().target = target;
    return target;
}

void CEditor::ExpectLift()
{
    NewestPress().lifts = true;
}

void CEditor::RecordPlacement(const Map::CMap& map, std::optional<EditorActionKind> expected,
                              size_t spritesBefore, size_t objectsBefore, bool putDown)
{
    CActionsList* history = CActionsList::GetSingleton();
    // A new descriptor is appended, so the newest is the one just placed; a
    // lifted one went back to its own place, under its own serial. Its
    // removal takes the placement back.
    const int lifted = putDown && mLiftRecord ? mLiftRecord->serial : 0;
    std::optional<EditorAction> placed;
    if (map.GetSprites().size() > spritesBefore)
    {
        const Map::CSpriteDescriptor* sprite = map.FindSprite(lifted);
        placed =
            InvertAction(MakeAddDoodahAction(sprite ? *sprite : *map.GetSprites().back(), Map::CMap::kLast));
    }
    else if (map.GetObjects().size() > objectsBefore)
    {
        const Map::CObjectDescriptor* object = map.FindObject(lifted);
        placed = InvertAction(
            MakeAddPhysicalAction(object ? *object : *map.GetObjects().back(), Map::CMap::kLast));
    }
    const bool recorded = placed && expected == placed->kind;
    if (putDown)
    {
        // A move is one step: the lift and the put-down, or nothing.
        if (recorded && mLiftRecord)
        {
            history->Push(std::move(*mLiftRecord));
            placed->joined = true;
            history->Push(std::move(*placed));
        }
        else if (!placed && mLiftRecord && !HasLifted())
            // What did not come down again was erased: its lift takes it back.
            history->Push(std::move(*mLiftRecord));
        else
            history->ForgetCleanMark();
        mLiftRecord.reset();
        return;
    }
    if (recorded)
        history->Push(std::move(*placed));
    else if (placed)
        // A placement no press of the frame's expected: no step takes it back.
        history->ForgetCleanMark();
}

sf::Vector2f CEditor::ToMapPosition(int x, int y) const
{
    const sf::Vector2f topLeft = CCamera::GetSingleton()->GetViewTopLeft();
    return (sf::Vector2f(static_cast<float>(x), static_cast<float>(y)) + topLeft) / kTileSize;
}

sf::Vector2f CEditor::GetMouseMapPosition() const
{
    const CGame* game = CGame::GetSingletonIfExists();
    const sf::Vector2i mouse = game ? game->GetMousePosition() : sf::Vector2i();
    return ToMapPosition(mouse.x, mouse.y);
}

bool CEditor::IsCovered()
{
    const CLogic* logic = CLogic::GetSingletonIfExists();
    return logic && logic->mMenuScreens.IsShowing();
}

bool CEditor::IsInViewport(int x, int y) const
{
    // A menu shown over the map takes its clicks.
    if (IsCovered())
        return false;
    const CGame* game = CGame::GetSingletonIfExists();
    if (!game || !game->mWindow)
        return false;
    const sf::Vector2u size = game->mWindow->getSize();
    if (size.x == 0 || size.y == 0)
        return false;
    const float fx = static_cast<float>(x) / static_cast<float>(size.x);
    const float fy = static_cast<float>(y) / static_cast<float>(size.y);
    return fx >= mViewport.left && fx <= mViewport.right && fy >= mViewport.top && fy <= mViewport.bottom;
}

Map::CMap* CEditor::CurrentMap()
{
    return Map::CMapManager::GetSingleton()->GetCurrentMap();
}

CPhysicalQuadTree* CEditor::QuadTree()
{
    return Map::CMapManager::GetSingleton()->GetQuadTree();
}

// ---------------------------------------------------------------------------
// Frame step

bool CEditor::IsEditing() const
{
    const CLogic* logic = CLogic::GetSingletonIfExists();
    return mActive && (!logic || logic->GetState() == L"editor");
}

void CEditor::FrameStarted(float secondsElapsed)
{
    const bool editing = IsEditing();
    if (editing != mWasEditing && mActive)
    {
        mWasEditing = editing;
        if (editing)
        {
            // The item the designer had is current again, as it was.
            if (mCurrentResource && !IsRegion(mCurrentResource))
                mCursor->SetVisible(mMode == PLACEMENT_MODE);
        }
        else
        {
            // Nothing the designer held or pressed goes on into the game.
            mLeftHeld = false;
            mRightDrag = false;
            mRotationSpeed = 0.0f;
            mScaleSpeed = 0.0f;
            mCursor->SetVisible(false);
            ClearSelection();
        }
        if (mEditingChanged)
            mEditingChanged(editing);
    }
    if (mMapWent)
    {
        mMapWent = false;
        if (mMapChanged)
            mMapChanged();
    }
    if (!editing)
        return;
    mScale = std::clamp(mScale + mScaleSpeed * secondsElapsed, kMinScale, kMaxScale);
    mRotation = std::fmod(mRotation + mRotationSpeed * secondsElapsed, 360.0f);
    if (mTurned && mRotationSpeed != 0.0f)
        mTurned();
    if (mScaled && mScaleSpeed != 0.0f)
        mScaled();

    const sf::Vector2f mouse = GetMouseMapPosition();
    // With the mouse off the canvas (in a menu, over the palette) nothing
    // lies under it: an object that an undo puts back where it was last seen
    // is not marked.
    const CGame* game = CGame::GetSingletonIfExists();
    const bool pointing = game && game->IsMouseInWindow() && !IsCovered();
    switch (mMode)
    {
    case PLACEMENT_MODE:
        // The item in hand shows only under the mouse: off the canvas its
        // preview would stay where the mouse left, looking placed.
        if (mCurrentResource && !IsRegion(mCurrentResource))
            mCursor->SetVisible(pointing);
        if (mCurrentResource && pointing)
            mCurrentResource->UpdatePreview(mCursor.get(), mouse.x, mouse.y, mRotation, mScale, mForeground);
        break;
    case DOODAHS_ERASING_MODE:
    case PHYSICALS_ERASING_MODE:
    case REGIONS_ERASING_MODE:
    case MODIFYING_MODE:
        SetSelectedObject(pointing ? PickFor(mMode, mouse) : nullptr);
        break;
    default:
        break;
    }
}

SceneNode* CEditor::PickFor(int mode, const sf::Vector2f& position) const
{
    switch (mode)
    {
    case DOODAHS_ERASING_MODE:
        return QuadTree()->FindSpriteAt(position);
    case PHYSICALS_ERASING_MODE:
    case REGIONS_ERASING_MODE:
        return QuadTree()->FindPhysicalAt(position);
    case MODIFYING_MODE:
        return PickForModify(position);
    default:
        return nullptr;
    }
}

SceneNode* CEditor::PickForModify(const sf::Vector2f& position) const
{
    CPhysicalQuadTree* tree = QuadTree();
    std::vector<CPhysical*> near;
    tree->FindInRadius(position, kModifyPickRadius, kEveryCategory, near);
    // The last one found wins; invisible walls only while they are shown.
    SceneNode* candidate = nullptr;
    for (CPhysical* physical : near)
    {
        const bool hiddenWall =
            !mShowInvisibleWalls && physical->mTemplate && physical->mTemplate->IsInvisibleWall();
        if (!hiddenWall && physical->mSceneNode)
            candidate = physical->mSceneNode.get();
    }
    return candidate ? candidate : tree->FindSpriteAt(position);
}

// ---------------------------------------------------------------------------
// Mouse

void CEditor::MousePressed(const System::Event::MouseButtonEvent& button)
{
    if (!IsEditing())
    {
        // The frame makes nothing of presses outside the editing either.
        mPresses.clear();
        mAfterPendingPresses = nullptr;
        return;
    }
    // Where this press was made: the mouse may have moved on since, within
    // the same step.
    const sf::Vector2f point = ToMapPosition(button.X, button.Y);
    if (button.Button == Mouse::Left)
    {
        // The frame's share of this press, carried out or not: a later press
        // must not take its position, its object or its records.
        PendingPress press;
        if (!mPresses.empty())
        {
            press = mPresses.front();
            mPresses.pop_front();
        }
        else
        {
            // A press no frame saw first acts on what lies where it was made.
            press.target = PickFor(mMode, point);
        }
        if (IsInViewport(button.X, button.Y))
            PressLeft(press, point);
        if (mPresses.empty() && mAfterPendingPresses)
        {
            std::function<void()> after = std::move(mAfterPendingPresses);
            mAfterPendingPresses = nullptr;
            after();
        }
    }
    else if (button.Button == Mouse::Right && IsInViewport(button.X, button.Y))
    {
        mRightDrag = true;
        mDragStartMouse = sf::Vector2f(static_cast<float>(button.X), static_cast<float>(button.Y));
        mDragStartCamera = CCamera::GetSingleton()->GetPositionInTiles();
    }
}

void CEditor::PressLeft(const PendingPress& press, const sf::Vector2f& point)
{
    if (mMode == PLACEMENT_MODE)
    {
        if (!mCurrentResource)
            return;
        mLeftHeld = true;
        // Regions are placed by the frame.
        if (!IsRegion(mCurrentResource))
        {
            const sf::Vector2f position = press.position.value_or(point);
            const Map::CMap* map = CurrentMap();
            const size_t sprites = map ? map->GetSprites().size() : 0;
            const size_t objects = map ? map->GetObjects().size() : 0;
            const bool putDown = HasLifted();
            PlaceAt(position);
            if (map)
                RecordPlacement(*map, press.placement, sprites, objects, putDown);
        }
        if (mBackToModify)
            SetMode(MODIFYING_MODE, false);
    }
    else if (mMode == DOODAHS_ERASING_MODE || mMode == PHYSICALS_ERASING_MODE || mMode == MODIFYING_MODE)
    {
        if (SceneNode* target = press.target.Get())
            EraseTarget(*target);
    }
}

void CEditor::MouseReleased(const System::Event::MouseButtonEvent& button)
{
    if (!mActive)
        return;
    if (button.Button == Mouse::Left)
        mLeftHeld = false;
    else if (button.Button == Mouse::Right)
        mRightDrag = false;
}

void CEditor::MouseMoved(const System::Event::MouseMoveEvent& move)
{
    if (!IsEditing())
        return;
    // Each move paints where it happened, so a quick drag leaves no gaps.
    if (mMode == PLACEMENT_MODE && mLeftHeld && mCurrentResource && mCurrentResource->PaintsWhileDragging() &&
        IsInViewport(move.X, move.Y))
    {
        const sf::Vector2f position = ToMapPosition(move.X, move.Y);
        mCurrentResource->Place(position.x, position.y, mRotation, mScale, mForeground);
    }
    if (mRightDrag)
    {
        // The map follows the mouse pixel for pixel.
        CCamera* camera = CCamera::GetSingleton();
        const sf::Vector2f moved =
            sf::Vector2f(static_cast<float>(move.X), static_cast<float>(move.Y)) - mDragStartMouse;
        camera->mMode = CCamera::ModePoint;
        camera->mTargetPoint = mDragStartCamera - moved / kTileSize;
        camera->mGlideTime = 0.0f;
    }
}

void CEditor::PlaceAt(const sf::Vector2f& position)
{
    Map::CMap* map = CurrentMap();
    if (map && mLiftedObject)
    {
        mLiftedObject->mX = position.x;
        mLiftedObject->mY = position.y;
        const bool invisibleWall = mLiftedObject->mTemplate && mLiftedObject->mTemplate->IsInvisibleWall();
        mLiftedObject->mRotation = invisibleWall ? 0 : WholeDegrees(mRotation);
        map->AddObject(std::move(mLiftedObject), LiftedPlace());
        return;
    }
    if (map && mLiftedSprite)
    {
        mLiftedSprite->mX = position.x;
        mLiftedSprite->mY = position.y;
        mLiftedSprite->mRotation = mRotation;
        mLiftedSprite->mScale = mScale;
        mLiftedSprite->mLayer =
            mForeground ? Map::CSpriteDescriptor::kForegroundLayer : Map::CSpriteDescriptor::kBackgroundLayer;
        map->AddSprite(std::move(mLiftedSprite), LiftedPlace());
        return;
    }
    mCurrentResource->Place(position.x, position.y, mRotation, mScale, mForeground);
}

void CEditor::EraseTarget(SceneNode& target)
{
    const bool modifying = mMode == MODIFYING_MODE;
    Map::CMap* map = CurrentMap();
    // The item is taken from the node before the node goes.
    if (map && modifying)
        Lift(target, *map);
    // A sprite's node goes with its sprite: its serials are read first, and
    // the highlight lets go of it without giving it its colour back.
    const int spriteSerial = target.mSpriteSerial;
    const int objectSerial = target.mObjectSerial;
    const int regionSerial = target.mRegionSerial;
    const CSafePtrNode<SceneNode> node(&target);
    if (mSelected.Get() == &target)
    {
        // A region is drawn until its registry sweeps it: its mark goes now.
        if (dynamic_cast<CDynamicRegion*>(target.mPhysical.Get()))
            ClearSelection();
        else
            mSelected = nullptr;
    }
    std::unique_ptr<Map::CSpriteDescriptor> sprite;
    std::unique_ptr<Map::CObjectDescriptor> object;
    std::unique_ptr<Map::CRegionDescriptor> region;
    // Where the removed descriptor stood in its list: its undo puts it back
    // there, so the file and the objects' numbers are as they were.
    int place = Map::CMap::kLast;
    if (map)
    {
        sprite = map->RemoveSprite(spriteSerial, &place);
        if (!sprite)
            object = map->RemoveObject(objectSerial, &place);
        // Erasing physicals erases the region highlighted as well, as the
        // region tool does: the map loses what the canvas no longer shows.
        // A lifted region is the frame's.
        if (!sprite && !object && !modifying)
            region = map->RemoveRegion(regionSerial, &place);
    }
    // What no descriptor of the map made (a physical the console spawned)
    // leaves the world all the same: a physical is marked dead for its
    // registry to remove, a sprite's drawable and node go at once.
    if (SceneNode* left = node.Get())
        QuadTree()->Remove(left, true);
    // The record puts back the very descriptor removed: a press on what an
    // earlier one took records nothing.
    std::optional<EditorAction> record;
    if (sprite)
        record = MakeAddDoodahAction(*sprite, place);
    else if (object)
        record = MakeAddPhysicalAction(*object, place);
    else if (region)
        record = MakeAddRegionAction(*region, place);
    if (modifying)
    {
        // Put down again, with all they carry, by the next placement; the
        // history hears of the lift only with the put-down.
        mLiftedSprite = std::move(sprite);
        mLiftedObject = std::move(object);
        mLiftRecord = std::move(record);
        SetMode(PLACEMENT_MODE, mBackToModify);
    }
    else if (record)
    {
        CActionsList::GetSingleton()->Push(std::move(*record));
    }
}

void CEditor::Lift(const SceneNode& node, const Map::CMap& map)
{
    mBackToModify = true;
    const std::string item = LiftedItem(node, map);
    const Map::CSpriteDescriptor* sprite = map.FindSprite(node.mSpriteSerial);
    CPhysical* physical = node.mPhysical.Get();
    if (sprite)
    {
        // The sprite's own file, whichever folder it lies in, and everything
        // it was placed with.
        SetResource(FindOrCreate<CDoodahResource>(mDoodahResources, item));
        mScale = sprite->mScale;
        mRotation = sprite->mRotation;
        mForeground = sprite->mLayer == Map::CSpriteDescriptor::kForegroundLayer;
    }
    else if (CDisplayable* displayable = node.mDisplayable)
    {
        const CHVSprite& picture = displayable->mSprite;
        if (displayable->GetAnimationState())
        {
            SelectItem(item);
            mScale = displayable->GetSizeX();
        }
        else
        {
            if (!item.empty())
                SelectItem(item);
            else
                Diagnostics::Line("ERROR: couldn't get selected displayable's image!");
            mScale = picture.getScale().x;
        }
        mRotation = FromSfmlRotation(picture.getRotation());
    }
    else if (physical)
    {
        if (dynamic_cast<CDynamicRegion*>(physical))
        {
            SelectItem(item);
            return;
        }
        if (physical->mTemplate)
            SetResource(FindOrCreate<CPhysicalResource>(mPhysicalResources, item));
        else
            Diagnostics::Line("ERROR: couldn't get selected physical's template!");
        mRotation = static_cast<float>(physical->mRotation);
    }
    else
    {
        Diagnostics::Line("ERROR: couldn't get selected displayable or physical!");
    }
}

std::string CEditor::LiftedItem(const SceneNode& node, const Map::CMap& map)
{
    if (const Map::CSpriteDescriptor* sprite = map.FindSprite(node.mSpriteSerial))
        return sprite->mFile;
    if (const CDisplayable* displayable = node.mDisplayable)
    {
        if (const AnimationState* animation = displayable->GetAnimationState())
            return animation->GetCurrentFrame().imageName;
        return displayable->GetStaticImageName();
    }
    if (const CPhysical* physical = node.mPhysical.Get())
    {
        if (dynamic_cast<const CDynamicRegion*>(physical))
            return CRegionResource::kName;
        if (physical->mTemplate)
            return physical->mTemplate->mFileName;
    }
    return std::string();
}

// ---------------------------------------------------------------------------
// Keys

void CEditor::KeyPressed(const System::Event::KeyEvent& key)
{
    // Keys typed into the open console are the console's.
    const CConsole* console = CConsole::GetSingletonIfExists();
    if (!IsEditing() || key.Control || key.Alt || (console && console->IsShown()) || IsCovered())
        return;
    switch (key.Code)
    {
    case Key::I:
        ShowInvisibleWalls(!mShowInvisibleWalls);
        break;
    case Key::M:
        // Modifying again: an object in hand goes back where it stood.
        CancelLift();
        SetMode(MODIFYING_MODE, false);
        break;
    case Key::Z:
        mForeground = !mForeground;
        break;
    case Key::Left:
        mRotationSpeed = kRotationSpeed;
        break;
    case Key::Right:
        mRotationSpeed = -kRotationSpeed;
        break;
    case Key::Up:
        mScaleSpeed = kScaleSpeed;
        break;
    case Key::Down:
        mScaleSpeed = -kScaleSpeed;
        break;
    default:
        break;
    }
}

void CEditor::KeyReleased(const System::Event::KeyEvent& key)
{
    // A release always counts: the key may have been held down before
    // Control was.
    if (!mActive)
        return;
    if (key.Code == Key::Left || key.Code == Key::Right)
        mRotationSpeed = 0.0f;
    else if (key.Code == Key::Up || key.Code == Key::Down)
        mScaleSpeed = 0.0f;
}
