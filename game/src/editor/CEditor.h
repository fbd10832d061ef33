#ifndef CEDITOR_H
#define CEDITOR_H

#include "IFrameListener.h"
#include "IKeyListener.h"
#include "IMouseListener.h"
#include "Map/SceneNode.h"
#include "Utils/CSingleton.h"
#include "editor/EditorMode.h"

#include <string>

class IEditorResource;

// The in-world editor: places, erases and modifies map content on the canvas.
//
// So far it only keeps the state the main frame drives and reads: the tool
// mode, the current item and the placement settings. Resources, previews,
// placement and the key and mouse handling are still to come; until then
// SelectItem and SetResource only record what was chosen.
class CEditor : public CSingleton<CEditor>, public IFrameListener, public IKeyListener, public IMouseListener
{
    friend class CSingleton<CEditor>;

public:
    void FrameStarted(float secondsElapsed) override;
    bool RunsInState(int runState) override { return true; }

    // Switches the editor on and freezes the world.
    void Activate();
    bool IsActive() const { return mActive; }

    // Makes the palette item named by the path current (a data file path, or
    // "region"). Like every change of the current item it resets rotation,
    // scale and the foreground flag.
    void SelectItem(const std::string& path);
    // Makes the resource current (none is allowed) and resets rotation, scale
    // and the foreground flag.
    void SetResource(IEditorResource* resource);
    // Moves the highlight to the node (none for no selection): the old one
    // gets its own colour back, a region its plain outline; the new one is
    // tinted, a region outlined in the highlight colour.
    void SetSelectedObject(SceneNode* node);
    SceneNode* GetSelectedObject() const { return mSelected.Get(); }

    // Sets the tool mode; with backToModify the editor returns to
    // MODIFYING_MODE after the next placement. A change is reported on stderr.
    void SetMode(int mode, bool backToModify);

    // Read and written directly by the main frame.
    int mMode = PLACEMENT_MODE;
    bool mBackToModify = false;
    bool mLeftHeld = false;
    bool mRightDrag = false;
    IEditorResource* mCurrentResource = nullptr;
    // Path of the item last chosen through SelectItem; empty after SetResource.
    std::string mCurrentItem;
    float mRotation = 0.0f;
    float mScale = 1.0f;
    bool mForeground = false;
    bool mShowInvisibleWalls = false;

private:
    CEditor();
    ~CEditor() override;

    static void Highlight(SceneNode* node, bool on);

    // The object highlighted under the cursor; a safe pointer, since the
    // world may delete it at any time.
    CSafePtrNode<SceneNode> mSelected;

    bool mActive = false;
};

#endif
