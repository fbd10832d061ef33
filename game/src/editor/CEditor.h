#ifndef CEDITOR_H
#define CEDITOR_H

#include "IFrameListener.h"
#include "IKeyListener.h"
#include "IMouseListener.h"
#include "Map/SceneNode.h"
#include "Rendering/CCamera.h"
#include "Utils/CSingleton.h"
#include "editor/CRegionResource.h"
#include "editor/EditorAction.h"
#include "editor/EditorMode.h"

#include <SFML/System/Vector2.hpp>

#include <cstddef>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>

class CDisplayable;
class CEditorResourceSet;
class CPhysicalQuadTree;
class IEditorResource;

namespace Map
{
class CMap;
class CObjectDescriptor;
class CRegionDescriptor;
class CSpriteDescriptor;
} // namespace Map

// The in-world editor: places, erases and modifies map content on the
// canvas. It keeps the tool mode and the current palette item, shows the
// item under the mouse, places it on a left click (tiles also while the
// button is held), highlights the object under the mouse while erasing or
// modifying and erases or lifts it on a left click, and lets the right
// button drag the view. It works on the current map while the world is
// frozen, from the engine's own frame steps and input events.
//
// The main frame sees every click first: for a doodah or a physical it
// records the undo action and stores the click's position here, and the
// same click, arriving as an engine event in the next step, is carried out
// at that position.
class CEditor : public CSingleton<CEditor>, public IFrameListener, public IMouseListener, public IKeyListener
{
    friend class CSingleton<CEditor>;

public:
    static constexpr float kMinScale = 0.1f;
    static constexpr float kMaxScale = 10.0f;
    // Degrees and scale units per second while an arrow key is held.
    static constexpr float kRotationSpeed = 90.0f;
    static constexpr float kScaleSpeed = 0.5f;

    // Every run state: the editor works while the world is frozen.
    void FrameStarted(float secondsElapsed) override;
    bool RunsInState(int runState) override { return true; }

    void MousePressed(const System::Event::MouseButtonEvent& button) override;
    void MouseReleased(const System::Event::MouseButtonEvent& button) override;
    void MouseMoved(const System::Event::MouseMoveEvent& move) override;
    // Keys held with Control or Alt are the frame's menu shortcuts, not the
    // editor's keys.
    void KeyPressed(const System::Event::KeyEvent& key) override;
    void KeyReleased(const System::Event::KeyEvent& key) override;

    // Switches the editor on, freezes the world and gives the camera the
    // editing area. Until then every listener operation does nothing.
    void Activate();
    bool IsActive() const { return mActive; }
    // Whether the editor edits now: switched on, and the game logic in its
    // "editor" state. While a game runs in the canvas the editor shows no
    // preview and takes no click or key; back in "editor" its preview
    // returns.
    bool IsEditing() const;
    // A held key turns or scales the item in hand.
    bool IsTurningOrScaling() const { return mRotationSpeed != 0.0f || mScaleSpeed != 0.0f; }

    // Makes the palette item named by the path current: a tile, doodah or
    // physical file by the folder it lies in, or "region". Like every change
    // of the current item it resets rotation, scale and the foreground flag.
    void SelectItem(const std::string& path);
    // Makes the resource current (none is allowed) and shows its preview.
    void SetResource(IEditorResource* resource);
    // Sets the tool mode; with backToModify the editor returns to
    // MODIFYING_MODE after the next placement. A change is reported on stderr.
    void SetMode(int mode, bool backToModify);
    // Moves the highlight to the node (none for no selection): the old one
    // gets its own colour back, a region its plain outline; the new one is
    // tinted, a region outlined in the highlight colour.
    void SetSelectedObject(SceneNode* node);
    SceneNode* GetSelectedObject() const { return mSelected.Get(); }
    // Drops the selection of an object being erased. A region keeps being
    // drawn until the registry sweeps it: it loses its mark first.
    void ClearSelection() { SetSelectedObject(nullptr); }

