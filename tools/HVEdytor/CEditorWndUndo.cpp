// Left clicks on the canvas with the undo records they make, and Undo and
// Redo carried out on the map.
//
// A click reaches the frame first and the in-world editor in the engine's
// next frame step. The frame records erasures at once, while the object is
// still in the map, and places and erases regions itself; doodahs and
// physicals are placed by the editor, which pushes the frame's record only
// once the placement has happened, with the serial of what it placed. Undo
// and Redo then find the object by that serial, however many others lie at
// the same point.
#include "CEditorWnd.h"

#include "CSFMLWnd.h"
#include "EditorActionBuilders.h"
#include "IUserPrompts.h"
#include "Logic/CDynamicRegion.h"
#include "Logic/CPhysicalManager.h"
#include "Map/CMap.h"
#include "Map/CMapManager.h"
#include "Map/CPhysicalQuadTree.h"
#include "Map/SceneNode.h"
#include "MapLoading.h"
#include "PaletteTree.h"
#include "Utils/StringUtils.h"
#include "Utils/XmlDocument.h"
#include "editor/CActionsList.h"
#include "editor/CDoodahResource.h"
#include "editor/CEditor.h"
#include "editor/CPhysicalResource.h"

#include <wx/notebook.h>

#include <cstdio>
#include <memory>

namespace
{
CPhysicalQuadTree* QuadTree()
{
    return Map::CMapManager::GetSingleton()->GetQuadTree();
}

CDynamicRegion* FindRegionPhysical(int serial)
{
    for (CPhysical* physical : CPhysicalManager::GetSingleton()->GetPhysicals())
        if (CDynamicRegion* region = dynamic_cast<CDynamicRegion*>(physical))
            if (!region->mDead && region->mDescriptorSerial == serial)
                return region;
    return nullptr;
}

// Takes the region out of the world: out of the quadtree at once, so no
// pick finds it again, and marked dead for its registry to delete.
void KillRegion(CDynamicRegion& region)
{
    if (region.mSceneNode)
        QuadTree()->Remove(region.mSceneNode.get(), true);
    region.mDead = true;
}

// The serial the record names, kept by what it adds back.
void KeepSerial(int& serial, const EditorAction& action)
{
    if (action.serial > 0)
        serial = action.serial;
}

// Adds the doodah back, as its element has it when the record carries it;
// the serial it has in the map.
int RestoreDoodah(Map::CMap& map, const EditorAction& action)
{
    std::unique_ptr<Map::CSpriteDescriptor> sprite;
    if (!action.xml.empty())
        sprite = map.ReadSpriteXml(action.xml);
    if (!sprite)
    {
        sprite = std::make_unique<Map::CSpriteDescriptor>();
        sprite->mFile = action.s1;
        sprite->mX = action.x;
        sprite->mY = action.y;
        sprite->mLayer = action.n;
        sprite->mRotation = action.a;
        sprite->mScale = action.b;
    }
    KeepSerial(sprite->mSerial, action);
    const int serial = sprite->mSerial;
    map.AddSprite(std::move(sprite));
    return serial;
}

// Adds the physical back (spawned at once); the serial it has in the map, or
// 0 when its type is not in the map.
int RestorePhysical(Map::CMap& map, const EditorAction& action)
{
    std::unique_ptr<Map::CObjectDescriptor> object;
    if (!action.xml.empty())
        object = map.ReadObjectXml(action.xml);
    if (!object)
    {
        const int type = map.FindObjectTypeIndex(action.s1);
        if (type < 0)
        {
            std::fprintf(stderr,
                         "ERROR: object code %s is not a type of this map (CEditorWnd::HandleAction())\n",
                         action.s1.c_str());
            return 0;
        }
        object = std::make_unique<Map::CObjectDescriptor>();
        object->mCode = action.s1;
        object->mName = action.s2;
        object->mTemplate = map.GetObjectTypes()[static_cast<size_t>(type)]->mTemplate.Get();
        object->mX = action.x;
        object->mY = action.y;
        object->mRotation = static_cast<int>(action.a);
    }
    KeepSerial(object->mSerial, action);
    const int serial = object->mSerial;
    map.AddObject(std::move(object));
    return serial;
}

// Erases the doodah of the record's serial; its element, empty when there
// was none.
std::string RemoveDoodah(Map::CMap& map, const EditorAction& action)
{
    std::unique_ptr<Map::CSpriteDescriptor> sprite = map.TakeSprite(action.serial);
    if (SceneNode* node = QuadTree()->FindSpriteNode(action.serial))
        QuadTree()->Remove(node, true);
    return sprite ? sprite->ToXmlString() : std::string();
}

std::string RemovePhysical(Map::CMap& map, const EditorAction& action)
{
    std::unique_ptr<Map::CObjectDescriptor> object = map.TakeObject(action.serial);
    SceneNode* node = QuadTree()->FindObjectNode(action.serial);
    if (node)
        QuadTree()->Remove(node, true);
    else if (!object)
        std::fprintf(stderr, "Undo ERROR: couldnt get scene node at: %f %f\n", action.x, action.y);
    return object ? object->ToXmlString() : std::string();
}

std::string RemoveRegion(Map::CMap& map, const EditorAction& action)
{
    if (CDynamicRegion* region = FindRegionPhysical(action.serial))
        KillRegion(*region);
    const Map::CRegionDescriptor* region = map.FindRegion(action.serial);
    const std::string xml = region ? region->ToXmlString() : std::string();
    map.RemoveRegion(action.serial);
    return xml;
}
} // namespace

