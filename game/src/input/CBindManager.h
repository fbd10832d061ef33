#ifndef CBINDMANAGER_H
#define CBINDMANAGER_H

#include "IFrameListener.h"
#include "IJoyListener.h"
#include "IKeyListener.h"
#include "IMouseListener.h"
#include "input/ActionGroup.h"
#include "input/BindSlot.h"
#include "input/Keys.h"

#include <deque>
#include <map>
#include <memory>
#include <string>
#include <vector>

class BindButtonGroup;

namespace System::Input
{
// Turns key, mouse-button and joystick-button events into the states of named
// actions. Each controls scheme of each player has one; a static registry keeps
// them per player and knows which one of each player is actual. Every bind
// manager sees every event and steps its slots in every frame it runs.
//
// Inputs wait in the order they came and each step takes them from the front:
// one per key, and one press of a bound key that was up, so that every press
// makes its edge and the presses of different keys reach the readers in the
// order they were typed, however many came between two steps.
class CBindManager : public IKeyListener, public IFrameListener, public IMouseListener, public IJoyListener
{
public:
    static constexpr int PLAYER_COUNT = 2;

    CBindManager(const std::wstring& name, int player);
    ~CBindManager() override;

    void KeyPressed(const System::Event::KeyEvent& key) override;
    void KeyReleased(const System::Event::KeyEvent& key) override;
    void FrameStarted(float secondsElapsed) override;
    bool RunsInState(int runState) override { return runState == 2; }
    void MousePressed(const System::Event::MouseButtonEvent& button) override;
    void MouseReleased(const System::Event::MouseButtonEvent& button) override;
    void JoyButtonPressed(const System::Event::JoyButtonEvent& button) override;
    void JoyButtonReleased(const System::Event::JoyButtonEvent& button) override;
    // Axis moves have no slot: they are not keys and nothing releases them.
    void JoyMoved(const System::Event::JoyMoveEvent& move) override {}

    // A lock of LEAVE_LOCK keeps the key's lock as it is.
    void SetBinding(const std::string& action, int key, float lock);
    void AddActionGroup(const std::vector<std::string>& actions, float settleTime);
    // The bound key's slot state; 0 when unbound or bound to a code without slot.
    int GetActionState(const std::string& action) const;
    // The key bound to an action, -1 when none.
    int GetActionKey(const std::string& action) const;
    // The actions bound to the key, in action-name order.
    std::vector<std::string> GetActionsOfKey(int key) const;
    // The slot of a key code, null for a code without slot.
    const BindSlot* GetSlot(int key) const;
    // "Steering:" and one line per bound action, in action-name order; the
    // cast menu's key only in a scheme with a cast menu.
    std::wstring GetBindingsDescription();

    const std::wstring& GetName() const { return mName; }
    const std::wstring& GetDescription() const { return mDescription; }
    void SetDescription(const std::wstring& text) { mDescription = text; }
    const std::wstring& GetMenuText() const { return mMenuText; }
    void SetMenuText(const std::wstring& text) { mMenuText = text; }
    bool IsMouseLook() const { return mMouseLook; }
    void SetMouseLook(bool on) { mMouseLook = on; }
    bool IsAbsolute() const { return mAbsolute; }
    void SetAbsolute(bool on) { mAbsolute = on; }
    bool IsListed() const { return mListed; }
    void SetListed(bool on) { mListed = on; }
    // The cast menu of a mouse-cast scheme; null for other schemes.
    BindButtonGroup* GetCastMenu() const { return mCastMenu.get(); }
    // The bind manager owns the menu and steps it every frame.
    void SetCastMenu(std::unique_ptr<BindButtonGroup> menu);

    // Releases every slot at once: the window lost the focus.
    void ReleaseAll();

    static constexpr float LEAVE_LOCK = -2.0f;

    // Registry, per player 0 or 1. An invalid player finds nothing.
    static CBindManager* CreateBindManager(int player, const std::wstring& name);
    // Null while the player has no bind manager.
    static CBindManager* GetActualBindManager(int player);
    static CBindManager* FindBindManager(int player, const std::wstring& name);
    static void SetActualBindManagerByName(const std::wstring& name, int player);
    static void SetActualBindManager(unsigned nr, int player);
    static int IndexOfBindManager(int player, const std::string& name);
    static int GetActualBindManagerIndex(int player);
    static size_t GetBindManagerCount(int player);
    static std::wstring GetBindManagerName(int player, int nr);
    // Releases every bind of both players' actual bind managers.
    static void ReleaseAllBinds();
    // Gives the key's press to both players' actual bind managers again.
    static void PressOnActual(const System::Event::KeyEvent& key);
    // Empties the registry of both players (a host restarting the engine).
    static void RemoveAllBindManagers();

private:
    static bool IsPlayer(int player) { return player >= 0 && player < PLAYER_COUNT; }
    static bool HasSlot(int key) { return key >= 0 && key < KEY_SLOT_COUNT; }
    void Input(int key, int input);
    // Hands the waiting inputs that the coming step takes to their slots.
    void TakeInputs(float step);
    // The slots' flags and the groups' keys, from the bindings.
    void Rebuild();
    void ResolveGroup(const ActionGroup& group);

    struct WaitingInput
    {
        int key;
        int input;
    };
    // Past this many waiting inputs a key's last input replaces those of it
    // that wait, as while the bind managers do not step.
    static constexpr size_t kMaxWaiting = 64;

    BindSlot mSlots[KEY_SLOT_COUNT];
    // Oldest first.
    std::deque<WaitingInput> mWaiting;
    std::map<std::string, int> mActions;
    std::vector<ActionGroup> mGroups;
    bool mDirty = false;
    bool mMouseLook = false;
    bool mAbsolute = false;
    bool mListed = false;
    std::unique_ptr<BindButtonGroup> mCastMenu;
    std::wstring mName;
    std::wstring mDisplayName;
    std::wstring mDescription;
    std::wstring mMenuText;
    int mPlayer = 0;

    static std::vector<std::unique_ptr<CBindManager>> msBindManager[PLAYER_COUNT];
    static int msActual[PLAYER_COUNT];
};
} // namespace System::Input

#endif