    // The frame's share of a left press on the canvas, begun for every
    // press it sees. The engine gets the same press a step later; each press
    // it takes carries out the oldest share waiting, so presses made quicker
    // than the engine's steps keep their own positions, objects and records.
    void BeginPress();
    // Remembers where the mouse is, in tiles, for the engine's handling of
    // the press being made (begun now when none is waiting).
    void StoreClickPosition();
    // Picks the object under the press being made, as a step picks the
    // selection in that mode, and returns it. The engine's handling of the
    // press erases or lifts that object (if it is still there), whatever
    // lies under the mouse by then: a mouse that moves while it clicks
    // delivers its last motion with the press, and the step that carries
    // the press out comes after both.
    SceneNode* AimPress(int mode);
    // That press places a doodah (RemoveDoodah) or a physical
    // (RemovePhysical): once it has added one to the map, the history gets
    // the removal of that very descriptor. A press that places nothing
    // records nothing.
    void ExpectPlacement(EditorActionKind kind);
    // That press lifts the object it aims at (a modifying press). Erasures
    // and lifts are recorded from the descriptors they remove: an erasure's
    // record goes to the history at once, a lift's waits with the object in
    // hand and goes with its put-down, as one step, never when the move is
    // given up.
    void ExpectLift();
    // Whether a press the frame saw waits for the engine.
    bool HasPendingPress() const { return !mPresses.empty(); }
    // Run once, when the engine has taken every press waiting (whether they
    // placed anything or not); dropped with the map. The frame's random
    // brush picks its next item here, so a click whose release reaches the
    // frame before the engine's step still places the item previewed at the
    // press.
    std::function<void()> mAfterPendingPresses;
    // Run in the frame step that finds a game has taken the canvas (false)
    // or the editor has it back (true).
    std::function<void(bool editing)> mEditingChanged;
    // Run in each step in which a held arrow key turned the item in hand,
    // with the rotation it now has.
    std::function<void()> mTurned;
    // The same for a held arrow key that scaled it.
    std::function<void()> mScaled;
    // The mouse position in tiles, from the last input event of the canvas.
    sf::Vector2f GetMouseMapPosition() const;
    // Whether a menu is shown over the map: its clicks and keys are the
    // menu's, and nothing under it is marked.
    static bool IsCovered();
    // The palette item a lift of the node takes in hand: a map sprite's
    // file, else the image its picture shows; a physical's template file;
    // "region" for a region. Empty when there is none.
    static std::string LiftedItem(const SceneNode& node, const Map::CMap& map);

    // The current map is going (or another comes where none was): its
    // selection, a lifted object, the presses waiting and the undo history
    // all belong to it; the next map is as its file has it.
    void ForgetMap();
    // Run in the frame step after the current map went (for another, for
    // none, for a game's), whichever road took it: the host follows.
    std::function<void()> mMapChanged;

    // Forgets the object a modifying click lifted: the map it came from is
    // going.
    void DropLifted();
    // Whether a modifying click lifted an object that no placement has put
    // down yet.
    bool HasLifted() const { return mLiftedObject || mLiftedSprite || mLiftedRegion; }
    // The same, or a lifting press waits for the engine.
    bool IsLiftingOrLifted() const;
    // Puts a lifted object back where it stood, as it was, and goes on
    // modifying: a move left unfinished (another item or tool chosen, an
    // undo, a save, any command on the whole map) changes neither the map
    // nor the history. False when nothing was lifted.
    bool CancelLift();
    // Holds a region that the frame lifted off the map (regions are erased
    // by the frame), with its scale in hand and the record that puts it
    // back, until PutDownRegion.
    void LiftRegion(std::unique_ptr<Map::CRegionDescriptor> region, const EditorAction& record);
    // Puts the lifted region down at the point with the scale in hand,
    // keeping its name, serial, contents and place, and records its lift; the
    // caller records the put-down, joined to it. None when nothing was
    // lifted.
    const Map::CRegionDescriptor* PutDownRegion(const sf::Vector2f& point);

    // After the history moved (an undo, a redo, a lift put back): a map back
    // where it was last saved or opened has no unsaved change.
    static void UpdateModified();
    // The file the designer's map is saved to; empty for a map never saved.
    // The map's own name may be a temporary file's (a new or resized map).
    std::string GetMapFile() const { return mMapFileOf ? mMapFileOf() : std::string(); }
    // Tells the file above: the host's, which keeps it.
    std::function<std::string()> mMapFileOf;
    // Tells the host that a command wrote the designer's map to that file,
    // as its own Save does: the file holds the map, not another's change.
    void TellMapFileWritten() const
    {
        if (mMapFileWritten)
            mMapFileWritten();
    }
    std::function<void()> mMapFileWritten;
    // Whether the host's XML source holds edits not applied: the designer's
    // work as much as the map's unsaved changes.
    bool HoldsUnappliedSource() const { return mHoldsUnappliedSource && mHoldsUnappliedSource(); }
    std::function<bool()> mHoldsUnappliedSource;
    // While one lives, the host replaces the designer's map itself (New,
    // Open, the XML source's Apply, Resize), having asked what becomes of
    // the work on it, or carrying that work over: the refusal to drop the
    // designer's work lets this replacement pass, and no other.
    class CHostReplacesMap
    {
    public:
        CHostReplacesMap() { ++msHostReplacements; }
        ~CHostReplacesMap() { --msHostReplacements; }
        CHostReplacesMap(const CHostReplacesMap&) = delete;
        CHostReplacesMap& operator=(const CHostReplacesMap&) = delete;
    };
    static bool IsReplacingMap() { return msHostReplacements > 0; }
    // Tells the host, with the refusal's line, that a road away from the
    // designer's work was refused: one taken in the canvas (a menu) says
    // nothing where the designer looks otherwise.
    void TellWorkKept(const std::wstring& refusal) const
    {
        if (mWorkKept)
            mWorkKept(refusal);
    }
    std::function<void(const std::wstring& refusal)> mWorkKept;