// ---------------------------------------------------------------------------
// Clicks

void CEditorWnd::OnCanvasLeftDown(wxMouseEvent& event)
{
    event.Skip();
    Map::CMap* map = CurrentMap();
    if (!map)
        return;
    CEditor* editor = CEditor::GetSingleton();
    const bool lifting = mClickKind == CLICK_MODIFY && BeginLift(*editor);
    switch (mClickKind)
    {
    case CLICK_ERASE_DOODAHS:
        RecordDoodahErase(*map, *editor);
        break;
    case CLICK_ERASE_PHYSICALS:
        RecordPhysicalErase(*map, *editor);
        break;
    case CLICK_ERASE_REGIONS:
        EraseRegionAtMouse(*map, *editor);
        break;
    case CLICK_PLACE_DOODAHS:
        ExpectDoodahPlacement(*editor);
        break;
    case CLICK_PLACE_PHYSICALS:
        ExpectPhysicalPlacement(*map, *editor);
        break;
    case CLICK_PLACE_REGIONS:
        PlaceRegion(*map, *editor);
        break;
    default:
        // Tiles record their own actions; modifying without a selection
        // does nothing.
        break;
    }
    if (lifting)
        FinishLift(*editor);
}

void CEditorWnd::OnCanvasLeftUp(wxMouseEvent& event)
{
    event.Skip();
    // With several items selected, each click places the next random one.
    ApplyRandomBrush();
}

bool CEditorWnd::BeginLift(const CEditor& editor)
{
    const SceneNode* node = editor.GetSelectedObject();
    if (!node)
        return false;
    if (CPhysical* physical = node->mPhysical.Get())
        mClickKind = dynamic_cast<CDynamicRegion*>(physical) ? CLICK_ERASE_REGIONS : CLICK_ERASE_PHYSICALS;
    else if (node->mDisplayable)
        mClickKind = CLICK_ERASE_DOODAHS;
    const int page = mClickKind == CLICK_ERASE_DOODAHS     ? DOODAHS_PAGE
                     : mClickKind == CLICK_ERASE_PHYSICALS ? PHYSICALS_PAGE
                     : mClickKind == CLICK_ERASE_REGIONS   ? OTHER_PAGE
                                                           : -1;
    // The page that lists such items, without the page's own tool becoming
    // current.
    if (page >= 0)
        mNotebook->ChangeSelection(static_cast<size_t>(page));
    mCanvas->SetFocus();
    return true;
}

