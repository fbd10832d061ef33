// Left clicks on the canvas with the undo records they make, and Undo and
// Redo carried out on the map.
//
// A click reaches the frame first and the in-world editor in the engine's
// next frame step. The frame picks the object under the press at once, and
// the press carries it to the engine, which erases or lifts that object:
// by the engine's step the mouse may lie elsewhere. The frame places
// regions and erases and lifts them with the region tools; doodahs and
// physicals (and a region under the physicals' eraser) are placed, erased
// and lifted by the editor, which records each from the descriptor it
// placed or removed, with its serial and its place in the map's list. Undo
// and Redo, carried out by the engine's CActionExecutor, then find the
// object by that serial, however many others lie at the same point, and put
// it back at that place.
#include "CEditorWnd.h"

#include "CSFMLWnd.h"
#include "IUserPrompts.h"
#include "Logic/CDynamicRegion.h"
#include "Map/CMap.h"
#include "Map/CMapManager.h"
#include "Map/CPhysicalQuadTree.h"
#include "Map/CRegionDescriptor.h"
#include "Map/SceneNode.h"
#include "MapLoading.h"
#include "editor/CActionExecutor.h"
#include "editor/CActionsList.h"
#include "editor/CEditor.h"
#include "editor/EditorActionBuilders.h"

#include <wx/notebook.h>

#include <memory>

namespace
{
CPhysicalQuadTree* QuadTree()
{
    return Map::CMapManager::GetSingleton()->GetQuadTree();
}
} // namespace

// ---------------------------------------------------------------------------
// Clicks

void CEditorWnd::OnCanvasLeftDown(wxMouseEvent& event)
{
    event.Skip();
    CEditor* editor = CEditor::GetSingleton();
    // The engine takes this press in a later step, after the presses still
    // waiting there; what the frame makes of it waits with it.
    const bool earlierPress = editor->HasPendingPress();
    editor->BeginPress();
    Map::CMap* map = CurrentMap();
    // A menu shown over the map takes the press: the engine does nothing
    // with it, and nothing is recorded.
    if (!map || GameHasCanvas() || CEditor::IsCovered())
        return;
    // The editor goes back to modifying by itself once a lifted object is
    // put down: every click in that mode may lift, however the mode came. A
    // press still waiting may change the mode first (a quick double click
    // lifts with its first press and puts down with its second).
    if (!earlierPress && editor->mMode == MODIFYING_MODE)
        mClickKind = CLICK_MODIFY;
    // What lies under the press now is what it erases or lifts, on both
    // roads.
    SceneNode* target = editor->AimPress(PressMode());
    const bool lifting = mClickKind == CLICK_MODIFY && BeginLift(target, *map);
    const bool puttingDown = !lifting && editor->IsLiftingOrLifted();
    std::optional<EditorAction> record;
    std::unique_ptr<Map::CRegionDescriptor> liftedRegion;
    switch (mClickKind)
    {
    case CLICK_ERASE_REGIONS:
        liftedRegion = EraseRegion(*map, *editor, target, record);
        break;
    case CLICK_PLACE_DOODAHS:
        ExpectPlacement(*editor, EditorActionKind::RemoveDoodah);
        break;
    case CLICK_PLACE_PHYSICALS:
        ExpectPlacement(*editor, EditorActionKind::RemovePhysical);
        break;
    case CLICK_PLACE_REGIONS:
        PlaceRegion(*map, *editor);
        break;
    default:
        // Tiles record their own actions, and the editor its erasures of
        // doodahs and physicals; modifying without an object does nothing.
        break;
    }
    if (lifting)
    {
        const bool region = mClickKind == CLICK_ERASE_REGIONS;
        FinishLift(*editor);
        // The editor holds the lift's record with the object: the history
        // gets both with the put-down, and neither when the move is given up.
        // The region is in hand at once (the frame erased it), after the
        // region tool, which would put back whatever was held before.
        if (!region)
            editor->ExpectLift();
        else if (liftedRegion && record)
            editor->LiftRegion(std::move(liftedRegion), *record);
    }
    else if (record)
    {
        CActionsList::GetSingleton()->Push(std::move(*record));
    }
    // The put-down takes the editor back to modifying.
    if (puttingDown && (mClickKind == CLICK_PLACE_DOODAHS || mClickKind == CLICK_PLACE_PHYSICALS ||
                        mClickKind == CLICK_PLACE_REGIONS))
        ShowModifyMode();
}

void CEditorWnd::OnCanvasLeftUp(wxMouseEvent& event)
{
    event.Skip();
    // With several items selected, each click places the next random one.
    PickAfterClick();
}

void CEditorWnd::PickAfterClick()
{
    // A game's clicks are the game's: no pick changes the designer's tool
    // or draws on the game's random numbers.
    if (GameHasCanvas())
        return;
    CEditor* editor = CEditor::GetSingleton();
    // A quick click's press and release both reach the frame before the
    // engine's step places the item: picking now would change the item, its
    // rotation and its scale under the placement.
    if (editor->HasPendingPress())
    {
        editor->mAfterPendingPresses = [this] { PickAfterClick(); };
        return;
    }
    // The item in hand is a lifted object until it is put down, and a
    // modifying click picks nothing: another pick would put it back or
    // change the tool.
    if (editor->HasLifted() || editor->mMode != PLACEMENT_MODE)
        return;
    ApplyRandomBrush();
}