    // The preview that follows the mouse.
    CDisplayable* GetCursor() const { return mCursor.get(); }

    // Shows or hides the current map's invisible walls; walls made later
    // follow (ShowsInvisibleWalls).
    void ShowInvisibleWalls(bool show);
    // Whether an invisible wall made now is drawn: only while the editor
    // edits and shows them. The picture the palette gives invisible walls is
    // the designer's, never the player's.
    static bool ShowsInvisibleWalls();

    // Read and written directly by the main frame.
    int mMode = PLACEMENT_MODE;
    bool mBackToModify = false;
    bool mLeftHeld = false;
    bool mRightDrag = false;
    // Not owned: it belongs to its set or is mRegion.
    IEditorResource* mCurrentResource = nullptr;
    std::unique_ptr<CRegionResource> mRegion;
    // Given to placed doodahs and physicals (degrees), and to placed doodahs
    // and regions (scale, kept within kMinScale to kMaxScale).
    float mRotation = 0.0f;
    float mScale = 1.0f;
    bool mForeground = false;
    bool mShowInvisibleWalls = false;

private:
    // What the frame made of one left press: where it was, and the records
    // of what it places or lifts.
    struct PendingPress
    {
        std::optional<sf::Vector2f> position;
        std::optional<EditorActionKind> placement;
        // What it erases or lifts; a safe pointer, since an earlier press
        // or an undo may take the object first.
        CSafePtrNode<SceneNode> target;
        bool lifts = false;
    };

    CEditor();
    ~CEditor() override;

    // The resource of the path in the set (made on first use).
    template <typename Resource>
    IEditorResource* FindOrCreate(std::unique_ptr<CEditorResourceSet>& set, const std::string& path);
    // A left press within the editing area, made at the point (tiles):
    // places, erases or lifts.
    void PressLeft(const PendingPress& press, const sf::Vector2f& point);
    // A placing left click: the lifted object, or the current resource.
    void PlaceAt(const sf::Vector2f& position);
    // An erasing or lifting left click on the object; the history gets the
    // record of what it removed.
    void EraseTarget(SceneNode& target);
    // Makes the object's item current with its rotation, scale and layer;
    // the erasure then keeps its descriptors to put down again.
    void Lift(const SceneNode& node, const Map::CMap& map);
    // The object a click in the mode acts on at the point: the selection a
    // step highlights, and the target a press aims at. None in placement.
    SceneNode* PickFor(int mode, const sf::Vector2f& position) const;
    // The object a modifying click would lift.
    SceneNode* PickForModify(const sf::Vector2f& position) const;
    sf::Vector2f ToMapPosition(int x, int y) const;
    bool IsInViewport(int x, int y) const;
    // Pushes the press's placement record when the map got the descriptor
    // it is about since the counts were taken; the put-down of a lifted
    // object is one step with its lift.
    void RecordPlacement(const Map::CMap& map, std::optional<EditorActionKind> expected, size_t spritesBefore,
                         size_t objectsBefore, bool putDown);
    // The newest press waiting, begun now when none is.
    PendingPress& NewestPress();
    // A lift's record goes to the history with its put-down.
    void RecordLift();
    // Where the object in hand stood in its list: it is put down there
    // again, moved or put back, so the map keeps its order.
    int LiftedPlace() const;

    static Map::CMap* CurrentMap();
    static CPhysicalQuadTree* QuadTree();
    static void Highlight(SceneNode* node, bool on);

    static inline int msHostReplacements = 0;
    bool mActive = false;
    // Whether the last frame step edited: leaving the editing hides the
    // preview and the highlight once, coming back shows the preview again.
    bool mWasEditing = false;
    sf::Vector2f mDragStartMouse;
    sf::Vector2f mDragStartCamera;
    std::unique_ptr<CEditorResourceSet> mTileResources;
    std::unique_ptr<CEditorResourceSet> mDoodahResources;
    std::unique_ptr<CEditorResourceSet> mPhysicalResources;
    // The object highlighted under the cursor; a safe pointer, since the
    // world may delete it at any time.
    CSafePtrNode<SceneNode> mSelected;
    std::unique_ptr<CDisplayable> mCursor;
    float mRotationSpeed = 0.0f;
    float mScaleSpeed = 0.0f;
    std::deque<PendingPress> mPresses;
    // The current map went since the last frame step (mMapChanged).
    bool mMapWent = false;
    // The lift's record of the object in hand.
    std::optional<EditorAction> mLiftRecord;
    CCamera::Viewport mViewport;
    // What a modifying click lifted, with all it carries (name, parameters,
    // triggers, animation), until the next placement puts it down.
    std::unique_ptr<Map::CObjectDescriptor> mLiftedObject;
    std::unique_ptr<Map::CSpriteDescriptor> mLiftedSprite;
    std::unique_ptr<Map::CRegionDescriptor> mLiftedRegion;
};

#endif