void CEditorWnd::FinishLift(CEditor& editor)
{
    // The next click puts the lifted object down and records its removal.
    if (mClickKind == CLICK_ERASE_DOODAHS)
        mClickKind = CLICK_PLACE_DOODAHS;
    else if (mClickKind == CLICK_ERASE_PHYSICALS)
        mClickKind = CLICK_PLACE_PHYSICALS;
    else if (mClickKind == CLICK_ERASE_REGIONS)
    {
        mClickKind = CLICK_PLACE_REGIONS;
        editor.SetMode(PLACEMENT_MODE, false);
        // The region tool itself, so that the next click places a region
        // and not whatever item was current before.
        editor.SelectItem(CRegionResource::kName);
    }
}

void CEditorWnd::RecordDoodahErase(const Map::CMap& map, const CEditor& editor)
{
    const SceneNode* node = editor.GetSelectedObject();
    if (!node)
        return;
    if (const Map::CSpriteDescriptor* sprite = map.FindSprite(node->mSpriteSerial))
        CActionsList::GetSingleton()->Push(MakeAddDoodahAction(*sprite));
}

void CEditorWnd::RecordPhysicalErase(const Map::CMap& map, const CEditor& editor)
{
    const SceneNode* node = editor.GetSelectedObject();
    if (!node)
        return;
    if (const Map::CObjectDescriptor* object = map.FindObject(node->mObjectSerial))
        CActionsList::GetSingleton()->Push(MakeAddPhysicalAction(*object));
}

void CEditorWnd::EraseRegionAtMouse(Map::CMap& map, CEditor& editor)
{
    const SceneNode* node = QuadTree()->FindPhysicalAt(editor.GetMouseMapPosition());
    CDynamicRegion* region = node ? dynamic_cast<CDynamicRegion*>(node->mPhysical.Get()) : nullptr;
    if (!region)
        return;
    // The click position is not stored: the editor does nothing with a click
    // while regions are erased, so a stored one would wait for a later click
    // and put that click's tile here.
    const int serial = region->mDescriptorSerial;
    if (const Map::CRegionDescriptor* descriptor = map.FindRegion(serial))
        CActionsList::GetSingleton()->Push(MakeAddRegionAction(*descriptor));
    else
        IUserPrompts::Get().ShowMessage(this, "Bug! Region descriptor doesn't exist!", "Message",
                                        wxOK | wxCENTRE);
    editor.ClearSelection();
    map.RemoveRegion(serial);
    KillRegion(*region);
}

void CEditorWnd::ExpectDoodahPlacement(CEditor& editor)
{
    const sf::Vector2f point = editor.GetMouseMapPosition();
    editor.StoreClickPosition();
    // The item the editor will place: a lifted doodah's own file, or the
    // palette's.
    const auto* doodah = dynamic_cast<const CDoodahResource*>(editor.mCurrentResource);
    const std::string file = doodah ? doodah->GetPath() : PathToBytes(mSelectedPath);
    const int layer = editor.mForeground ? Map::CSpriteDescriptor::kForegroundLayer
                                         : Map::CSpriteDescriptor::kBackgroundLayer;
    editor.ExpectPlacement(
        MakeRemoveDoodahAction(point.x, point.y, layer, editor.mRotation, editor.mScale, file));
}

void CEditorWnd::ExpectPhysicalPlacement(Map::CMap& map, CEditor& editor)
{
    const sf::Vector2f point = editor.GetMouseMapPosition();
    editor.StoreClickPosition();
    // The template the editor will place; the map gets its type now, as the
    // placement would add it.
    const auto* physical = dynamic_cast<const CPhysicalResource*>(editor.mCurrentResource);
    const Map::CObjectType* type =
        physical && physical->GetTemplate() ? map.AddObjectType(physical->GetTemplate()) : nullptr;
    editor.ExpectPlacement(
        MakeRemovePhysicalAction(point.x, point.y, editor.mRotation, type ? type->mCode : std::string()));
}