int CEditorWnd::PressMode() const
{
    switch (mClickKind)
    {
    case CLICK_ERASE_DOODAHS:
        return DOODAHS_ERASING_MODE;
    case CLICK_ERASE_PHYSICALS:
        return PHYSICALS_ERASING_MODE;
    case CLICK_ERASE_REGIONS:
        return REGIONS_ERASING_MODE;
    case CLICK_MODIFY:
        return MODIFYING_MODE;
    default:
        return PLACEMENT_MODE;
    }
}

bool CEditorWnd::BeginLift(const SceneNode* node, const Map::CMap& map)
{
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
    // current, and the item in hand highlighted in it.
    if (page >= 0)
    {
        mNotebook->ChangeSelection(static_cast<size_t>(page));
        ShowItemInHand(page, CEditor::LiftedItem(*node, map));
    }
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

std::unique_ptr<Map::CRegionDescriptor>
CEditorWnd::EraseRegion(Map::CMap& map, CEditor& editor, SceneNode* node, std::optional<EditorAction>& record)
{
    CDynamicRegion* region = node ? dynamic_cast<CDynamicRegion*>(node->mPhysical.Get()) : nullptr;
    if (!region)
        return nullptr;
    // The click position is not stored: the editor does nothing with a click
    // while regions are erased, so a stored one would wait for a later click
    // and put that click's tile here.
    const int serial = region->mDescriptorSerial;
    editor.ClearSelection();
    // Its undo puts it back at the place it had among the map's regions.
    int place = Map::CMap::kLast;
    std::unique_ptr<Map::CRegionDescriptor> removed = map.RemoveRegion(serial, &place);
    if (removed)
        record = MakeAddRegionAction(*removed, place);
    // A region that no descriptor of the map made is erased all the same.
    if (!region->mDead)
        QuadTree()->Remove(node, true);
    if (!removed)
        IUserPrompts::Get().ShowMessage(this, "Bug! Region descriptor doesn't exist!", "Message",
                                        wxOK | wxCENTRE);
    return removed;
}

void CEditorWnd::ExpectPlacement(CEditor& editor, EditorActionKind kind)
{
    // The engine records the descriptor it places: a press still waiting
    // may change the item in hand first.
    editor.StoreClickPosition();
    editor.ExpectPlacement(kind);
}

void CEditorWnd::PlaceRegion(Map::CMap& map, CEditor& editor)
{
    // Only the region tool places regions.
    if (!editor.mRegion || editor.mCurrentResource != editor.mRegion.get())
        return;
    const sf::Vector2f point = editor.GetMouseMapPosition();
    if (const Map::CRegionDescriptor* moved = editor.PutDownRegion(point))
    {
        // The region as it lies now, removed by the undo of the move, which
        // then puts it back as its lift recorded it.
        EditorAction record =
            MakeRemoveRegionAction(point.x, point.y, moved->mScale, moved->mName, std::string());
        record.serial = moved->mSerial;
        record.joined = true;
        CActionsList::GetSingleton()->Push(record);
        // The engine's handling of this click takes the editor back to
        // modifying, as it does after a doodah or a physical is put down.
        editor.SetMode(PLACEMENT_MODE, true);
        return;
    }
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
    Replay(false);
}

void CEditorWnd::OnRedo(wxCommandEvent& event)
{
    Replay(true);
}

void CEditorWnd::Replay(bool redo)
{
    if (RefuseWhileGameHasCanvas())
        return;
    // While an object is lifted the move is not made yet: the step back
    // puts it where it stood, and modifying goes on.
    if (BeginMapCommand())
        return;
    CActionsList* history = CActionsList::GetSingleton();
    const auto execute = [this](const EditorAction& action) { return HandleAction(action); };
    if (!(redo ? history->Redo(execute) : history->Undo(execute)))
        return;
    CEditor::UpdateModified();
}

bool CEditorWnd::CancelLift()
{
    if (!CEditor::GetSingleton()->CancelLift())
        return false;
    ShowModifyMode();
    return true;
}

EditorAction CEditorWnd::HandleAction(EditorAction action)
{
    Map::CMap* map = CurrentMap();
    if (!map)
        return MakeEmptyAction();
    if (action.kind == EditorActionKind::AddRegion && !CEditor::GetSingleton()->mRegion)
    {
        IUserPrompts::Get().ShowMessage(this,
                                        "We've got some problem here :( gEditor.mRegion doesn't exist! "
                                        "(CEditorWnd::HandleAction(deleteRegion))",
                                        "Message", wxOK | wxCENTRE);
        return MakeEmptyAction();
    }
    return CActionExecutor(*map).Execute(action);
}