void CEditorWnd::PlaceRegion(Map::CMap& map, CEditor& editor)
{
    // Only the region tool places regions.
    if (!editor.mRegion || editor.mCurrentResource != editor.mRegion.get())
        return;
    const sf::Vector2f point = editor.GetMouseMapPosition();
    const size_t regions = map.GetRegions().size();
    editor.mRegion->Place(point.x, point.y, 0.0f, editor.mScale, false);
    if (map.GetRegions().size() <= regions)
        return;
    const Map::CRegionDescriptor& placed = *map.GetRegions().back();
    EditorAction record =
        MakeRemoveRegionAction(point.x, point.y, editor.mScale, placed.mName, std::string());
    record.serial = placed.mSerial;
    CActionsList::GetSingleton()->Push(record);
}

// ---------------------------------------------------------------------------
// Undo and redo

void CEditorWnd::OnUndo(wxCommandEvent& event)
{
    CActionsList* history = CActionsList::GetSingleton();
    Replay(history->Undo(), history->mRedoList);
}

void CEditorWnd::OnRedo(wxCommandEvent& event)
{
    CActionsList* history = CActionsList::GetSingleton();
    Replay(history->Redo(), history->mUndoList);
}

void CEditorWnd::Replay(const EditorAction& action, std::list<EditorAction>& kept)
{
    if (action.kind == EditorActionKind::None)
        return;
    // While an object is lifted the newest record is its lift; undoing that
    // puts the object back in its place, so it must not come down again.
    CEditor::GetSingleton()->DropLifted();
    const EditorAction inverse = HandleAction(action);
    if (!kept.empty())
        kept.back() = inverse;
}

EditorAction CEditorWnd::HandleAction(EditorAction action)
{
    EditorAction inverse = InvertAction(action);
    Map::CMap* map = CurrentMap();
    if (!map)
        return inverse;
    switch (action.kind)
    {
    case EditorActionKind::None:
        break;
    case EditorActionKind::SetTile:
        map->SetTile(static_cast<int>(action.x), static_cast<int>(action.y), action.s1);
        break;
    case EditorActionKind::AddDoodah:
        inverse.serial = RestoreDoodah(*map, action);
        break;
    case EditorActionKind::AddPhysical:
        inverse.serial = RestorePhysical(*map, action);
        break;
    case EditorActionKind::AddRegion:
        RestoreRegion(*map, action);
        break;
    case EditorActionKind::RemoveDoodah:
    {
        std::string removed = RemoveDoodah(*map, action);
        if (!removed.empty())
            inverse.xml = std::move(removed);
        break;
    }
    case EditorActionKind::RemovePhysical:
    {
        std::string removed = RemovePhysical(*map, action);
        if (!removed.empty())
            inverse.xml = std::move(removed);
        break;
    }
    case EditorActionKind::RemoveRegion:
    {
        std::string removed = RemoveRegion(*map, action);
        if (!removed.empty())
            inverse.s2 = std::move(removed);
        break;
    }
    }
    return inverse;
}

void CEditorWnd::RestoreRegion(Map::CMap& map, const EditorAction& action)
{
    if (!CEditor::GetSingleton()->mRegion)
    {
        IUserPrompts::Get().ShowMessage(this,
                                        "We've got some problem here :( gEditor.mRegion doesn't exist! "
                                        "(CEditorWnd::HandleAction(deleteRegion))",
                                        "Message", wxOK | wxCENTRE);
        return;
    }
    auto region = std::make_unique<Map::CRegionDescriptor>(action.s1, action.b, action.x, action.y);
    if (!action.s2.empty())
    {
        const std::unique_ptr<XmlDocument> document =
            XmlDocument::FromText(action.s2, "region", "the undo record of region " + action.s1);
        if (xml_node* element = document->GetRoot())
            region->LoadFromXml(*document, element);
    }
    // The serial it had, whatever its name: names are free text.
    KeepSerial(region->mSerial, action);
    map.AddRegion(std::move(region));
}
